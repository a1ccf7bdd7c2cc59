/*
 * Each tick picks a limiting rectangle, measures the owner's collision box and sprite box against
 * it, and deletes the owner once both lie outside. The rectangle is the camera's view when asked
 * for and available, otherwise the current room's extent, otherwise a single 256 by 208 room.
 * IsOutside judges one box at a time, with y growing downwards. The flag bHasBeenInside is what
 * one tick leaves for the next: it lets MayStartOutside hold deletion back until the entity has
 * come in.
 */
#include "player/BoundingComponent.h"

#include "components/NAnimComponent.h"
#include "core/NEntity.h"
#include "core/NMat4.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "base/GameHost.h"
#include "world/TavrinWorld.h"

#include <cmath>

const NComponentTableRow BoundingComponent::CreationRow{&NComponentTableRow::Handle<BoundingComponent>,
                                                        {"Bound", "Bounds", "Bounding"}};

BoundingComponent::BoundingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void BoundingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	static const NHashedString top("IgnoreTop", false), bottom("IgnoreBottom", false), sides("IgnoreSides", false),
	    mayStart("MayStartOutside", false), camera("CameraBounded", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Read on every application: a missing key sets false.
	IgnoreTop = node.GetKeyValue(top).GetBool();
	IgnoreBottom = node.GetKeyValue(bottom).GetBool();
	IgnoreSides = node.GetKeyValue(sides).GetBool();
	MayStartOutside = node.GetKeyValue(mayStart).GetBool();
	CameraBounded = node.GetKeyValue(camera).GetBool();
}

NHashedString BoundingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Bounding", false);
	return tag;
}

void BoundingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool BoundingComponent::IsOutside(float minX, float maxX, float minY, float maxY, float left, float right, float top,
                                  float bottom) const
{
	// Strict comparisons: a box touching an edge is inside.
	if ((left > maxX || minX > right) && !IgnoreSides)
		return true;
	if (top > maxY && !IgnoreTop)
		return true;
	// Reached also by a box above an exempted top. With bottom at 208, a box from 210 to 220 is
	// outside unless IgnoreBottom is set.
	if (minY > bottom)
		return !IgnoreBottom;
	return false;
}

void BoundingComponent::Tick_CalcUpdate(float, unsigned char)
{
	float left = 0.0f, right = 256.0f, top = 0.0f, bottom = 208.0f;
	GameHost* game = GameHost::Installed();
	NCamera* camera = game != nullptr ? game->GetSpriteCamera() : nullptr;
	if (CameraBounded && camera != nullptr)
	{
		// The camera position is the view's centre: a camera at (128, 104) gives exactly the
		// default rectangle above.
		left = camera->Pos.x - 128.0f;
		right = camera->Pos.x + 128.0f;
		top = camera->Pos.y - 104.0f;
		bottom = camera->Pos.y + 104.0f;
	}
	else if (TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr)
	{
		// A world that has compiled no room yet holds zeros: the room alone stands for it.
		const float* e = world->CurrentRegionExtent;
		if (e[0] != 0.0f || e[1] != 0.0f || e[2] != 0.0f || e[3] != 0.0f)
		{
			top = e[0];
			bottom = e[1];
			left = e[2];
			right = e[3];
		}
	}

	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	// Leaving here also keeps bHasBeenInside as it was, since nothing has been measured.
	if (spatial == nullptr || !HasDeleter())
		return;
	const NVec3 p = spatial->Game_Curr.Position;

	// A box that cannot be made never counts as outside.
	bool collisionOutside = false;
	NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	if (NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr)
	{
		const NAABB box = active->GetStandardTraversalAABB(p, p, 3);
		collisionOutside = IsOutside(box.Min.x, box.Max.x, box.Min.y, box.Max.y, left, right, top, bottom);
	}
	bool spriteOutside = false;
	if (NAnimComponent* anim = Resolve<NAnimComponent>(Owner))
	{
		const NMat4 m = anim->GetWorldMatrix();
		// The diagonal terms serve as the sprite's full width and height, the other two as its
		// centre's offset from p: width 16, offset 0 and p.x 100 give 92 to 108.
		const float sx = m.m[0], sy = m.m[5], tx = m.m[12], ty = m.m[13];
		spriteOutside = IsOutside(p.x + tx - sx * 0.5f, p.x + tx + sx * 0.5f, p.y + ty - sy * 0.5f,
		                          p.y + ty + sy * 0.5f, left, right, top, bottom);
	}

	if (collisionOutside && spriteOutside)
	{
		if (!MayStartOutside || bHasBeenInside)
			DeleteOwner();
		return;
	}
	// Reached as soon as one box is not outside, so an owner lacking a sprite or collision box
	// counts as inside at once.
	bHasBeenInside = true;
}
