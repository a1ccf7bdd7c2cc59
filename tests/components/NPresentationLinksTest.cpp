/*
 * Checks how an entity's components feed each other when something is drawn. The first tests ask a
 * sprite or shadow for its combined matrix and compare it with the product of the matrices it
 * should be built from. The next ones tie a child entity to a parent and check what Inherit
 * carries over, and the last follows a parameter request from a renderable to its plain entity.
 * The fixture installs the component links before each test and removes them afterwards, because
 * they are set through static calls and would stay in place for the next test.
 */
#include <gtest/gtest.h>

#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NComponentPresentationLinks.h"
#include "components/NFacingComponent.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "presentation/NGameView.h"
#include "presentation/NPlainEntity.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderGroup.h"
#include "render/NRenderable.h"
#include "core/NEntity.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NShadowComponent.h"
#include "presentation/NSpriteComponent.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NRenderer.h"

using posttest::NRecordingMapping;
using posttest::SameMatrix;

namespace
{

NMat4 Identity()
{
	return CreateScaleMatrix(1.0f);
}

class PresentationLinksTest : public ::testing::Test
{
protected:
	void SetUp() override { NComponentPresentationLinks::Install(); }
	void TearDown() override
	{
		NPresentationLinks::Install(nullptr);
		NCollisionSpace::DestroyInstance();
	}
};

// Asks the informant for "wvpMat" with an empty pass name and returns what the mapping recorded.
// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot be
// used in a function that returns a matrix.
NMat4 Wvp(NShaderParamInformant& informant)
{
	NRecordingMapping mapping("wvpMat");
	EXPECT_TRUE(informant.SetParam(&mapping, gNullStr, nullptr));
	return mapping.Matrix;
}

} // namespace

