/*
 * Exercises the component that keeps an entity's renderables by name: how the preserved visibility
 * flag is recorded, read from data, saved and pushed to the renderables, and who deletes a
 * renderable that is replaced, removed or left in the component. The fixture makes two empty
 * render groups before a test and destroys the renderer singleton after it, so group membership
 * does not leak between tests. Test renderables report their deletion through int pointers, which
 * keeps ownership observable once the entity is gone. That is why several tests build the entity
 * in an inner block and read the counters after it closes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NSerialDataPackage.h"
#include "presentation/NRenderableComponent.h"
#include "render/NMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"

namespace
{
const NHashedString GroupA("RenderableTestGroupA", false);
const NHashedString GroupB("RenderableTestGroupB", false);

// Compares pointers only and never dereferences the renderable, so it can be called from a
// renderable's own destructor. A group that does not exist counts as not holding it.
bool InGroup(NRenderableInterface* renderable, const NHashedString& name)
{
	// GetInstance makes a renderer when there is none, so this lookup must not run in a test that
	// expects the singleton to stay null.
	NRenderGroup* group = NRenderer::GetInstance()->GetRenderGroup(name);
	if (group == nullptr)
		return false;
	for (uint32_t i = 0; i < group->Renderables.Count; ++i)
		if (group->Renderables.Data[i] == renderable)
			return true;
	return false;
}

// Counts its deletions and records whether a render group still held it when it was deleted.
class CountedRenderable : public NRenderableInterface
{
public:
	// Leaving out the second pointer turns off the group check in the destructor, which also keeps
	// that destructor away from the renderer.
	explicit CountedRenderable(int* deletions, int* deletedWhileGrouped = nullptr)
	    : NRenderableInterface(EEnforcement_None), Deletions(deletions), DeletedWhileGrouped(deletedWhileGrouped)
	{
	}
	~CountedRenderable() override
	{
		++*Deletions;
		// The null test comes first so that a renderable without this counter never reaches
		// InGroup. Being in both groups still adds just one.
		if (DeletedWhileGrouped != nullptr && (InGroup(this, GroupA) || InGroup(this, GroupB)))
			++*DeletedWhileGrouped;
	}

	// Both counters are borrowed: the ints must outlive the renderable, since the destructor
	// writes through them.
	int* Deletions;
	int* DeletedWhileGrouped;
};

class CountingMaterial : public NMaterial
{
public:
	CountingMaterial() : NMaterial(EEnforcement_None) {}
	void FlushParams() override { ++Flushes; }
	int Flushes = 0;
};

// Reads one value back from the "EZNode" child of the package's "Renderable" block. The two marker
// texts keep apart a block that was not written at all and a block that lacks the key, so a test
// can expect either by plain string comparison.
std::string EZText(const NSerialDataPackage& package, const char* key)
{
	const NDefFileNode& block = package.TopNode.GetChildByName(NHashedString("Renderable"), 0);
	// GetChildByName returns a reference even when nothing matches; the dummy flag is what tells a
	// missing block from a real one.
	if (block.IsDummy)
		return "<no block>";
	const NString* text = block.GetChildByName(NHashedString("EZNode"), 0).KeyValues(NHashedString(key));
	return text != nullptr ? std::string(text->getString()) : std::string("<missing>");
}

class RenderableComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NRenderer::GetInstance()->CreateRenderGroup(GroupA);
		NRenderer::GetInstance()->CreateRenderGroup(GroupB);
	}
	// Dropping the singleton discards both groups; the GetInstance call in the next SetUp builds a
	// new renderer.
	void TearDown() override { NRenderer::DestroyInstance(); }

	// A renderable registered with component under name and placed in group.
	CountedRenderable* Registered(NRenderableComponent* component, const char* name, const NHashedString& group)
	{
		CountedRenderable* renderable = new CountedRenderable(&Deletions, &DeletedWhileGrouped);
		NRenderer::GetInstance()->AddRenderableToRenderGroup(renderable, group);
		// Registration and group membership are separate steps: the component knows the renderable
		// by name, the renderer holds it in the group. The tests rely on this to change one
		// without the other.
		component->AddRenderable(renderable, NHashedString(name));
		return renderable;
	}

	// Google Test builds a new fixture object for each test, so both counters start from zero.
	int Deletions = 0;
	int DeletedWhileGrouped = 0;
};
} // namespace

TEST_F(RenderableComponentTest, ClassTagAndDefaults)
{
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	// IsA accepts the component's own class name as well as the names of its bases.
	EXPECT_TRUE(component->IsA(NHashedString("NRenderableComponent")));
	EXPECT_TRUE(component->IsA(NHashedString("NSerialComponent")));
	EXPECT_TRUE(component->IsA(NHashedString("NDefinedComponent")));
	EXPECT_EQ(std::string(component->GetClassName().getString()), "NRenderableComponent");
	// This tag is the name of the block the component reads from and saves to, the same one EZText
	// looks up.
	EXPECT_EQ(std::string(component->GetSerialDataTag().getString()), "Renderable");
	EXPECT_TRUE(component->bPreservedVis);
}

TEST_F(RenderableComponentTest, VisibilityWithoutRenderablesIsRecordedAndAppliedByPostLoad)
{
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	EXPECT_FALSE(component->GetVisibility()) << "no renderables: not visible, though the flag is true";

	component->SetVisibility(false);
	EXPECT_FALSE(component->bPreservedVis) << "the call only records the flag";
	// Made after SetVisibility(false), so the recorded flag and the renderable now disagree:
	// bPreservedVis is false while GetVisibility, which asks the renderables, gives true.
	CountedRenderable* late = Registered(component, "late", GroupA);
	EXPECT_TRUE(late->bVisible) << "a renderable added later keeps its own flag";
	EXPECT_TRUE(component->GetVisibility());

	component->PostLoad(entity.GetHandle(), false);
	EXPECT_FALSE(late->bVisible) << "PostLoad applies the recorded flag";
	EXPECT_FALSE(component->GetVisibility());

	// One visible renderable among hidden ones makes the entity visible.
	CountedRenderable* other = Registered(component, "other", GroupA);
	EXPECT_TRUE(component->GetVisibility());
	component->SetVisibility(true);
	EXPECT_TRUE(late->bVisible && other->bVisible);
}

TEST_F(RenderableComponentTest, DefinitionBlockSetsTheFlagAndPostLoadPushesIt)
{
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	CountedRenderable* sprite = Registered(component, "sprite", GroupA);

	// The flag sits one level down, in an "EZNode" child of the "Renderable" block, which is the
	// same layout a saved package has.
	NDefFileNode block;
	block.Name = NHashedString("Renderable");
	NDefFileNode ez;
	ez.Name = NHashedString("EZNode");
	ez.SetKeyValue(NHashedString("bPreservedVis"), "false");
	block.AddChild(ez);
	component->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	EXPECT_FALSE(component->bPreservedVis);
	EXPECT_TRUE(sprite->bVisible) << "the definition pass leaves the renderables alone";

	// This block has no "EZNode" at all. The flag is false by now, so a pass that reset it to its
	// default of true would be noticed.
	NDefFileNode withoutKey;
	withoutKey.Name = NHashedString("Renderable");
	component->ApplyDefinitionData(withoutKey, NUtilVector<NString>(), false);
	EXPECT_FALSE(component->bPreservedVis) << "a block without the key keeps the flag";

	component->PostLoad(entity.GetHandle(), false);
	EXPECT_FALSE(sprite->bVisible);
}

TEST_F(RenderableComponentTest, LookupsByNameAndByRenderable)
{
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	CountedRenderable* sprite = Registered(component, "Sprite", GroupA);
	CountedRenderable* unnamed = new CountedRenderable(&Deletions);
	// The null name is an ordinary key: this entry can be found by it and counts as one of the
	// two.
	component->AddRenderable(unnamed, gNullStr);

	EXPECT_EQ(component->GetRenderableByName(NHashedString("sprite")), sprite) << "names match in any case";
	EXPECT_EQ(component->GetRenderableByName(gNullStr), unnamed);
	EXPECT_EQ(component->GetRenderableByName(NHashedString("absent")), nullptr);
	EXPECT_EQ(component->Renderables.Count, 2u) << "a failed lookup makes no entry";

	EXPECT_EQ(component->GetNameByRenderable(sprite), NHashedString("Sprite"));
	// Lives on the stack and is never registered, so the component has no claim to delete it. The
	// lookup answers with the name "NULL" for it, as it does for a null pointer.
	CountedRenderable stranger(&Deletions);
	EXPECT_EQ(std::string(component->GetNameByRenderable(&stranger).getString()), "NULL");
	EXPECT_EQ(std::string(component->GetNameByRenderable(nullptr).getString()), "NULL");
}

TEST_F(RenderableComponentTest, AddingOverAUsedNameReplacesWithoutDeleting)
{
	// Declared outside the block because the first renderable has to be reached after the entity
	// is destroyed.
	CountedRenderable* first = nullptr;
	CountedRenderable* second = nullptr;
	{
		NEntity entity(EEnforcement_None);
		NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
		first = Registered(component, "body", GroupA);
		// Set to the non-default value, so that a replacement which made the old renderable
		// visible again would show.
		first->bVisible = false;
		second = Registered(component, "body", GroupB);

		EXPECT_EQ(Deletions, 0) << "the replaced renderable is not deleted";
		EXPECT_TRUE(InGroup(first, GroupA)) << "and stays in its render group";
		EXPECT_FALSE(first->bVisible) << "its flag is untouched";
		EXPECT_EQ(component->GetRenderableByName(NHashedString("body")), second);
		EXPECT_EQ(component->Renderables.Count, 1u);
	}
	EXPECT_EQ(Deletions, 1) << "destruction deletes only the registered one";
	EXPECT_TRUE(InGroup(first, GroupA));
	// The test owns the replaced renderable now. It must leave its group before the delete, or the
	// group would keep a pointer to freed memory.
	NRenderer::GetInstance()->RemoveRenderableFromAll(first);
	delete first;
}

TEST_F(RenderableComponentTest, SaveWritesOnlyAHiddenEntityAndLoadRestoresIt)
{
	// A visible entity saves nothing, because the flag is true by default and a missing block
	// leaves it so. Only the hidden state needs the text "false".
	struct Case
	{
		const char* name;
		bool visible;
		const char* saved;
	};
	const Case cases[] = {
	    {"visible entity", true, "<no block>"},
	    {"hidden entity", false, "false"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		NSerialDataPackage package;
		{
			// The saving entity is destroyed before the package is read, so the package has to
			// hold everything on its own.
			NEntity entity(EEnforcement_None);
			NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
			Registered(component, "body", GroupA);
			component->SetVisibility(c.visible);
			component->SaveToSerialData(package);
		}
		EXPECT_EQ(EZText(package, "bPreservedVis"), c.saved);

		// A rebuilt entity: its renderables are made in the opposite state, then the package is
		// applied and PostLoad runs.
		NEntity rebuilt(EEnforcement_None);
		NRenderableComponent* component = rebuilt.AddComponent<NRenderableComponent>();
		CountedRenderable* body = Registered(component, "body", GroupA);
		// Starting from the opposite state proves that PostLoad wrote the flag. In the visible
		// case the renderable starts hidden, the package has no block, bPreservedVis stays true
		// and PostLoad shows the renderable; the hidden case runs the other way.
		body->bVisible = !c.visible;
		component->LoadFromSerialData(package);
		component->PostLoad(rebuilt.GetHandle(), true);
		EXPECT_EQ(body->bVisible, c.visible);
		EXPECT_EQ(component->GetVisibility(), c.visible);
	}
}

TEST_F(RenderableComponentTest, RemoveRenderablesHandsThemBackAndDestructionDeletesNothing)
{
	CountedRenderable* a = nullptr;
	CountedRenderable* b = nullptr;
	{
		NEntity entity(EEnforcement_None);
		NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
		a = Registered(component, "a", GroupA);
		b = Registered(component, "b", GroupB);
		// Puts one renderable in two groups, so that leaving just the group it was first added to
		// would not be enough.
		NRenderer::GetInstance()->AddRenderableToRenderGroup(a, GroupB);
		component->RemoveRenderables();
		EXPECT_EQ(component->Renderables.Count, 0u);
		EXPECT_FALSE(InGroup(a, GroupA) || InGroup(a, GroupB)) << "taken out of every group";
		EXPECT_FALSE(InGroup(b, GroupB));
	}
	EXPECT_EQ(Deletions, 0);
	// After RemoveRenderables the caller owns both, so the test has to delete them itself.
	delete a;
	delete b;
}

TEST_F(RenderableComponentTest, DestructionDeletesEveryRenderableOutsideItsGroups)
{
	{
		NEntity entity(EEnforcement_None);
		NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
		CountedRenderable* a = Registered(component, "a", GroupA);
		Registered(component, "b", GroupB);
		// With this one in both groups, the deletion check in its destructor fails if the
		// component takes it out of a single group only.
		NRenderer::GetInstance()->AddRenderableToRenderGroup(a, GroupB);
	}
	EXPECT_EQ(Deletions, 2);
	EXPECT_EQ(DeletedWhileGrouped, 0) << "every renderable left all groups before it was deleted";
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(GroupA)->Renderables.Count, 0u);
	EXPECT_EQ(NRenderer::GetInstance()->GetRenderGroup(GroupB)->Renderables.Count, 0u);
}

TEST_F(RenderableComponentTest, ARenderableUnderTwoNamesIsDeletedOnce)
{
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	CountedRenderable* shared = Registered(component, "front", GroupA);
	// Three names now lead to two objects. Deleting once per name would free the shared one twice.
	component->AddRenderable(shared, NHashedString("back"));
	Registered(component, "single", GroupA);

	component->DeleteRenderables();
	EXPECT_EQ(Deletions, 2) << "the shared renderable once, the single one once";
	EXPECT_EQ(DeletedWhileGrouped, 0);
	EXPECT_EQ(component->Renderables.Count, 0u);
	EXPECT_FALSE(component->GetVisibility());
}

TEST_F(RenderableComponentTest, FlushParamsReachesEveryMaterial)
{
	// Declared before the entity and therefore destroyed after it, so the renderables never point
	// to a dead material.
	CountingMaterial first, second;
	NEntity entity(EEnforcement_None);
	NRenderableComponent* component = entity.AddComponent<NRenderableComponent>();
	Registered(component, "a", GroupA)->Material = &first;
	Registered(component, "b", GroupA)->Material = &second;
	// Gets no material here, so the flush has to pass over it and still reach the others.
	Registered(component, "bare", GroupA);
	component->FlushParams();
	EXPECT_EQ(first.Flushes, 1);
	EXPECT_EQ(second.Flushes, 1);
	component->DeleteRenderables();
}

TEST(NRenderableComponent, DestructionWithoutARendererMakesNone)
{
	// Uses no fixture, as SetUp would create a renderer; this call removes one that an earlier
	// test may have left.
	NRenderer::DestroyInstance();
	int deletions = 0;
	{
		NEntity entity(EEnforcement_None);
		// Made without the group counter, so its destructor does not call GetInstance and the null
		// check below judges the component's teardown alone.
		entity.AddComponent<NRenderableComponent>()->AddRenderable(new CountedRenderable(&deletions), gNullStr);
	}
	EXPECT_EQ(deletions, 1);
	EXPECT_EQ(NRenderer::Instance, nullptr) << "tearing down an entity does not create a renderer";
}
