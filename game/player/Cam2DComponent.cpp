/*
 * Moves the owner's camera by two clamps in turn: into a zone around the focal point, then into
 * the room's scroll rectangle. Update runs a frame in a fixed order: look pan, follow, then
 * shrinking of the enlarged zone for the next frame. ExtendedExtents and bExtendedCamera carry
 * that enlarged zone between frames; SetIdentifiedEntity opens it at the present distance, so a
 * change of focus does not make the view jump. NotifyOfPosture only sets the posture state that
 * Update's pan reads. The transition method works from the game's world camera and returns a
 * position without moving any camera.
 */
#include "player/Cam2DComponent.h"

#include "components/NCameraComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "physics/NPhysicsClock.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"
#include "base/GameHost.h"
#include "world/TavrinWorld.h"

#include <cmath>

const NComponentTableRow Cam2DComponent::CreationRow{&NComponentTableRow::Handle<Cam2DComponent>, {"Cam2D"}};

namespace
{
// Half of the 256 by 208 view, the same size as the fallback room, which therefore pins the view's
// centre to (128, 104).
constexpr float HalfViewWidth = 128.0f;
constexpr float HalfViewHeight = 104.0f;

GameHost* Game()
{
	return GameHost::Installed();
}

// v clamped into [a, b] as min(b, max(v, a)): when a > b the upper bound wins.
float Clamp(float v, float a, float b)
{
	return std::fmin(b, std::fmax(v, a));
}

// A scroll rectangle (top, bottom, left, right) of the tile world: the current one or the one compiled
// before. A game without a world gives the room alone.
void ScrollRect(bool previous, float& top, float& bottom, float& left, float& right)
{
	top = 0.0f;
	bottom = 208.0f;
	left = 0.0f;
	right = 256.0f;
	TavrinWorld* world = Game() != nullptr ? Game()->GetWorld() : nullptr;
	if (world == nullptr)
		return;
	const float* extent = previous ? world->PreviousRegionExtent : world->CurrentRegionExtent;
	// A world that has compiled no room yet holds zeros: the room alone stands for it.
	if (extent[0] == 0.0f && extent[1] == 0.0f && extent[2] == 0.0f && extent[3] == 0.0f)
		return;
	top = extent[0];
	bottom = extent[1];
	left = extent[2];
	right = extent[3];
}

// x and y clamped so the view stays inside the scroll rectangle.
NVec3 ClampIntoRoom(NVec3 p, bool previous)
{
	float top, bottom, left, right;
	ScrollRect(previous, top, bottom, left, right);
	// A room from 0 to 512 lets x run from 128 to 384. One only 200 wide gives bounds 128 and 72,
	// and the upper one, 72, is taken.
	p.x = Clamp(p.x, left + HalfViewWidth, right - HalfViewWidth);
	p.y = Clamp(p.y, top + HalfViewHeight, bottom - HalfViewHeight);
	return p;
}
} // namespace

Cam2DComponent::Cam2DComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NCamera* Cam2DComponent::OwnCamera()
{
	NCameraComponent* component = Resolve<NCameraComponent>(Owner);
	return component != nullptr ? component->GetCamera() : nullptr;
}

NHandle Cam2DComponent::GetFocalEntity()
{
	if (IdentifiedEntity.Get() != nullptr)
		return IdentifiedEntity;
	return Owner != nullptr ? ::GetHandle(Owner) : NHandle();
}

NVec3 Cam2DComponent::GetFocalPoint(bool previous)
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(GetFocalEntity().Get());
	if (spatial == nullptr)
		return NVec3();
	return previous ? spatial->Render_Prev.Position : spatial->Render_Curr.Position;
}

