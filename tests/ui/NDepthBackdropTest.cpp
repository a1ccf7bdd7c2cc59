// The depth backdrop: its entity, quad and material, the colour it answers and draws, and who
// deletes what when the entity goes or its material is replaced.
#include <gtest/gtest.h>

#include <string>

#include "HUDTestSupport.h"
#include "core/NEntity.h"
#include "presentation/NDepthBackdrop.h"
#include "presentation/NDepthBackdropHost.h"
#include "presentation/NDepthBackdropQuad.h"
#include "presentation/NRenderableComponent.h"
#include "render/NIndBuf.h"
#include "render/NRenderGroup.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NVertBuf.h"

using hudtest::Picture;
using hudtest::RecordingMapping;

namespace
{

// The group a backdrop joins when the host names no other. The fixture creates it before a
// backdrop is built.
const char* const BackdropGroup = "__Vorn_Default_Backdrop_Group";

// Globals, because the deletions happen inside the engine, when the test no longer has an object
// to ask. SetUp resets both.
int gQuadsDeleted = 0;
int gMaterialsDeleted = 0;

// A backdrop quad and a material that count their deletions.
class CountedQuad : public NDepthBackdropQuad
{
public:
	CountedQuad() : NDepthBackdropQuad(EEnforcement_None) {}
	// Overrides the base destructor, so it also counts when the quad is deleted through a base
	// pointer.
	~CountedQuad() override { ++gQuadsDeleted; }
};

// Loads no shader of its own, so while it is in use the backdrop shader's count shows whether a
// default material exists too.
class CountedMaterial : public NMaterial
{
public:
	CountedMaterial() : NMaterial(EEnforcement_None) {}
	~CountedMaterial() override { ++gMaterialsDeleted; }
};

// Answers every name it is asked.
class Fallback : public NShaderParamInformant
{
public:
	// Leaves the mapping unwritten and only remembers it, so a test can tell which request reached
	// it last.
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		Asked = mapping;
		return true;
	}
	NShaderParamMapping* Asked = nullptr;
};

// The game's side of the backdrop: counted quads while Quads is set, a counted material while
// CountedMaterials is, the group named by Group when set; otherwise the answers without a game.
class TestBackdropHost final : public NDepthBackdropHost
{
public:
	// Makes a new quad for each call and gives it away: the entity that asked for it deletes it.
	// Null leaves the backdrop without a renderable.
	NRenderableInterface* GetNewDepthBackdropRenderable() override
	{
		return Quads ? static_cast<NRenderableInterface*>(new CountedQuad()) : nullptr;
	}
	// The new material passes to the quad, which deletes it when it is replaced or when the quad
	// itself goes.
	NMaterialInterface* GetNewDepthBackdropMaterial() override
	{
		if (CountedMaterials)
			return new CountedMaterial();
		return new NDepthBackdropMaterial(EEnforcement_None);
	}
	NHashedString GetDefaultBackdropGroupName() override
	{
		return NHashedString(Group != nullptr ? Group : DefaultBackdropGroupName);
	}
	bool Quads = true;
	bool CountedMaterials = false;
	const char* Group = nullptr;
};

class DepthBackdropTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// Comes first, since the group below needs a renderer. TearDown runs even when SetUp stops
		// here, hence its check for a null renderer.
		REQUIRE_HUD_GL();
		gQuadsDeleted = 0;
		gMaterialsDeleted = 0;
		Group = hudtest::Renderer()->CreateRenderGroup(NHashedString(BackdropGroup));
		// Has to be installed before a backdrop is built, because the constructor already asks for
		// the quad, its material and the group.
		NDepthBackdropHost::Install(&Host);
	}
	void TearDown() override
	{
		// The engine holds only a pointer to Host, so it is taken back before the fixture and its
		// Host are destroyed.
		NDepthBackdropHost::Install(nullptr);
		if (hudtest::Renderer() != nullptr)
			hudtest::Renderer()->DestroyRenderGroup(NHashedString(BackdropGroup));
	}

	static int ShaderLoads()
	{
		const NShaderMgr::NRefCtdShader* entry =
		    NShaderMgr::GetInstance()->Shaders(NHashedString(NDepthBackdropMaterial::ShaderName));
		return entry != nullptr ? entry->RefCount : 0;
	}

	hudtest::TestView View;
	NRenderGroup* Group = nullptr;
	TestBackdropHost Host;
};

} // namespace