TEST_F(PresentationLinksTest, SpriteTransformIsAnimationSpatialViewProjection)
{
	NEntity entity(EEnforcement_None);
	NSpriteComponent* sprite = entity.AddComponent<NSpriteComponent>();
	NSpatialComponent* spatial = entity.AddComponent<NSpatialComponent>();
	spatial->Render_Curr.Position = NVec3(3, 4, 5);
	// Without an animation or camera component: identity.
	EXPECT_TRUE(SameMatrix(Wvp(*sprite), Identity()));
	NAnimComponent* anim = entity.AddComponent<NAnimComponent>();
	NCameraComponent* camera = entity.AddComponent<NCameraComponent>();
	NCamera view(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
	camera->SetCamera(&view);
	// The camera sits at (0, 0, -10), and the same point is passed to GetWorldMatrixQuantized
	// below, because the sprite's world matrix is quantized relative to the camera position.
	view.setPos(NVec3(0, 0, -10));
	// An animation without a current frame collapses the quad.
	const NMat4 expected =
	    anim->GetWorldMatrix() * spatial->GetWorldMatrixQuantized(true, NVec3(0, 0, -10)) * view.getViewProjMatrix();
	// The factors apply from left to right: first the animation's matrix, then the entity's world
	// matrix, then the view-projection. Changing the order gives a different matrix.
	EXPECT_TRUE(SameMatrix(Wvp(*sprite), expected));
	// Without a camera the view-projection is the identity.
	camera->SetCamera(nullptr);
	EXPECT_TRUE(SameMatrix(camera->GetModifiedViewProj(), Identity()));
	// The result is the plain identity although the entity still has an animation and stands at
	// (3, 4, 5): without a camera the animation and world matrices are left out too.
	EXPECT_TRUE(SameMatrix(Wvp(*sprite), Identity()));
}

TEST_F(PresentationLinksTest, ShadowWithoutGroundSitsBelowTheEntityAndFreezes)
{
	NEntity entity(EEnforcement_None);
	NShadowComponent* shadow = entity.AddComponent<NShadowComponent>();
	// Without a spatial component: identity, times the camera's view-projection when there is one.
	EXPECT_TRUE(SameMatrix(Wvp(*shadow), Identity()));
	NSpatialComponent* spatial = entity.AddComponent<NSpatialComponent>();
	spatial->Render_Curr.Position = NVec3(3, 4, 5);
	spatial->Render_Curr.Scale = NVec3(2, 2, 2);
	const NMat4 world = shadow->GetWorldMat();
	// Scale comes before translation, so the position itself is not scaled: the shadow stays at x
	// 3, where the reverse order would give 6. Its z is 5 - 0.015 = 4.985, just under the entity.
	EXPECT_TRUE(
	    SameMatrix(world, CreateScaleMatrix(NVec3(2, 2, 2)) * CreateTranslationMatrix(NVec3(3, 4, 5 - 0.015f))));

	shadow->SetStatic(true);
	spatial->Render_Curr.Position = NVec3(30, 40, 50);
	// The entity has moved to (30, 40, 50), but the shadow is already static, so this second call
	// must not capture again. With no camera on the entity yet, Wvp returns the frozen matrix
	// alone, which still holds (3, 4, 4.985).
	shadow->SetStatic(true);
	EXPECT_TRUE(SameMatrix(Wvp(*shadow), world)) << "freezing twice keeps the first capture";
	// Only leaving the static state and entering it again takes a new capture. Element 12 of the
	// matrix is the x translation, now 30.
	shadow->SetStatic(false);
	shadow->SetStatic(true);
	EXPECT_FLOAT_EQ(shadow->StaticWorldMat.m[12], 30.0f);

	NCameraComponent* camera = entity.AddComponent<NCameraComponent>();
	NCamera view(60.0f, 1.0f, 0.1f, 100.0f);
	camera->SetCamera(&view);
	// A camera added after the freeze still counts: only the world part is frozen, and the
	// view-projection is multiplied in on request.
	EXPECT_TRUE(SameMatrix(Wvp(*shadow), shadow->StaticWorldMat * view.getViewProjMatrix()));
}

namespace
{

// A parent and a child based on it with the hard offset (2, 0, 1). The parent's four states get
// positions one unit apart, x running 10, 11, 12, 13, so a state copied from the wrong source
// shows up as a wrong number.
struct Pair
{
	NEntity Parent{EEnforcement_None};
	NEntity Child{EEnforcement_None};
	NSpatialComponent* ParentSpatial = nullptr;
	NSpatialComponent* ChildSpatial = nullptr;
	NBasingComponent* Basing = nullptr;
	NAttachmentComponent* Attachment = nullptr;

	Pair()
	{
		ParentSpatial = Parent.AddComponent<NSpatialComponent>();
		ChildSpatial = Child.AddComponent<NSpatialComponent>();
		Basing = Child.AddComponent<NBasingComponent>();
		Attachment = Child.AddComponent<NAttachmentComponent>();
		Basing->Base = &Parent;
		Basing->HardAttachOffset = NVec3(2, 0, 1);
		ParentSpatial->Game_Curr.Position = NVec3(10, 20, 30);
		ParentSpatial->Game_Prev.Position = NVec3(11, 21, 31);
		ParentSpatial->Render_Curr.Position = NVec3(12, 22, 32);
		ParentSpatial->Render_Prev.Position = NVec3(13, 23, 33);
	}
	// The base is cleared while both entities still exist. Members are destroyed after this body
	// in reverse order, Child before Parent, so the child's teardown no longer finds a base.
	~Pair() { Basing->Base = nullptr; }
};

// Compares the child's states with the parent's staggered positions plus an offset. For
// Render_Curr, i is 2, so dx 2 and dz 1 expect (14, 22, 33). A relZ of zero or more takes the
// place of dz; the default of -1 means it is not given, so a negative relative z cannot be checked
// through this helper.
void ExpectStates(const NSpatialComponent& s, float dx, float dz, float relZ = -1.0f)
{
	const NSpatialState* states[4] = {&s.Game_Curr, &s.Game_Prev, &s.Render_Curr, &s.Render_Prev};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_FLOAT_EQ(states[i]->Position.x, 10.0f + i + dx) << i;
		EXPECT_FLOAT_EQ(states[i]->Position.y, 20.0f + i) << i;
		EXPECT_FLOAT_EQ(states[i]->Position.z, 30.0f + i + (relZ >= 0.0f ? relZ : dz)) << i;
	}
}

NDefFileNode AttachBlock(std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode block;
	block.Name = NHashedString("Attachment");
	for (const auto& [key, value] : keys)
		block.SetKeyValue(NHashedString(key), value);
	return block;
}

} // namespace