NVec3 Cam2DComponent::GetCameraPosition(bool extended, bool& stillExtended)
{
	NCamera* camera = OwnCamera();
	if (camera == nullptr || Resolve<NSpatialComponent>(Owner) == nullptr)
		return NVec3();
	// The camera has not yet followed this frame's movement, so its distance is taken from the
	// previous focal position, while the clamp further down uses the present one.
	const NVec3 c = camera->Pos;
	const NVec3 p1 = GetFocalPoint(true);
	const NVec3 p0 = GetFocalPoint(false);
	const float dx = std::fabs(c.x - p1.x);
	const float dy = std::fabs(c.y - p1.y);
	float halfX, halfY;
	if (extended)
	{
		// The enlarged zone only ever shrinks here.
		ExtendedExtents.x = std::fmin(ExtendedExtents.x, dx);
		ExtendedExtents.y = std::fmin(ExtendedExtents.y, dy);
		// One axis still beyond its dead zone keeps the extension going for both. With a dead zone
		// of 16, an extent of 100 and a distance of 80, the extent becomes 80 and the extension
		// goes on.
		stillExtended = ExtendedExtents.x > CameraExtents.x || ExtendedExtents.y > CameraExtents.y;
		// The larger value wins, so a decaying extension never makes the zone smaller than the
		// normal dead zone.
		halfX = std::fmax(CameraExtents.x, ExtendedExtents.x);
		halfY = std::fmax(CameraExtents.y, ExtendedExtents.y);
		if (stillExtended)
		{
			bSmoothExtentsY = true;
			// Without a facing component x is not set to decay by time; its extent then shrinks
			// only as the focal point comes nearer.
			if (Resolve<NFacingComponent>(Owner) != nullptr)
				bSmoothExtentsX = true;
		}
	}
	else
	{
		// Kept at the present distance, so an extension switched on later starts from where the
		// camera stands.
		ExtendedExtents = NVec2(dx, dy);
		bSmoothExtentsX = false;
		bSmoothExtentsY = false;
		halfX = CameraExtents.x;
		halfY = CameraExtents.y;
	}
	// With c.x 100, p0.x 130 and halfX 16 the range is 114 to 146, so the camera moves just to
	// 114.
	NVec3 p(Clamp(c.x, p0.x - halfX, p0.x + halfX), Clamp(c.y, p0.y - halfY, p0.y + halfY), c.z);
	return ClampIntoRoom(p, false);
}

NVec3 Cam2DComponent::GetAltCameraPositionForTransition(const NVec3& offset, NPoint direction)
{
	if (Resolve<NSpatialComponent>(Owner) == nullptr)
		return NVec3();
	NCamera* alternate = Game() != nullptr ? Game()->GetWorldCamera() : nullptr;
	const NVec3 c = alternate != nullptr ? alternate->Pos : NVec3();
	NVec3 p1 = GetFocalPoint(true);
	NVec3 p0 = GetFocalPoint(false);
	p1.x -= offset.x;
	p1.y -= offset.y;
	p0.x -= offset.x;
	p0.y -= offset.y;
	// Besides returning a position, this call rewrites the extension state, measured from the
	// world camera. bExtendedCamera is left alone.
	ExtendedExtents = NVec2(std::fabs(c.x - p1.x), std::fabs(c.y - p1.y));
	bSmoothExtentsX = false;
	bSmoothExtentsY = false;
	NVec3 p = c;
	// Only an axis the transition does not cross follows the focal point: direction (1, 0) keeps x
	// and lets y follow. Both axes still go through the room clamp below.
	if (direction.x == 0)
		p.x = Clamp(c.x, p0.x - CameraExtents.x, p0.x + CameraExtents.x);
	if (direction.y == 0)
		p.y = Clamp(c.y, p0.y - CameraExtents.y, p0.y + CameraExtents.y);
	return ClampIntoRoom(p, true);
}

void Cam2DComponent::Update(float dt)
{
	// The real delta: slowed or frozen game time does not slow the camera.
	const float dilation = Game() != nullptr ? Game()->GetTimeDilation() : 1.0f;
	// A dt of 1/120 at dilation 0.5 gives 1/60. At dilation zero r is 0, so the pan and the
	// shrinking stand still and only the follow acts.
	const float r = dilation > 0.0f ? dt / dilation : 0.0f;
	NCamera* camera = OwnCamera();
	if (bPostureLook && camera != nullptr)
	{
		// y grows downwards, so looking down adds. At 1/60 s the pan moves 2.8 units a frame.
		NVec3 panned = camera->Pos;
		if (LastPosture == EPosture_Down)
			panned.y += LookPanSpeed * r;
		else if (LastPosture == EPosture_Up)
			panned.y -= LookPanSpeed * r;
		camera->setPos(panned);
	}
	// GetCameraPosition would answer (0, 0, 0) here, which must not reach the camera.
	if (camera == nullptr || Resolve<NSpatialComponent>(Owner) == nullptr)
		return;
	// The dead zone starts from the panned position, so the pan reaches at most the zone's edge.
	camera->setPos(GetCameraPosition(bExtendedCamera, bExtendedCamera));
	// The call above read the old flag and wrote the new one. On the frame the extension ends this
	// is skipped, and the next follow clears the smoothing flags.
	if (bExtendedCamera)
		SmoothExtension(r);
}

void Cam2DComponent::InitCamera()
{
	const NVec3 p = GetFocalPoint(false);
	NCamera* camera = OwnCamera();
	if (camera != nullptr && Resolve<NSpatialComponent>(Owner) != nullptr)
	{
		// Standing on the focal point first leaves the dead zone nothing to correct, so only the
		// room clamp can move the view.
		camera->setPos(NVec3(p.x, p.y, -17.0f));
		// Takes the place of bExtendedCamera, which this method leaves as it is.
		bool scratch = false;
		camera->setPos(GetCameraPosition(false, scratch));
	}
	bSmoothExtentsX = false;
	bSmoothExtentsY = false;
}