TEST_F(DepthBackdropTest, MaterialAnswersBackdropColorForEveryPass)
{
	NDepthBackdropMaterial* material = new NDepthBackdropMaterial(EEnforcement_None);
	EXPECT_EQ(ShaderLoads(), 1);
	EXPECT_NE(material->DefaultTechnique, nullptr) << "\"BackdropTech\" of the packed shader set";
	EXPECT_TRUE(material->IsA(NHashedString("NMaterial")));
	// Three unrelated pass names, to show that the answer does not depend on the pass.
	for (const char* pass : {"NULL", "__Vorn_Default_Pass", "Anything"})
	{
		RecordingMapping mapping("BackdropColor");
		EXPECT_TRUE(material->SetParam(&mapping, NHashedString(pass), nullptr)) << pass;
		ASSERT_EQ(mapping.Kind, RecordingMapping::Vector) << pass;
		EXPECT_EQ(mapping.VectorValue.x, 0.5f);
		EXPECT_EQ(mapping.VectorValue.y, 0.5f);
		EXPECT_EQ(mapping.VectorValue.z, 0.5f);
		EXPECT_EQ(mapping.VectorValue.w, 0.5f);
	}

	// Other names go to the deferred informant, and are refused without one.
	RecordingMapping other("invHalfScreenHeight");
	EXPECT_FALSE(material->SetParam(&other, gNullStr, nullptr));
	EXPECT_EQ(other.Kind, RecordingMapping::None);
	Fallback fallback;
	material->SetDeferredSPI(&fallback);
	EXPECT_TRUE(material->SetParam(&other, gNullStr, nullptr));
	EXPECT_EQ(fallback.Asked, &other);
	// A fresh mapping: if the request were passed on, Asked would now point to it instead of to
	// other.
	RecordingMapping colour("BackdropColor");
	material->SetParam(&colour, gNullStr, nullptr);
	EXPECT_EQ(fallback.Asked, &other) << "the colour is the material's own answer";

	delete material;
	EXPECT_EQ(ShaderLoads(), 0) << "the shader goes with the material";
}

TEST_F(DepthBackdropTest, EntityPutsItsQuadInTheBackdropGroupAndDrawsTheScreenGrey)
{
	NDepthBackdrop* backdrop = new NDepthBackdrop(EEnforcement_None);
	EXPECT_TRUE(backdrop->IsA(NHashedString("NEntity")));
	NRenderableComponent* component = backdrop->GetComponent<NRenderableComponent>();
	ASSERT_NE(component, nullptr);
	NRenderableInterface* renderable = component->GetRenderableByName(gNullStr);
	ASSERT_NE(renderable, nullptr) << "registered under the null name";
	EXPECT_EQ(backdrop->GetBackdropRenderable(), renderable);
	// Fatal, because the next line reads the first element.
	ASSERT_EQ(Group->Renderables.Count, 1u);
	EXPECT_EQ(Group->Renderables.Data[0], renderable);

	NDepthBackdropQuad* quad = static_cast<NDepthBackdropQuad*>(renderable);
	EXPECT_TRUE(quad->IsA(NHashedString("NDepthBackdropQuad")));
	ASSERT_NE(quad->Material, nullptr);
	EXPECT_TRUE(quad->Material->IsA(NHashedString("NDepthBackdropMaterial"))) << "the default material";
	NVertBuf* vb = quad->VertBuf;
	ASSERT_NE(vb, nullptr);
	ASSERT_EQ(vb->StreamCount, 2);
	EXPECT_EQ(vb->VertexCount, 4);
	EXPECT_EQ(vb->Usages[0], SU_POSITION);
	// Three floats of 4 bytes make the 12 of a position and two make the 8 of a texture
	// coordinate. With four vertices that gives the 12 and 8 elements compared below.
	EXPECT_EQ(vb->ElementSizes[0], 12);
	EXPECT_EQ(vb->Usages[1], SU_TEXCOORD0);
	EXPECT_EQ(vb->ElementSizes[1], 8);
	// Each stream is unlocked again before the next one is locked and before the quad is drawn.
	const float* positions = static_cast<const float*>(vb->lockStream(0, false, false));
	ASSERT_NE(positions, nullptr);
	// The corners run top left, top right, bottom left, bottom right, from -1 to 1 in x and y so
	// that they span the target, with depth 1 for each.
	const float wantPositions[12] = {-1, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, 1};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(positions[i], wantPositions[i]) << "position element " << i;
	vb->unlockStream(0);
	const float* uvs = static_cast<const float*>(vb->lockStream(1, false, false));
	ASSERT_NE(uvs, nullptr);
	// The second coordinate grows downwards: 0 at the top corners, where y is 1, and 1 at the
	// bottom ones.
	const float wantUVs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(uvs[i], wantUVs[i]) << "texture coordinate element " << i;
	vb->unlockStream(1);
	ASSERT_NE(quad->IndBuf, nullptr);
	ASSERT_EQ(quad->IndBuf->Count, 6);
	const unsigned short* indices = static_cast<const unsigned short*>(quad->IndBuf->lock());
	ASSERT_NE(indices, nullptr);
	// Two triangles that share the edge between corners 1 and 2: top left, bottom left, top right,
	// then top right, bottom left, bottom right. Both wind counter-clockwise with y up, so culling
	// treats them alike.
	const unsigned short wantIndices[6] = {0, 2, 1, 1, 2, 3};
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(indices[i], wantIndices[i]) << "index " << i;
	quad->IndBuf->unlock();

	// Half-opaque mid grey over black: a quarter grey on every pixel.
	const NColor8 black(0, 0, 0, 255);
	// A colour of 0.5 blended at alpha 0.5 over black gives 0.25, and 0.25 * 255 = 63.75, hence 64
	// below. The tolerance of 2 allows for rounding.
	const Picture picture = hudtest::DrawGroups({Group}, 64, 36, black);
	int off = 0;
	for (const NColor8& p : picture.Pixels)
		off += std::abs((int)p.r - 64) > 2 || std::abs((int)p.g - 64) > 2 || std::abs((int)p.b - 64) > 2;
	EXPECT_EQ(off, 0) << "the quad covers the whole target; first pixel " << (int)picture.At(0, 0).r;

	// One deletion has to undo everything: the quad leaves its group, then goes, and takes its
	// material and the shader load with it.
	delete backdrop;
	EXPECT_EQ(gQuadsDeleted, 1);
	EXPECT_EQ(Group->Renderables.Count, 0u) << "the quad left its group before it was deleted";
	EXPECT_EQ(ShaderLoads(), 0) << "the quad deleted its material";
}

