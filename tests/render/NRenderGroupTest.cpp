/*
 * Checks the bookkeeping around drawing: renderables and their instances, the groups that hold and
 * sort them, the renderer's registry linking groups to passes by name, glyph set lookup, and
 * viewport comparison and pixel conversion. Groups and managed lists hold a renderable once and do
 * not own it, so the tests keep theirs on the stack or delete them by hand. Sorting goes by object
 * addresses, which is why the expected order is worked out at run time. Tests on the renderer use
 * names of their own and remove their entries at the end, because they do not create that
 * renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DrawTestGL.h"
#include "render/NGlyphSetMgr.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderViewport.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShader.h"

namespace
{

class CountingRenderable : public NRenderable
{
public:
	CountingRenderable() : NRenderable(EEnforcement_None) {}
	void OnFirstInstanceAdded() override { ++First; }
	void OnLastInstanceReleased() override { ++Last; }
	int First = 0;
	int Last = 0;
};

std::unique_ptr<NShader> ShaderWith(const char* name, const char* technique)
{
	auto shader = std::make_unique<NShader>("__NoSuchSet.fxo", NHashedString(name));
	shader->AddTechnique(new NTechnique(shader.get(), technique));
	return shader;
}

} // namespace

TEST(NRenderable, InstancesCountAndFallBackToTheTemplateMaterial)
{
	CountingRenderable a, b;
	NMaterial material(EEnforcement_None), own(EEnforcement_None);
	a.Material = &material;
	NRenderableInst* i1 = a.CreateInstance();
	NRenderableInst* i2 = a.CreateInstance();
	EXPECT_EQ(a.First, 1);
	EXPECT_EQ(a.InstanceCount, 2);
	EXPECT_EQ(i1->GetMaterial(), &material) << "no own material: the template's";
	// The instance's own material wins over the template's for as long as it is set.
	i1->Material = &own;
	EXPECT_EQ(i1->GetMaterial(), &own);

	// Moving to another template releases the old one and binds the new one: a drops from 2 to 1,
	// and b goes from 0 to 1 and fires its hook.
	i2->SetTemplate(&b);
	EXPECT_EQ(a.InstanceCount, 1);
	EXPECT_EQ(b.First, 1);
	i2->SetTemplate(nullptr);
	EXPECT_EQ(b.Last, 1);
	EXPECT_EQ(i2->GetMaterial(), nullptr) << "unbound and without its own material";

	// The clone takes over the template but not the instance's own material, so it would use the
	// template's again.
	NRenderableInst* clone = static_cast<NRenderableInst*>(i1->Clone());
	EXPECT_EQ(a.InstanceCount, 2) << "a clone of a bound instance is bound";
	EXPECT_EQ(clone->Material, nullptr);
	NRenderableInst* loose = static_cast<NRenderableInst*>(i2->Clone());
	EXPECT_EQ(loose->Template, nullptr);
	delete loose;
	delete clone;
	// With the clone gone i1 is the last instance of a, so this delete takes the count from 1 to 0
	// and fires the hook.
	delete i1;
	EXPECT_EQ(a.Last, 1);
	EXPECT_EQ(a.InstanceCount, 0);
	delete i2;

	EXPECT_TRUE(a.IsA(NHashedString("NRenderableInterface")));
	NMesh mesh(EEnforcement_None);
	EXPECT_TRUE(mesh.IsA(NHashedString("NRenderable")));
	EXPECT_FALSE(mesh.IsA(NHashedString("NRenderableInst")));
}

TEST(NRenderGroup, MembershipIsUniqueAndOrderKeeping)
{
	NRenderGroup group(EEnforcement_None, NHashedString("g"));
	NRenderable a(EEnforcement_None), b(EEnforcement_None), c(EEnforcement_None);
	group.AddRenderable(&a);
	group.AddRenderable(&b);
	// Adding a member again changes neither the count nor its place.
	group.AddRenderable(&a);
	group.AddRenderable(&c);
	ASSERT_EQ(group.Renderables.Count, 3u);
	// Removal closes the gap and leaves the rest in order, where moving the last member into the
	// hole would not. The repeat finds nothing and is ignored.
	group.RemoveRenderable(&b);
	group.RemoveRenderable(&b);
	ASSERT_EQ(group.Renderables.Count, 2u);
	EXPECT_EQ(group.Renderables.Data[0], &a);
	EXPECT_EQ(group.Renderables.Data[1], &c);
}

TEST(NRenderGroup, SortsByShaderMaterialAndRenderableKeys)
{
	REQUIRE_DRAW_GL();
	auto s1 = ShaderWith("__SortA", "T");
	auto s2 = ShaderWith("__SortB", "T");
	// Which shader has the lower address differs from run to run, so the roles are assigned here.
	NShader* low = s1.get() < s2.get() ? s1.get() : s2.get();
	NShader* high = low == s1.get() ? s2.get() : s1.get();
	NMaterial lowMaterial(EEnforcement_None), highMaterial(EEnforcement_None);
	lowMaterial.SetDefaultTechnique(low, NHashedString("T"));
	highMaterial.SetDefaultTechnique(high, NHashedString("T"));

	NRenderable first(EEnforcement_None), template_(EEnforcement_None);
	first.Material = &lowMaterial;
	template_.Material = &highMaterial;
	NRenderableInst* instance = template_.CreateInstance();

	NRenderGroup group(EEnforcement_None, NHashedString("sorted"));
	// Added in the reverse of the expected order, so a sort that did nothing would fail.
	group.AddRenderable(instance);
	group.AddRenderable(&template_);
	group.AddRenderable(&first);
	group.SortRenderableList(gNullStr);
	ASSERT_EQ(group.Renderables.Count, 3u);
	EXPECT_EQ(group.Renderables.Data[0], &first) << "the lower shader address sorts first";
	EXPECT_EQ(group.Renderables.Data[1], &template_) << "a template (null instance) before its instance";
	EXPECT_EQ(group.Renderables.Data[2], instance);

	// Null sorts below any address, so the renderable added last must come to the front.
	NRenderable bare(EEnforcement_None);
	group.AddRenderable(&bare);
	group.SortRenderableList(gNullStr);
	EXPECT_EQ(group.Renderables.Data[0], &bare) << "a renderable without a material sorts with null keys";
	delete instance;

	// One shader and technique: the material template decides, then the material instance.
	NMaterial m1(EEnforcement_None), m2(EEnforcement_None);
	// Both materials get the same shader and technique, so those keys tie and the material's
	// address has to decide.
	NMaterial* lowTemplate = &m1 < &m2 ? &m1 : &m2;
	NMaterial* highTemplate = lowTemplate == &m1 ? &m2 : &m1;
	lowTemplate->SetDefaultTechnique(low, NHashedString("T"));
	highTemplate->SetDefaultTechnique(low, NHashedString("T"));
	// An instance takes its technique from its template, so this one also ties with lowTemplate on
	// the template key. Only the instance key, null for the template itself, separates the two.
	NMaterialInst* materialInstance = lowTemplate->CreateInstance();
	NRenderable byHigh(EEnforcement_None), byInstance(EEnforcement_None), byLow(EEnforcement_None);
	byHigh.Material = highTemplate;
	byInstance.Material = materialInstance;
	byLow.Material = lowTemplate;
	NRenderGroup materials(EEnforcement_None, NHashedString("materials"));
	materials.AddRenderable(&byHigh);
	materials.AddRenderable(&byInstance);
	materials.AddRenderable(&byLow);
	materials.SortRenderableList(gNullStr);
	EXPECT_EQ(materials.Renderables.Data[0], &byLow) << "lower template, no material instance";
	EXPECT_EQ(materials.Renderables.Data[1], &byInstance) << "same template, with an instance";
	EXPECT_EQ(materials.Renderables.Data[2], &byHigh) << "the template at the higher address last";
	delete materialInstance;
}

TEST(NRenderer, GroupRegistryAndPassLinks)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = drawtest::Renderer();
	const NHashedString g1("__RegistryGroupOne"), g2("__RegistryGroupTwo"), passName("__RegistryPass");
	NRenderGroup* group = r->CreateRenderGroup(g1);
	EXPECT_EQ(r->CreateRenderGroup(g1), group) << "one group per name";
	r->CreateRenderGroup(g2);
	NRenderable a(EEnforcement_None), b(EEnforcement_None), c(EEnforcement_None);
	r->AddRenderableToRenderGroup(&a, g1);
	r->AddRenderableToRenderGroup(&b, g1);
	r->AddRenderableToRenderGroup(&c, g1);
	// a sits in two groups at once, which RemoveRenderableFromAll has to undo below. The add to an
	// unknown group is dropped and must not create that group.
	r->AddRenderableToRenderGroup(&a, g2);
	r->AddRenderableToRenderGroup(&a, NHashedString("__NoSuchGroup"));
	// The first member is returned even though the group holds three; an unknown group and an
	// empty one both give null.
	EXPECT_EQ(r->ExpectSingleItemInGroup(g1), &a);
	EXPECT_EQ(r->ExpectSingleItemInGroup(NHashedString("__NoSuchGroup")), nullptr);
	r->RemoveRenderableFromAll(&a);
	EXPECT_EQ(r->GetRenderGroup(g1)->Renderables.Count, 2u);
	EXPECT_EQ(r->GetRenderGroup(g2)->Renderables.Count, 0u);
	EXPECT_EQ(r->ExpectSingleItemInGroup(g2), nullptr);

	NRenderPass_DrawGroups* pass = new NRenderPass_DrawGroups(EEnforcement_None);
	// The name is set on the pass and given again as the map key, since inserting takes the key
	// separately. The calls below find the pass by that key.
	pass->Name = passName;
	r->PassMap.insert(pass, passName);
	r->AddGroupToRenderPass(g1, passName);
	// Linking the same group again must not list it twice, or the count below would be 3.
	r->AddGroupToRenderPass(g1, passName);
	r->AddGroupToRenderPass(g2, passName);
	EXPECT_EQ(pass->Groups.Count, 2u);
	r->RemoveGroupFromRenderPass(g2, passName);
	EXPECT_EQ(pass->Groups.Count, 1u);
	// Linked again so that g2 is still listed when g1 is destroyed and it is clear which one was
	// taken out.
	r->AddGroupToRenderPass(g2, passName);

	// Destroying a group takes it out of the passes that list it.
	r->DestroyRenderGroup(g1);
	EXPECT_EQ(r->GetRenderGroup(g1), nullptr);
	ASSERT_EQ(pass->Groups.Count, 1u);
	EXPECT_EQ(pass->Groups.Data[0], r->GetRenderGroup(g2));

	// Destroying a pass takes it out of its parent's sub-passes.
	NRenderPass_Subpasses* parent = new NRenderPass_Subpasses(EEnforcement_None);
	r->PassMap.insert(parent, NHashedString("__RegistryParent"));
	parent->AddSubpass(pass);
	r->DestroyRenderPass(passName);
	EXPECT_EQ(parent->Subpasses.Count, 0u);
	r->DestroyRenderPass(NHashedString("__RegistryParent"));
	r->DestroyRenderGroup(g2);
	// The group is already gone, and destroying an unknown name must do nothing.
	r->DestroyRenderGroup(g2);
}

TEST(NRenderer, ManagedListsHoldEachObjectOnce)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = drawtest::Renderer();
	NMesh quad(EEnforcement_None);
	// The list may already hold quads from elsewhere, so the checks are relative to this count.
	const uint32_t before = r->ManagedQuads.Count;
	r->AddManagedQuad(&quad);
	r->AddManagedQuad(&quad);
	EXPECT_EQ(r->ManagedQuads.Count, before + 1);
	r->RemoveManagedQuad(&quad);
	r->RemoveManagedQuad(&quad);
	EXPECT_EQ(r->ManagedQuads.Count, before);
}

TEST(NGlyphSetMgr, RegistryAndOverrides)
{
	NGlyphSetMgr mgr;
	// Made-up addresses that stand for no object. They work only as long as the manager stores and
	// compares the pointers; following or deleting one, in Clear for instance, would crash.
	NGlyphSet* one = reinterpret_cast<NGlyphSet*>(0x10);
	NGlyphSet* two = reinterpret_cast<NGlyphSet*>(0x20);
	mgr.AddGlyphSet(one, NHashedString("xbox"), NHashedString("xbox_hud"));
	EXPECT_EQ(mgr.GetGlyphSet(NHashedString("XBOX"), NHashedString("xbox_hud")), one) << "names ignore case";
	EXPECT_EQ(mgr.GetGlyphSet(NHashedString("xbox"), NHashedString("xbox_menu")), nullptr);
	EXPECT_EQ(mgr.Sets.Count, 1u);
	// Neither an unknown first name nor an unknown second one may leave an entry behind.
	EXPECT_EQ(mgr.GetGlyphSet(NHashedString("ps"), NHashedString("xbox_menu")), nullptr);
	EXPECT_EQ(mgr.Sets.Count, 1u) << "looking up adds nothing";
	// Adding under the same pair of names replaces the earlier set.
	mgr.AddGlyphSet(two, NHashedString("xbox"), NHashedString("xbox_hud"));
	EXPECT_EQ(mgr.GetGlyphSet(NHashedString("xbox"), NHashedString("xbox_hud")), two);

	// The two overrides form a chain, xbox to ps to gen. Resolving XBOX must stop at ps and not
	// run on to gen.
	mgr.SetOverride(NHashedString("xbox"), NHashedString("ps"));
	mgr.SetOverride(NHashedString("ps"), NHashedString("gen"));
	NHashedString name("XBOX");
	mgr.OverrideGlyphSetName(name);
	EXPECT_EQ(name, NHashedString("ps")) << "one step only";
	// No override exists for this name, so clearing it must leave the others alone.
	mgr.ClearOverride(NHashedString("ui"));
	mgr.Clear();
	EXPECT_EQ(mgr.Sets.Count, 0u);
	name = NHashedString("xbox");
	mgr.OverrideGlyphSetName(name);
	EXPECT_EQ(name, NHashedString("ps")) << "Clear keeps the overrides";
	mgr.ClearOverride(NHashedString("xbox"));
	name = NHashedString("xbox");
	mgr.OverrideGlyphSetName(name);
	EXPECT_EQ(name, NHashedString("xbox"));
}

TEST(NRenderViewport, FieldsCompareWithARelativeTolerance)
{
	// The default viewport with one field (x, y, width, height, near, far) changed.
	auto with = [](int field, float value)
	{
		// Starts from the defaults on each call, so two viewports can differ in the chosen field
		// only. The index follows the order of the pointers: 3 is the height, 4 near and 5 far.
		NRenderViewport v;
		float* fields[6] = {&v.X, &v.Y, &v.Width, &v.Height, &v.Near, &v.Far};
		*fields[field] = value;
		return v;
	};
	struct Case
	{
		const char* Name;
		NRenderViewport A, B;
		bool bEqual;
	} cases[] = {
	    {"defaults", NRenderViewport(), NRenderViewport(), true},
	    {"height within a hundred-thousandth", NRenderViewport(), with(3, 1.000005f), true},
	    {"zero against a tiny x", NRenderViewport(), with(0, 0.000001f), false},
	    {"far beyond the tolerance", NRenderViewport(), with(5, 1.0001f), false},
	    {"near of NaN on both sides", with(4, NAN), with(4, NAN), false},
	};
	// The tolerance scales with the values compared. 1.000005 is close enough to the default
	// height, while 1.0001 is too far off. Near 0 the margin shrinks to almost nothing, so even
	// 0.000001 differs from 0. NaN equals nothing, itself included.
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.A == c.B, c.bEqual) << c.Name;
		// Inequality must be the exact opposite of equality, for NaN too, and must not depend on
		// which side comes first.
		EXPECT_EQ(c.A != c.B, !c.bEqual) << c.Name;
		EXPECT_EQ(c.B != c.A, !c.bEqual) << c.Name << ", compared the other way";
	}
}

// A viewport's pixels as a frame sets them: rounded half up as ever where they fit; past half the int
// range (GL adds a size to an edge) held at it, and not a number taken as 0, never converted out of
// range. The reader refuses such values in a file; code may still set them.
TEST(NRenderViewport, PixelsAreRoundedAndHeldWithinHalfTheIntRange)
{
	// Half of 2147483647 rounded down. Two values held at it add up to 2147483646, which still
	// fits an int.
	constexpr int half = 1073741823;
	struct Case
	{
		const char* Name;
		NRenderViewport V;
		int TargetWidth, TargetHeight;
		NViewportPixels Expected;
	};
	auto with = [](float x, float y, float w, float h)
	{
		NRenderViewport v;
		v.X = x;
		v.Y = y;
		v.Width = w;
		v.Height = h;
		return v;
	};
	// Y is measured from the top but Bottom from the lower edge: (1 - 0 - 0.5) * 600 = 300. Halves
	// go up, so 0.5 * 3 = 1.5 gives 2. 32767 * 32768 = 1073709056 still fits, while 32768 * 32768
	// = 1073741824 is one past the limit and is held. Because Bottom subtracts y and the height, a
	// huge height pushes it to the negative limit and a hugely negative y to the positive one.
	const Case cases[] = {
	    {"a quarter in", with(0.25f, 0.0f, 0.5f, 0.5f), 800, 600, {200, 300, 400, 300}},
	    {"halves round up", with(0.5f, 0.0f, 0.5f, 1.0f), 3, 600, {2, 0, 2, 600}},
	    {"left of the target", with(-0.25f, 0.0f, 1.0f, 1.0f), 800, 600, {-200, 0, 800, 600}},
	    {"the last edge that fits", with(32767.0f, 0.0f, 1.0f, 1.0f), 32768, 1, {1073709056, 0, 32768, 1}},
	    {"one past it", with(32768.0f, 0.0f, 1.0f, 1.0f), 32768, 1, {half, 0, 32768, 1}},
	    {"x not a number", with(NAN, 0.0f, 1.0f, 1.0f), 800, 600, {0, 0, 800, 600}},
	    {"y not a number", with(0.0f, NAN, 1.0f, 1.0f), 800, 600, {0, 0, 800, 600}},
	    {"width infinite", with(0.0f, 0.0f, INFINITY, 1.0f), 800, 600, {0, 0, half, 600}},
	    {"width minus infinite", with(0.0f, 0.0f, -INFINITY, 1.0f), 800, 600, {0, 0, -half, 600}},
	    {"x 1e30", with(1e30f, 0.0f, 1.0f, 1.0f), 800, 600, {half, 0, 800, 600}},
	    {"height 3e9", with(0.0f, 0.0f, 1.0f, 3e9f), 800, 600, {0, -half, 800, half}},
	    {"y -3e9", with(0.0f, -3e9f, 1.0f, 1.0f), 800, 600, {0, half, 800, 600}},
	};
	for (const Case& c : cases)
	{
		const NViewportPixels got = c.V.ToPixels(c.TargetWidth, c.TargetHeight);
		EXPECT_EQ(got.Left, c.Expected.Left) << c.Name;
		EXPECT_EQ(got.Bottom, c.Expected.Bottom) << c.Name;
		EXPECT_EQ(got.Width, c.Expected.Width) << c.Name;
		EXPECT_EQ(got.Height, c.Expected.Height) << c.Name;
	}
}
