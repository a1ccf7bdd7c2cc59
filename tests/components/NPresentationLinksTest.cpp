#include <gtest/gtest.h>

#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NComponentPresentationLinks.h"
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
	entity.AddComponent<NAnimComponent>();
	NCameraComponent* camera = entity.AddComponent<NCameraComponent>();
	camera->Camera = NCamera(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
	camera->Camera.setPos(NVec3(0, 0, -10));
	const NMat4 expected = Identity() * spatial->GetWorldMatrixQuantized(true, NVec3(0, 0, -10)) *
	                       camera->Camera.getViewProjMatrix();
	EXPECT_TRUE(SameMatrix(Wvp(*sprite), expected));
	// Without a camera the view-projection is the identity.
	camera->SetCamera(nullptr);
	EXPECT_TRUE(SameMatrix(camera->GetModifiedViewProj(), Identity()));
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
	EXPECT_TRUE(SameMatrix(world, CreateScaleMatrix(NVec3(2, 2, 2)) * CreateTranslationMatrix(NVec3(3, 4, 5 - 0.015f))));

	shadow->SetStatic(true);
	spatial->Render_Curr.Position = NVec3(30, 40, 50);
	shadow->SetStatic(true);
	EXPECT_TRUE(SameMatrix(Wvp(*shadow), world)) << "freezing twice keeps the first capture";
	shadow->SetStatic(false);
	shadow->SetStatic(true);
	EXPECT_FLOAT_EQ(shadow->StaticWorldMat.m[12], 30.0f);

	NCameraComponent* camera = entity.AddComponent<NCameraComponent>();
	camera->Camera = NCamera(60.0f, 1.0f, 0.1f, 100.0f);
	EXPECT_TRUE(SameMatrix(Wvp(*shadow), shadow->StaticWorldMat * camera->Camera.getViewProjMatrix()));
}