TEST_F(DepthBackdropTest, AssignedMaterialReplacesTheOldAndGoesWithTheEntity)
{
	NDepthBackdrop* backdrop = new NDepthBackdrop(EEnforcement_None);
	// Shows that a default material exists before the first assignment, so the later drop to 0
	// means it was deleted.
	ASSERT_EQ(ShaderLoads(), 1);
	CountedMaterial* first = new CountedMaterial();
	// Assigning hands the material over; from here on the test only compares the pointer and does
	// not delete it.
	NDepthBackdropQuad::AssignBackdropMaterial(backdrop, first);
	EXPECT_EQ(ShaderLoads(), 0) << "the default material was deleted";
	EXPECT_EQ(backdrop->GetBackdropRenderable()->Material, first);
	EXPECT_EQ(gMaterialsDeleted, 0);

	CountedMaterial* second = new CountedMaterial();
	NDepthBackdropQuad::AssignBackdropMaterial(backdrop, second);
	EXPECT_EQ(gMaterialsDeleted, 1) << "the first assigned material was deleted";
	// Deleting the old material without first comparing it with the new one would leave the quad
	// holding a dead pointer here.
	NDepthBackdropQuad::AssignBackdropMaterial(backdrop, second);
	EXPECT_EQ(gMaterialsDeleted, 1) << "assigning the held material again keeps it";

	delete backdrop;
	EXPECT_EQ(gQuadsDeleted, 1);
	// One for the replaced first material and one for the second, which was assigned twice but
	// deleted once.
	EXPECT_EQ(gMaterialsDeleted, 2) << "the quad deleted the material it held at the end";
}

TEST_F(DepthBackdropTest, MaterialWithoutABackdropIsDeleted)
{
	NEntity plain(EEnforcement_None);
	// Must be set before bare is built, since its constructor asks the host for the quad.
	Host.Quads = false;
	NDepthBackdrop bare(EEnforcement_None);
	EXPECT_EQ(bare.GetBackdropRenderable(), nullptr) << "no game: no renderable";
	EXPECT_EQ(Group->Renderables.Count, 0u);
	// Three ways to have no quad: no entity, an entity that is not a backdrop, and a backdrop
	// whose host gave none. The casts give the list one element type.
	for (NEntity* target : {(NEntity*)nullptr, &plain, (NEntity*)&bare})
	{
		const int before = gMaterialsDeleted;
		// The function takes the material over even when it has nowhere to put it, so the caller
		// keeps no pointer and the count must rise by one.
		NDepthBackdropQuad::AssignBackdropMaterial(target, new CountedMaterial());
		EXPECT_EQ(gMaterialsDeleted, before + 1);
	}
}

TEST_F(DepthBackdropTest, GameHooksChooseMaterialAndGroup)
{
	Host.CountedMaterials = true;
	Host.Group = "__DepthBackdropTest_Group";
	// Both groups exist, so the checks below can show that the quad joined the one the host named
	// and left the default one empty.
	NRenderGroup* other = hudtest::Renderer()->CreateRenderGroup(NHashedString("__DepthBackdropTest_Group"));
	NDepthBackdrop* backdrop = new NDepthBackdrop(EEnforcement_None);
	EXPECT_EQ(ShaderLoads(), 0) << "the engine's material was never made";
	NRenderableInterface* quad = backdrop->GetBackdropRenderable();
	ASSERT_NE(quad, nullptr);
	// A dynamic_cast, because CountedMaterial declares no class name of its own that IsA could
	// look for.
	EXPECT_NE(dynamic_cast<CountedMaterial*>(quad->Material), nullptr);
	EXPECT_EQ(Group->Renderables.Count, 0u);
	ASSERT_EQ(other->Renderables.Count, 1u);
	EXPECT_EQ(other->Renderables.Data[0], quad);
	// The backdrop goes before its group is destroyed, so the quad can still remove itself from
	// it.
	delete backdrop;
	EXPECT_EQ(other->Renderables.Count, 0u);
	EXPECT_EQ(gMaterialsDeleted, 1);
	hudtest::Renderer()->DestroyRenderGroup(NHashedString("__DepthBackdropTest_Group"));
}