void Cam2DComponent::SetIdentifiedEntity(NHandle entity)
{
	// Compared by what the handles resolve to: a none handle changes nothing when the followed
	// entity is already gone.
	if (entity.Get() == IdentifiedEntity.Get())
		return;
	// Must be set before the distance is measured, since GetFocalPoint goes through it.
	IdentifiedEntity = entity;
	if (NCamera* camera = OwnCamera())
	{
		const NVec3 c = camera->Pos;
		const NVec3 p1 = GetFocalPoint(true);
		ExtendedExtents = NVec2(std::fabs(c.x - p1.x), std::fabs(c.y - p1.y));
	}
	bExtendedCamera = true;
}

void Cam2DComponent::NotifyOfPosture(EPosture posture)
{
	// The pan starts from a repeated call, not a timer: Down first reported at 2.0 s starts it on
	// the first Down call after 2.45 s.
	const float now = NPhysicsClock::EngineTime();
	if (posture == EPosture_None)
	{
		PostureStartTime = now;
		LastPosture = EPosture_None;
		bPostureLook = false;
	}
	else if (posture != LastPosture)
	{
		// A switch straight to the other direction keeps a running pan going the new way.
		LastPosture = posture;
		PostureStartTime = now;
	}
	else if (now - PostureStartTime > LookDelay)
		bPostureLook = true;
}

void Cam2DComponent::SmoothExtension(float dt)
{
	// Above 48 units the extent decays at a relative rate of 1 per second; below, 48 units a second.
	const float ex = ExtendedExtents.x;
	const float ey = ExtendedExtents.y;
	// Over 1/60 s an extent of 96 loses 1.6 and one of 24 loses 0.8; the floor at zero stops it
	// overshooting.
	if (bSmoothExtentsX)
		ExtendedExtents.x = std::fmax(0.0f, ex - dt * std::fmax(48.0f, ex));
	if (bSmoothExtentsY)
		ExtendedExtents.y = std::fmax(0.0f, ey - dt * std::fmax(48.0f, ey));
}

namespace
{
// Loading and saving both take their keys from these functions, which keeps the two in step.
const NHashedString& ExtendedKey()
{
	static const NHashedString key("bExtendedCamera", false);
	return key;
}
const NHashedString& ExtentsKey()
{
	static const NHashedString key("CameraExtents", false);
	return key;
}
const NHashedString& SmoothXKey()
{
	static const NHashedString key("bSmoothExtentsX", false);
	return key;
}
const NHashedString& SmoothYKey()
{
	static const NHashedString key("bSmoothExtentsY", false);
	return key;
}
const NHashedString& ExtendedExtentsKey()
{
	static const NHashedString key("ExtendedExtents", false);
	return key;
}
} // namespace

void Cam2DComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	static const NHashedString extentTag("Extent", false), vectorTag("Vector", false), xKey("X", false),
	    yKey("Y", false), zKey("Z", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Read on every application: a block without it puts the dead zone back to zero.
	const NDefFileNode& vector = node.GetChildByName(extentTag).GetChildByName(vectorTag);
	// The Extent block is read first, so a CameraExtents key, when present, has the last word.
	CameraExtents = NVec3();
	(void)vector.ReadKey(xKey, CameraExtents.x);
	(void)vector.ReadKey(yKey, CameraExtents.y);
	(void)vector.ReadKey(zKey, CameraExtents.z);
	(void)DoEZLoad(node, ExtendedKey(), bExtendedCamera);
	(void)DoEZLoad(node, ExtentsKey(), CameraExtents);
	(void)DoEZLoad(node, SmoothXKey(), bSmoothExtentsX);
	(void)DoEZLoad(node, SmoothYKey(), bSmoothExtentsY);
	(void)DoEZLoad(node, ExtendedExtentsKey(), ExtendedExtents);
}

NHashedString Cam2DComponent::GetSerialDataTag()
{
	static const NHashedString tag("Cam2D", false);
	return tag;
}

void Cam2DComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	// The followed entity and the look pan's state are not written.
	DoEZSave(block, ExtendedKey(), bExtendedCamera);
	DoEZSave(block, ExtentsKey(), CameraExtents);
	DoEZSave(block, SmoothXKey(), bSmoothExtentsX);
	DoEZSave(block, SmoothYKey(), bSmoothExtentsY);
	DoEZSave(block, ExtendedExtentsKey(), ExtendedExtents);
}
