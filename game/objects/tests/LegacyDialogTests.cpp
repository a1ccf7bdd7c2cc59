// The legacy list through the real dialog provider, and the rollover mark a deleted entity still leaves
// in its package (the delete component and the dialog box come with the renderer).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgressionSupport.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "entity/NSerialResource.h"
#include "objects/LegacyComponent.h"
#include "objects/RolloverComponent.h"
#include "objects/StreakComponent.h"
#include "ui/NDialogComponent.h"
#include "ui/NDialogProviderComponent.h"

using progression::FromXML;

namespace
{

// The second "Empty" stands after "EndOfList" so that a lookup taking the last match, or joining
// both, would show a text the tests do not expect.
const char* const LegacyXML = R"(
<Empty><Option Text="Nothing yet"/><Option Text="Come back later"/></Empty>
<EndOfList><Option Text="Done"/></EndOfList>
<Empty><Option Text="not the first Empty"/></Empty>
)";

NDefFileNode Option(const char* text)
{
	return entitytest::Node("Option", {{"Text", text}});
}

// The option texts of a built node's children, in order ("?" for a child that is not an option).
std::vector<std::string> OptionTexts(const BaseNode* node)
{
	// A missing node and a child of another type each get a text of their own, so a wrong tree
	// fails as a readable difference between lists instead of a crash.
	std::vector<std::string> texts;
	if (node == nullptr)
		return {"(no node)"};
	for (uint32_t i = 0; i < node->children.Count; ++i)
	{
		const OptionNode* option = dynamic_cast<const OptionNode*>(node->children.Data[i]);
		texts.push_back(option != nullptr ? option->text.getString() : "?");
	}
	return texts;
}

using Texts = std::vector<std::string>;

// Player holds both the list and the provider, so the callback finds the options through the
// provider's entity without a handle.
class LegacyList : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The definitions of an earlier test are dropped first; done after ProvideDefinition, this
		// would throw away the Legacy.ndd the test needs.
		NDefMgr::DestroyInstance();
		progression::ProvideDefinition("Legacy.ndd", LegacyXML);
		Legacy = Player->AddComponent<LegacyComponent>();
		Provider = Player->AddComponent<NDialogProviderComponent>();
		// Registered by hand under the name that a dialog's Callback node asks for; BuildTree_Rec
		// finds the function by this key.
		Provider->treeBuilders[NHashedString("PlayerLegacy")].Functions.push(&LegacyComponent::OutputDialogTree);
	}
	void TearDown() override { NDefMgr::DestroyInstance(); }

	// The callback's tree for the provider given (the player's by default), deleted after reading.
	Texts Listed(NDialogProviderComponent* provider = nullptr, NHandle handle = NHandle())
	{
		std::unique_ptr<BaseNode> node(LegacyComponent::OutputDialogTree(
		    provider != nullptr ? provider : Provider, handle, NDefFileNode::GetEmptyNode(), nullptr));
		// Only a root of the wrong type stops here; a null tree passes on to OptionTexts, which
		// reports it as "(no node)".
		if (node != nullptr && dynamic_cast<CollectionNode*>(node.get()) == nullptr)
			return {"(not a collection)"};
		return OptionTexts(node.get());
	}

	std::unique_ptr<NEntity> Player = std::make_unique<NEntity>(EEnforcement_None);
	// Legacy and Provider point to components on Player, so they are good only as long as it
	// lives.
	LegacyComponent* Legacy = nullptr;
	NDialogProviderComponent* Provider = nullptr;
};