TEST_F(PresentationLinksTest, AttachedChildFollowsInAllFourStates)
{
	Pair pair;
	EXPECT_EQ(pair.Attachment->TickPriority, 100);
	pair.Attachment->Tick_CommitUpdate(1.0f / 60.0f, 4);
	EXPECT_FLOAT_EQ(pair.ChildSpatial->Game_Curr.Position.x, 0.0f) << "render ticks move nothing";
	// The second argument decides what the tick carries over: 4 left the position alone above,
	// while 2 copies all four states.
	pair.Attachment->Tick_CommitUpdate(1.0f / 60.0f, 2);
	ExpectStates(*pair.ChildSpatial, 2.0f, 1.0f);

	// The child takes the parent's facing; facing opposite its source art mirrors the offset's x.
	NFacingComponent* parentFacing = pair.Parent.AddComponent<NFacingComponent>();
	NFacingComponent* childFacing = pair.Child.AddComponent<NFacingComponent>();
	childFacing->Facing = NFacingComponent::Facing_Right;
	parentFacing->Facing = NFacingComponent::Facing_Left;
	// Inherit is called directly here, without the tick. The child turns left and the offset's x
	// changes sign, so Game_Curr.x becomes 10 - 2 = 8.
	pair.Attachment->Inherit(0.0f, 2);
	EXPECT_EQ(childFacing->Facing, NFacingComponent::Facing_Left);
	ExpectStates(*pair.ChildSpatial, -2.0f, 1.0f);

	// "RelZ" replaces the z whatever the offset's.
	pair.Attachment->ApplyDefinitionData(AttachBlock({{"RelZ", "0.5"}}), NUtilVector<NString>(), false);
	// Game_Curr.z is now 30 + 0.5 = 30.5 instead of 31, while x keeps its mirrored offset.
	// Positions are worked out from the parent on every call, so repeated calls do not add up.
	pair.Attachment->Inherit(0.0f, 6);
	ExpectStates(*pair.ChildSpatial, -2.0f, 1.0f, 0.5f);

	// No base: nothing moves.
	pair.Basing->Base = nullptr;
	pair.ParentSpatial->Game_Curr.Position = NVec3(100, 100, 100);
	pair.Attachment->Inherit(0.0f, 2);
	// 8 is the value left by the last call that had a base; following the moved parent would have
	// given 98.
	EXPECT_FLOAT_EQ(pair.ChildSpatial->Game_Curr.Position.x, 8.0f);
}

TEST_F(PresentationLinksTest, SubpaletteNamesAndVisibilityPass)
{
	// One row per attachment setting, with the names expected on both sides after a single
	// Inherit. The child starts with "C" and override "D", the parent with "A" and "B", so each
	// letter tells where a name came from.
	struct Case
	{
		const char* What;
		std::initializer_list<std::pair<const char*, const char*>> Keys;
		const char* ChildName;
		const char* ChildOverride;
		const char* ParentName;
		const char* ParentOverride;
	};
	// By default both names go from parent to child. "OverrideOnly" passes just the override, so
	// the child keeps "C" but gets "B". "Transmit" turns the direction round and sends both of the
	// child's names to the parent.
	const Case cases[] = {
	    {"defaults", {}, "A", "B", "A", "B"},
	    {"override only", {{"OverrideOnly", "true"}}, "C", "B", "A", "B"},
	    {"transmit", {{"Transmit", "true"}}, "C", "D", "C", "D"},
	    {"transmit ignores override only", {{"Transmit", "true"}, {"OverrideOnly", "true"}}, "C", "D", "C", "D"},
	    {"no inheritance", {{"InheritSubpalette", "false"}}, "C", "D", "A", "B"},
	};
	for (const Case& c : cases)
	{
		// Each row needs a new pair, since Inherit overwrites the names that the next row starts
		// from.
		Pair pair;
		NSpriteComponent* parentSprite = pair.Parent.AddComponent<NSpriteComponent>();
		NSpriteComponent* childSprite = pair.Child.AddComponent<NSpriteComponent>();
		parentSprite->MySubpaletteName = NHashedString("A");
		parentSprite->MySubpaletteOverrideName = NHashedString("B");
		childSprite->MySubpaletteName = NHashedString("C");
		childSprite->MySubpaletteOverrideName = NHashedString("D");
		pair.Attachment->ApplyDefinitionData(AttachBlock(c.Keys), NUtilVector<NString>(), false);
		pair.Attachment->Inherit(0.0f, 4);
		EXPECT_EQ(childSprite->MySubpaletteName, NHashedString(c.ChildName)) << c.What;
		EXPECT_EQ(childSprite->MySubpaletteOverrideName, NHashedString(c.ChildOverride)) << c.What;
		EXPECT_EQ(parentSprite->MySubpaletteName, NHashedString(c.ParentName)) << c.What;
		EXPECT_EQ(parentSprite->MySubpaletteOverrideName, NHashedString(c.ParentOverride)) << c.What;
	}

	Pair pair;
	NRenderableComponent* parentRenderables = pair.Parent.AddComponent<NRenderableComponent>();
	NRenderableComponent* childRenderables = pair.Child.AddComponent<NRenderableComponent>();
	parentRenderables->AddRenderable(new NRenderableInst(EEnforcement_None), NHashedString("p"));
	childRenderables->AddRenderable(new NRenderableInst(EEnforcement_None), NHashedString("c"));
	parentRenderables->SetVisibility(false);
	pair.Attachment->Inherit(0.0f, 4);
	EXPECT_FALSE(childRenderables->GetVisibility());
	parentRenderables->SetVisibility(true);
	// Hiding was passed on with 4 and showing is passed on with 2, so visibility follows for both
	// values, unlike the position.
	pair.Attachment->Inherit(0.0f, 2);
	EXPECT_TRUE(childRenderables->GetVisibility());
}