TEST_F(LegacyList, ListsTheOptionsThenTheEndOrTheEmptyChildren)
{
	EXPECT_EQ(Listed(), (Texts{"Nothing yet", "Come back later"})) << "no option: the first Empty's children";
	Legacy->AddLegacyOption(Option("A"));
	Legacy->AddLegacyOption(Option("B"));
	EXPECT_EQ(Listed(), (Texts{"A", "B", "Done"}));
	// The second "A" must not be merged with the first: the list keeps duplicates and the order of
	// adding.
	Legacy->AddLegacyOption(Option("A"));
	EXPECT_EQ(Listed(), (Texts{"A", "B", "A", "Done"})) << "a later option shows at the next call, twice listed twice";

	// Through the provider's callback "PlayerLegacy" inside a dialog, as the status dialog places it.
	const NDefFileNode dialog = FromXML(R"(<Dialog Text="Status"><Callback Name="PlayerLegacy"/></Dialog>)");
	// FromXML returns a node around the parsed text, so the Dialog element is its first child. The
	// callback's collection becomes the only child of the built node.
	std::unique_ptr<BaseNode> built(Provider->BuildTree_Rec(dialog.Children.Data[0], nullptr));
	ASSERT_NE(built, nullptr);
	ASSERT_EQ(built->children.Count, 1u);
	EXPECT_EQ(built->children.Data[0]->parent, built.get());
	EXPECT_EQ(OptionTexts(built->children.Data[0]), (Texts{"A", "B", "A", "Done"}));
}

TEST_F(LegacyList, WithoutAListTheEmptyChildrenShow)
{
	// The stranger has a provider but no legacy list, so without a handle the callback finds no
	// options, although Player's list holds one.
	std::unique_ptr<NEntity> stranger = std::make_unique<NEntity>(EEnforcement_None);
	NDialogProviderComponent* provider = stranger->AddComponent<NDialogProviderComponent>();
	Legacy->AddLegacyOption(Option("A"));
	EXPECT_EQ(Listed(provider), (Texts{"Nothing yet", "Come back later"}))
	    << "neither the provider's entity nor the handle's has a list";
	EXPECT_EQ(Listed(provider, Player->GetHandle()), (Texts{"A", "Done"})) << "the handle's entity's list";

	// With the manager gone no Legacy.ndd is provided, so the closing "Done" falls away while the
	// option held by the component stays.
	NDefMgr::DestroyInstance();
	EXPECT_EQ(Listed(), (Texts{"A"})) << "no Legacy.ndd: the options alone";
}

TEST_F(LegacyList, OptionsAreNotSaved)
{
	Legacy->AddLegacyOption(Option("A"));
	const NDefFileNode block = progression::Saved(Legacy);
	EXPECT_EQ(block.Children.Count, 0u);
	EXPECT_EQ(block.KeyValues.Count, 0u) << "an empty block, dropped from the package";
	// A fresh component takes the saved block, which shows that loading it brings no option back.
	LegacyComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(block, NUtilVector<NString>(), true);
	EXPECT_EQ(loaded.LegacyOptions.Count, 0u) << "after save and load the list is empty";
}

TEST(RolloverSave, ADeletedEntityStillWritesItsBlock)
{
	// The saved packages are reset before and after, so the one read below comes from this save
	// and does not reach a later test.
	NSerialResource::DestroyInstance();
	std::unique_ptr<NEntity> entity = std::make_unique<NEntity>(EEnforcement_None);
	// SaveEntity files the package under this GUID, and the lookup below uses the same number.
	entity->AddComponent<NGUIDComponent>()->SetGUID(0x00001234u);
	entity->AddComponent<RolloverComponent>()->Exceptions.push(NHashedString("Streak"));
	// Given a value so that there is something a save could write; the missing block checked below
	// is then due to the deletion.
	entity->AddComponent<StreakComponent>()->Streak = 4;
	NDeleteComponent* del = entity->AddComponent<NDeleteComponent>();
	// Both flags must be set before SaveEntity, as the save chooses the blocks to write by the
	// deletion.
	del->Deleted = true;
	del->Permanent = true;
	NEntityFactory::SaveEntity(entity.get());
	const NSerialDataPackage& package = NSerialResource::GetInstance()->GetSerialData(0x00001234u, nullptr, gNullStr);
	const NDefFileNode& rollover = package.TopNode.GetChildByName(NHashedString("Rollover"));
	// A missing child comes back as a dummy node, not as null, so presence is read from IsDummy
	// before the key is.
	ASSERT_FALSE(rollover.IsDummy) << "the dead entity's package keeps the mark";
	EXPECT_STREQ(rollover.GetKeyValue(NHashedString("Rollover")).getString(), "True");
	EXPECT_TRUE(package.TopNode.GetChildByName(NHashedString("Streak")).IsDummy)
	    << "a component that is not relevant after deletion writes nothing";
	NSerialResource::DestroyInstance();
}

} // namespace