namespace
{

// Two cameras: "PassA" draws with the first, every other pass with the second.
class TwoCameraView : public NGameView
{
public:
	TwoCameraView() { Install(this); }
	~TwoCameraView() override { Install(nullptr); }
	NCamera* GetCamera() override { return &Second; }
	NCamera* GetCameraForPass(NHashedString pass) override { return pass == NHashedString("PassA") ? &First : &Second; }
	NCamera First{60.0f, 1.0f, 0.1f, 100.0f};
	// The two cameras differ in their first, second and last arguments, so their view-projection
	// matrices differ and a recorded matrix tells which camera was used.
	NCamera Second{90.0f, 2.0f, 0.1f, 50.0f};
};

} // namespace

TEST_F(PresentationLinksTest, PlainEntityAnswersPerPassAndHandsItsRenderablesBack)
{
	// Declared before the entity so that the view, whose camera the entity's camera component
	// points at, outlives it.
	TwoCameraView view;
	const NHashedString group("PlainTestGroup");
	NRenderer::GetInstance()->CreateRenderGroup(group);
	// Created outside the inner block because it has to survive the entity; the test deletes it at
	// the end.
	NRenderableInst* renderable = new NRenderableInst(EEnforcement_None);
	{
		NPlainEntity entity(EEnforcement_None);
		NSpatialComponent* spatial = entity.GetComponent<NSpatialComponent>();
		ASSERT_NE(spatial, nullptr);
		ASSERT_NE(entity.GetComponent<NCameraComponent>(), nullptr);
		EXPECT_EQ(entity.GetComponent<NCameraComponent>()->GetCamera(), &view.Second);
		spatial->Render_Curr.Position = NVec3(1, 2, 3);
		entity.AddRenderable(renderable, nullptr, group);
		// The same renderable is added twice on purpose: after the entity is gone the group must
		// be empty, with no second entry left behind.
		entity.AddRenderable(renderable, nullptr, group);
		EXPECT_EQ(renderable->GetDeferredSPI(), &entity);
		NRecordingMapping a("wvpMat");
		NRecordingMapping b("wvpMat");
		// The request goes to the renderable, which hands it to the entity; the pass name then
		// picks the camera, First for "PassA" and Second for "PassB".
		EXPECT_TRUE(renderable->SetParam(&a, NHashedString("PassA"), nullptr));
		EXPECT_TRUE(renderable->SetParam(&b, NHashedString("PassB"), nullptr));
		EXPECT_TRUE(SameMatrix(a.Matrix, spatial->GetWorldMatrix() * view.First.getViewProjMatrix()));
		EXPECT_TRUE(SameMatrix(b.Matrix, spatial->GetWorldMatrix() * view.Second.getViewProjMatrix()));
		NRecordingMapping world("worldMat");
		EXPECT_TRUE(entity.SetParam(&world, gNullStr, nullptr));
		EXPECT_TRUE(SameMatrix(world.Matrix, spatial->GetWorldMatrix()));
	}
	// Alive, out of every group, asking nobody.
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(group)->Renderables.Count, 0u);
	// A pointer left here would lead to the destroyed entity on the next parameter request.
	EXPECT_EQ(renderable->GetDeferredSPI(), nullptr);
	delete renderable;
}
