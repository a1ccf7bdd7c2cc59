// Items as their definitions describe them (the facts vendors and the equipment read), the equipment
// of an entity with its events, sell-back record and saved block, and the two small saved components
// of item entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include <string>
#include <vector>

#include "CombatTestRows.h"
#include "VerbsTestSupport.h"
#include "combat/EquipmentComponent.h"
#include "combat/SalableComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "combat/VendorComponent.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDataComponent.h"
#include "support/TestSupport.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
// "record <words>" lines that item events run, in order, their words joined by ':'.
std::vector<std::string> gEvents;
// Returning false leaves any other verb unclaimed, and true claims "record". Item events are
// checked through this callback: their action text runs as a verb with tokens, and the joined line
// is appended to gEvents, so the order of the lines is the order in which the events fired.
bool RecordingAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	if (verb != NHashedString("record"))
		return false;
	std::string line;
	// The first token is the verb itself, so joining starts at 1: "record OnEquipped Sword"
	// becomes "OnEquipped:Sword", and a bare "record" gives an empty line.
	for (uint32_t i = 1; i < tokens.Count; ++i)
		line += (i > 1 ? ":" : "") + std::string(tokens.Data[i].getString());
	gEvents.push_back(line);
	return true;
}

// An item of location whose four events record "<event>:<name>".
std::string EventfulItem(const char* name, const char* location)
{
	// An empty location is still written as an attribute, Location="", which is how the tests get
	// an item that belongs to no slot.
	std::string xml = std::string("<Salable Equippable=\"true\" Location=\"") + location + "\"/><Equipment>";
	for (const char* event : {"OnAddedToInventory", "OnRemovedFromInventory", "OnEquipped", "OnUnequipped"})
		xml +=
		    std::string("<Event Name=\"") + event + "\"><Action Text=\"record " + event + " " + name + "\"/></Event>";
	return xml + "</Equipment>";
}

// The game's string look-up for the dialogs and the shops, as the running game answers it: the text
// of the kernel's table (its prefix "XK_" and the file), else the miss text; every other answer is the
// one given without a game.
class StringsHost final : public NDialogHost
{
public:
	NFont* GetDefaultInGameFont() override { return nullptr; }
	NFont* GetDefaultFont() override { return nullptr; }
	NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) override
	{
		NLocMgr* loc = NLocMgr::GetInstance();
		// The caller passes the bare file name: "Strings" is looked up as table "XK_Strings", the
		// file that the fixture writes and loads.
		const NHashedString table((std::string("XK_") + file).c_str());
		bool localized = false;
		// The look-up is probed first so that a missing key ends in the miss text below. That text
		// has to match the rows that expect it, such as "[Unable to resolve string
		// Strings.Items.Shield.]", and it uses the file name without the prefix.
		if (loc->HasString(table, section, key, localized))
			return loc->GetString(table, section, key);
		const std::string miss = "[Unable to resolve string " + std::string(file) + "." + FakeGameHost::Text(section) +
		                         "." + FakeGameHost::Text(key) + ".]";
		return NString(miss.c_str());
	}
	void PlayDialogAudio(int32_t) override {}
	void SetTimeDilationFactor(NHashedString, float) override {}
	NEntity* GetNamedEntity(NHashedString) override { return nullptr; }
	float GetEngineFrameTime() override { return 0.0f; }
	void GetScreenSize(int32_t& width, int32_t& height) override
	{
		width = 1024;
		height = 768;
	}
};

// Base of all the tests here: it adds to the area verbs fixture the recording action, a small
// string table and a dialog host that reads it. Each test then adds the item definitions it needs
// through Defs.
class Items : public AreaVerbsFixture
{
protected:
	Items() : AreaVerbsFixture(CombatTestRows()) {}

	void SetUp() override
	{
		AreaVerbsFixture::SetUp();
		// The list is a global that outlives a test, so lines left by an earlier one would break
		// the exact comparisons.
		gEvents.clear();
		NLogicApplicator::AddActionCallback(&RecordingAction);
		// The keys matter to the name test: "A" is the article, "Nothing" exists but has an empty
		// text, and "Shield" is left out on purpose so that its look-up misses.
		Strings.Write("XK_Strings.txt", "[Items]\r\nSword = Sword\r\nA = a\r\nNothing = \r\nSwordDesc = Sharp\r\n");
		NStreamMgr::GetInstance()->AddSourceFolder(Strings.Path().c_str());
		// Dropping the instance first keeps strings loaded by an earlier test out of the table.
		// The source folder is added before the string file is, because the file is named without
		// a path.
		NLocMgr::DestroyInstance();
		NLocMgr::GetInstance()->AddStringFile("XK_Strings.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		// The host is handed over as a pointer to a member of this fixture, so it must be
		// uninstalled before the fixture is destroyed, which TearDown does first.
		NDialogHost::Install(&Dialogs);
	}
	void TearDown() override
	{
		NDialogHost::Install(nullptr);
		NLocMgr::DestroyInstance();
		AreaVerbsFixture::TearDown();
	}

	testsupport::TempDir Strings;
	StringsHost Dialogs;
};

// The rule works per key, not per block. "Twice" takes BaseValue 8 and its location from the
// second block, but stays salable with priority 2 from the first, because the second block doesn't
// name those keys. Of two icons in one block the later one counts.
TEST_F(Items, FactsComeFromTheLastSalableBlockWithTheKey)
{
	Defs.Add("Twice", "<Salable Salable=\"true\" BaseValue=\"5\" ListPriority=\"2\"/>"
	                  "<Salable BaseValue=\"8\" Location=\"Primary\"><Icon Name=\"first\"/><Icon Name=\"icon_twice\"/>"
	                  "</Salable>");
	Defs.Add("Unlisted", "<Salable BaseValue=\"3\" Consumable=\"true\"/>");
	Defs.Add("Refused", "<Salable Salable=\"false\" Equippable=\"1\"/>");
	// One row per item, with the answers of all the fact look-ups. "NoSuchItem" has no definition
	// and shows the defaults: false, zero and empty.
	const struct
	{
		const char* Item;
		bool Salable, Consumable, Equippable;
		float Value, Priority;
		const char* Location;
		const char* Icon;
	} cases[] = {
	    {"Twice", true, false, false, 8.0f, 2.0f, "Primary", "icon_twice"},
	    {"Unlisted", false, true, false, 3.0f, 0.0f, "", ""},
	    {"Refused", false, false, true, 0.0f, 0.0f, "", ""},
	    {"NoSuchItem", false, false, false, 0.0f, 0.0f, "", ""},
	};
	for (const auto& c : cases)
	{
		const NString item(c.Item);
		EXPECT_EQ(VendorComponent::IsSalable(item), c.Salable) << c.Item;
		EXPECT_EQ(VendorComponent::IsConsumable(item), c.Consumable) << c.Item;
		EXPECT_EQ(VendorComponent::IsEquippable(item), c.Equippable) << c.Item;
		EXPECT_FLOAT_EQ(VendorComponent::GetItemBaseValue(item), c.Value) << c.Item;
		EXPECT_FLOAT_EQ(VendorComponent::GetListPriorityForEquipment(item), c.Priority) << c.Item;
		// An item without a location answers with the constant gEmptyStr, so an empty column is
		// compared with that constant.
		const NHashedString expected = c.Location[0] != '\0' ? NHashedString(c.Location) : gEmptyStr;
		EXPECT_TRUE(VendorComponent::GetLocationForEquipment(item) == expected) << c.Item;
		EXPECT_EQ(VendorComponent::GetItemIcon(item), c.Icon) << c.Item;
	}
	NUtilVector<NHashedString> classes;
	// A leftover entry: a look-up that merely appended would leave one class in the list instead
	// of none.
	classes.push(NHashedString("stale"));
	VendorComponent::GetSalableClasses(NString("NoSuchItem"), classes);
	EXPECT_EQ(classes.Count, 0u) << "an item without a definition has no classes, the list is emptied";
	// The purchase check looks at the rules alone: the same item counts as not salable in the
	// table above and still passes here.
	EXPECT_TRUE(VendorComponent::MeetsCanBuyReqs(NString("NoSuchItem"), VendorAction_Buy, VendorTraits(), NHandle()))
	    << "an item without a definition can be bought";
}

TEST_F(Items, ClassesAreDistinctInOrderOfFirstAppearance)
{
	// Traced in order: "Blade" is taken, "blade" equals it, the nameless class is skipped, then
	// the second block adds "Metal" and repeats "Blade". Both blocks contribute here, unlike the
	// single-value facts, where the last one wins.
	Defs.Add("Classy", "<Salable><Class Name=\"Blade\"/><Class Name=\"blade\"/><Class/></Salable>"
	                   "<Salable><Class Name=\"Metal\"/><Class Name=\"Blade\"/></Salable>");
	NUtilVector<NHashedString> classes;
	VendorComponent::GetSalableClasses(NString("Classy"), classes);
	ASSERT_EQ(classes.Count, 2u) << "A, A (any case), B give two classes; a class without a name none";
	EXPECT_TRUE(classes.Data[0] == NHashedString("Blade"));
	EXPECT_TRUE(classes.Data[1] == NHashedString("Metal"));
}

TEST_F(Items, PurchaseConditionsStopAtTheFirstThatFails)
{
	// The conditions below ask about "Gem", which this line makes salable, and about "Rock", which
	// is never defined and therefore fails.
	Defs.Add("Gem", "<Salable Salable=\"true\"/>");
	const char* pass = "<CanBuy><Condition><Expression Text=\"issalable Gem\"/></Condition></CanBuy>";
	const char* fail = "<CanBuy><Condition><Expression Text=\"issalable Rock\"/></Condition></CanBuy>";
	// Having no "CanBuy" at all lets the item through, but a "CanBuy" without a condition refuses
	// it. With two blocks, one that passes doesn't make up for one that fails.
	const struct
	{
		const char* Name;
		std::string Rules;
		bool Meets;
	} cases[] = {
	    {"NoRules", "", true},
	    {"OnePasses", pass, true},
	    {"OneFails", fail, false},
	    {"PassThenFail", std::string(pass) + fail, false},
	    {"WithoutCondition", "<CanBuy/>", false},
	    {"EmptyRules", "<CanBuy><Other/></CanBuy>", false},
	};
	for (const auto& c : cases)
	{
		// Every case is salable in itself, so a refusal can come from its rules and from nothing
		// else.
		Defs.Add(c.Name, "<Salable Salable=\"true\"><Rules>" + c.Rules + "</Rules></Salable>");
		EXPECT_EQ(VendorComponent::MeetsCanBuyReqs(NString(c.Name), VendorAction_Buy, VendorTraits(), NHandle()),
		          c.Meets)
		    << c.Name;
	}
}

TEST_F(Items, NamesAndDescriptionsComeFromTheStringTable)
{
	// Bare is the name asked for without the article, WithArticle the name with it: "a" and
	// "Sword" give "a Sword", joined by a space that is absent when there is no article. In
	// "LastTitleWins" the third title has no text and is passed over, so the second one counts,
	// not the first.
	const struct
	{
		const char* Name;
		const char* Xml;
		const char* Bare;
		const char* WithArticle;
		const char* Description;
	} cases[] = {
	    {"Article",
	     "<Title Section=\"Items\" Text=\"Sword\"><Article Section=\"Items\" Text=\"A\"/></Title>"
	     "<Salable><Desc Section=\"Items\" Text=\"SwordDesc\"/></Salable>",
	     "Sword", "a Sword", "Sharp"},
	    // Without an article, or with one without its text, the lookup's miss text is no article.
	    {"NoArticle", "<Title Section=\"Items\" Text=\"Sword\"/>", "Sword", "Sword", ""},
	    {"ArticleWithoutText", "<Title Section=\"Items\" Text=\"Sword\"><Article Section=\"Items\"/></Title>", "Sword",
	     "Sword", ""},
	    {"EmptyArticle",
	     "<Title Section=\"Items\" Text=\"Sword\"><Article Section=\"Items\" Text=\"Nothing\"/></Title>", "Sword",
	     "Sword", ""},
	    {"LastTitleWins",
	     "<Title Section=\"Items\" Text=\"A\"/><Title Section=\"Items\" Text=\"Sword\"/><Title Section=\"Items\"/>",
	     "Sword", "Sword", ""},
	    {"MissingString", "<Title Section=\"Items\" Text=\"Shield\"/>",
	     "[Unable to resolve string Strings.Items.Shield.]", "[Unable to resolve string Strings.Items.Shield.]", ""},
	    {"NoTitle", "<Salable/>", "", "", ""},
	};
	for (const auto& c : cases)
	{
		Defs.Add(c.Name, c.Xml);
		EXPECT_EQ(VendorComponent::GetItemName(NString(c.Name), false), c.Bare) << c.Name;
		EXPECT_EQ(VendorComponent::GetItemName(NString(c.Name), true), c.WithArticle) << c.Name;
		EXPECT_EQ(VendorComponent::GetItemDescription(NString(c.Name)), c.Description) << c.Name;
	}
}

TEST_F(Items, SalableAndSubWeapDirKeepTheirValuesUnderEZNode)
{
	// Two places hold a BaseValue: the attribute on the block describes the item for vendors, the
	// one under "EZNode" belongs to the component of a built entity. "Coin" sets the first and
	// "Saved" the second, so that a mix-up would show.
	Defs.Add("Coin.ndd", "<Salable Salable=\"true\" BaseValue=\"12\"/>");
	Defs.Add("Saved.ndd", "<Salable><EZNode BaseValue=\"4.5\"/></Salable>");
	Defs.Add("Pickup.ndd", "<SubWeapDir><EZNode MyDir=\"2\" PickupCount=\"3\"/></SubWeapDir>");
	NEntity* coin = Build("Coin.ndd");
	NEntity* saved = Build("Saved.ndd");
	NEntity* pickup = Build("Pickup.ndd");
	ASSERT_TRUE(coin != nullptr && saved != nullptr && pickup != nullptr);
	SalableComponent* value = coin->GetComponent<SalableComponent>();
	ASSERT_NE(value, nullptr);
	EXPECT_FLOAT_EQ(value->BaseValue, 0.0f) << "the block's own BaseValue is an item fact, not the component's";
	EXPECT_FLOAT_EQ(saved->GetComponent<SalableComponent>()->BaseValue, 4.5f);
	NDefFileNode block;
	NUtilVector<NString> strings;
	value->CollateSerialData(block, strings);
	// The value is written even when it is zero, and a float is saved with six decimals, while the
	// integers further down are saved as plain digits.
	EXPECT_EQ(block.GetChildByName(NHashedString("EZNode")).GetKeyValue(NHashedString("BaseValue")), "0.000000");

	SubWeapDirComponent* dir = pickup->GetComponent<SubWeapDirComponent>();
	ASSERT_NE(dir, nullptr);
	EXPECT_EQ(dir->MyDir, 2);
	EXPECT_EQ(dir->PickupCount, 3);
	NDefFileNode dirBlock;
	dir->CollateSerialData(dirBlock, strings);
	const NDefFileNode& ez = dirBlock.GetChildByName(NHashedString("EZNode"));
	// The count pins that the two values are all that is saved under "EZNode"; a new saved field
	// has to be added here as well.
	ASSERT_EQ(ez.KeyValues.Count, 2u);
	EXPECT_EQ(ez.GetKeyValue(NHashedString("MyDir")), "2");
	EXPECT_EQ(ez.GetKeyValue(NHashedString("PickupCount")), "3");
	for (NEntity* entity : {coin, saved, pickup})
		NEntityFactory::DestroyEntity(entity);
}

// Adds items that record their events and a hero that wears them. "Sword" and "Axe" compete for
// "Primary", three others for "Secondary", and "Ring" has no location. They are defined in SetUp
// because a hero's defaults are put on while it is being built, which needs their definitions.
class Equipment : public Items
{
protected:
	void SetUp() override
	{
		Items::SetUp();
		Defs.Add("Sword", EventfulItem("Sword", "Primary"));
		Defs.Add("Axe", EventfulItem("Axe", "Primary"));
		Defs.Add("Dagger", EventfulItem("Dagger", "Secondary"));
		Defs.Add("Knife", EventfulItem("Knife", "Secondary"));
		Defs.Add("Bow", EventfulItem("Bow", "Secondary"));
		Defs.Add("Ring", EventfulItem("Ring", ""));
	}
	void TearDown() override
	{
		// The hero goes first, while the fixture it was built in is still up. It stays null in
		// tests that work on components without an entity.
		if (Hero != nullptr)
			NEntityFactory::DestroyEntity(Hero);
		Items::TearDown();
	}
	// Builds a hero of equipment block xml, with a data component.
	EquipmentComponent* BuildHero(const std::string& xml)
	{
		// The data component is where the sell-back record is read from. Only "Coins" is declared,
		// so "HasItemForSellback" and "ItemForSellback" are not part of the hero's definition.
		Defs.Add("Hero.ndd",
		         "<Equipment>" + xml + "</Equipment><Data><Datum Name=\"Coins\" Type=\"Int\" Value=\"0\"/></Data>");
		Hero = Build("Hero.ndd");
		// The ASSERT macros need a function that returns void, so a failed build is noted here and
		// handed on as null; callers must check the result with their own ASSERT_NE before using
		// it.
		EXPECT_NE(Hero, nullptr);
		return Hero != nullptr ? Hero->GetComponent<EquipmentComponent>() : nullptr;
	}
	GenericData Value(const char* name)
	{
		GenericData value;
		// Needs a hero that was built. A missing value is reported by name, and the caller then
		// goes on with a default one.
		EXPECT_TRUE(Hero->GetComponent<NDataComponent>()->GetValue(NHashedString(name), value)) << name;
		return value;
	}
	// Copies the list into standard strings, so that gtest can compare whole lists in order and
	// print them when they differ.
	static std::vector<std::string> Names(const NUtilVector<NString>& list)
	{
		std::vector<std::string> names;
		for (uint32_t i = 0; i < list.Count; ++i)
			names.push_back(list.Data[i].getString());
		return names;
	}
	std::vector<std::string> Worn(EquipmentComponent* equipment, const char* location)
	{
		// Takes the component instead of using Hero, so it also serves the components that are
		// loaded without an entity.
		return Names(equipment->GetEquipmentList(NHashedString(location)).Items);
	}

	NEntity* Hero = nullptr;
};

TEST_F(Equipment, AFreshBuildWearsItsDefaults)
{
	EquipmentComponent* equipment =
	    BuildHero("<Location Name=\"Primary\" Capacity=\"1\"/><Defaults><Equipment Definition=\"Sword\"/></Defaults>");
	ASSERT_NE(equipment, nullptr);
	EXPECT_EQ(Worn(equipment, "Primary"), std::vector<std::string>({"Sword"}));
	EXPECT_EQ(equipment->Unequipped.Count, 0u) << "nothing carried";
	// Putting on the default took nothing off, so there is nothing to sell back yet.
	EXPECT_FALSE(Value("HasItemForSellback").Data.Bool);
	EXPECT_EQ(Value("ItemForSellback").Data.String, "");
	EXPECT_EQ(gEvents, std::vector<std::string>({"OnRemovedFromInventory:Sword", "OnEquipped:Sword"}))
	    << "the default joins the inventory silently";

	// A second "Primary" item from the inventory pushes the first one out.
	equipment->Unequipped.push(NString("Axe"));
	// The two lines from building the hero would otherwise stand before those of the swap.
	gEvents.clear();
	// With capacity 1 the old item has to leave first: "Sword" is taken off and joins the
	// inventory, and only then does "Axe" leave the inventory and get worn. Scripts hooked to
	// these events can rely on that order.
	equipment->Equip(NString("Axe"));
	EXPECT_EQ(gEvents, std::vector<std::string>({"OnUnequipped:Sword", "OnAddedToInventory:Sword",
	                                             "OnRemovedFromInventory:Axe", "OnEquipped:Axe"}));
	EXPECT_EQ(Worn(equipment, "Primary"), std::vector<std::string>({"Axe"}));
	EXPECT_EQ(Names(equipment->Unequipped), std::vector<std::string>({"Sword"}));
	// The record names the item last taken off, which now lies in the inventory.
	EXPECT_TRUE(Value("HasItemForSellback").Data.Bool);
	EXPECT_EQ(Value("ItemForSellback").Data.String, "Sword");
}

TEST_F(Equipment, PlacingByLocationAndCapacity)
{
	// Only "Secondary" is declared, with room for two, so that a third item overflows it and a
	// "Primary" item finds no declared place.
	EquipmentComponent* equipment = BuildHero("<Location Name=\"Secondary\" Capacity=\"2\"/>");
	ASSERT_NE(equipment, nullptr);
	// Not carried: worn all the same, only "OnRemovedFromInventory" is missing.
	equipment->Equip(NString("Dagger"));
	EXPECT_EQ(gEvents, std::vector<std::string>({"OnEquipped:Dagger"}));
	equipment->Equip(NString("Knife"));
	equipment->Equip(NString("Bow"));
	// "Dagger" and "Knife" fill both places; "Bow" then pushes out "Dagger", the first one put on,
	// and the others keep their order.
	EXPECT_EQ(Worn(equipment, "Secondary"), std::vector<std::string>({"Knife", "Bow"}))
	    << "a full location loses its oldest";
	EXPECT_EQ(Names(equipment->Unequipped), std::vector<std::string>({"Dagger"}));
	EXPECT_EQ(Value("ItemForSellback").Data.String, "Dagger");

	// An undeclared location: an empty one of capacity 0 appears, nothing is worn, nothing fires.
	gEvents.clear();
	equipment->Equip(NString("Sword"));
	EXPECT_TRUE(gEvents.empty());
	EXPECT_EQ(equipment->GetEquipmentList(NHashedString("Primary")).Capacity, 0);
	// Checks the entry itself, since a capacity of 0 alone would not tell an empty location from
	// an absent one.
	EXPECT_NE(equipment->Locations(NHashedString("Primary")), nullptr);

	// Unequipping what is not worn fires its event and changes nothing else.
	equipment->Unequip(NString("Ring"));
	// This is the single line since the list was cleared, because the refused "Sword" recorded
	// nothing.
	EXPECT_EQ(gEvents, std::vector<std::string>({"OnUnequipped:Ring"}));
	// The one item carried is still "Dagger": an item that was not worn is not put into the
	// inventory by taking it off.
	EXPECT_EQ(equipment->Unequipped.Count, 1u);

	// Re-equipping a worn slotless item takes it off and back on.
	equipment->Equip(NString("Ring"));
	// The first "Ring" is put on without having been carried; clearing here leaves just the events
	// of the second call.
	gEvents.clear();
	equipment->Equip(NString("Ring"));
	EXPECT_EQ(gEvents, std::vector<std::string>({"OnUnequipped:Ring", "OnAddedToInventory:Ring",
	                                             "OnRemovedFromInventory:Ring", "OnEquipped:Ring"}));
	EXPECT_TRUE(equipment->Slotless.contains(NString("Ring")));
	// The record stays on "Ring" although it is worn again: being taken off on the way sets it,
	// and putting it back on doesn't clear it.
	EXPECT_EQ(Value("ItemForSellback").Data.String, "Ring");
}

TEST_F(Equipment, CountsIgnoreCaseButHasItemDoesNot)
{
	EquipmentComponent* equipment = BuildHero("<Unequipped><Equipment Definition=\"ABC\"/></Unequipped>");
	ASSERT_NE(equipment, nullptr);
	// The two look-ups can disagree about one name, so a count above zero doesn't promise that
	// HasItem finds the item under the same spelling.
	EXPECT_EQ(equipment->InventoryCount(NString("abc")), 1);
	EXPECT_FALSE(equipment->HasItem(NString("abc")));
	EXPECT_TRUE(equipment->HasItem(NString("ABC")));
}

TEST_F(Equipment, TheSavedBlockReadsBackAndAddsToTheDefinition)
{
	// The hero starts with "Sword" worn as its default and one "Gem" carried. The steps below put
	// something into each remaining container: "Dagger" into "Secondary", "Ring" among the
	// slotless items and a second "Gem" into the inventory.
	EquipmentComponent* equipment =
	    BuildHero("<Location Name=\"Primary\" Capacity=\"1\"/><Location Name=\"Secondary\" Capacity=\"2\"/>"
	              "<Unequipped><Equipment Definition=\"Gem\"/></Unequipped>"
	              "<Defaults><Equipment Definition=\"Sword\"/></Defaults>");
	ASSERT_NE(equipment, nullptr);
	equipment->Equip(NString("Dagger"));
	equipment->Equip(NString("Ring"));
	equipment->AddToInventory(NString("Gem"));
	NDefFileNode saved;
	NUtilVector<NString> strings;
	equipment->CollateSerialData(saved, strings);
	EXPECT_TRUE(saved.GetChildByName(NHashedString("Defaults")).IsDummy) << "defaults are not saved";

	// The definition's "Unequipped" items come first, the saved ones after them.
	EquipmentComponent reloaded(EEnforcement_None);
	NUtilVector<NString> none;
	Defs.Add("Bare.ndd", "<Equipment><Unequipped><Equipment Definition=\"Gem\"/></Unequipped>"
	                     "<Defaults><Equipment Definition=\"Sword\"/></Defaults></Equipment>");
	// The order is the one a load needs: definition first with false, then the save with true,
	// then PostLoad. "Bare.ndd" declares no locations, so the locations and capacities found
	// afterwards can only come from the save.
	reloaded.ApplyDefinitionData(
	    NDefMgr::GetInstance()->GetDefByName(NHashedString("Bare.ndd")).GetChildByName(NHashedString("Equipment")),
	    none, false);
	reloaded.ApplyDefinitionData(saved, none, true);
	reloaded.PostLoad(NHandle(), true);
	// The worn "Sword" is already in the saved "Primary", so the default that would put it on is
	// not needed again.
	EXPECT_EQ(reloaded.Defaults.Count, 0u) << "a loaded entity drops its defaults";
	// One "Gem" comes from "Bare.ndd" and two from the save. The inventory adds up, unlike the
	// locations, where a saved block replaces the defined one.
	EXPECT_EQ(Names(reloaded.Unequipped), std::vector<std::string>({"Gem", "Gem", "Gem"}));
	EXPECT_EQ(Names(reloaded.GetEquipmentList(NHashedString("Primary")).Items), std::vector<std::string>({"Sword"}));
	EXPECT_EQ(Names(reloaded.GetEquipmentList(NHashedString("Secondary")).Items), std::vector<std::string>({"Dagger"}));
	EXPECT_EQ(reloaded.GetEquipmentList(NHashedString("Secondary")).Capacity, 2);
	EXPECT_TRUE(reloaded.Slotless.contains(NString("Ring")));

	// Empty containers still save their two blocks.
	EquipmentComponent empty(EEnforcement_None);
	NDefFileNode emptyBlock;
	empty.CollateSerialData(emptyBlock, strings);
	// No locations means no "Location" blocks, which leaves "Slotless" and "Unequipped", in this
	// order.
	ASSERT_EQ(emptyBlock.Children.Count, 2u);
	EXPECT_TRUE(emptyBlock.Children.Data[0].Name == NHashedString("Slotless"));
	EXPECT_TRUE(emptyBlock.Children.Data[1].Name == NHashedString("Unequipped"));
	EXPECT_EQ(emptyBlock.Children.Data[1].Children.Count, 0u);
}
// A "Location" block replaces the location of its name, capacity and items: a save read over the
// definition wears what was saved, never both, and saves back the same.
TEST_F(Equipment, ALocationBlockReplacesTheLocationOfItsName)
{
	// Each row gives the children of a definition's block and of a save's block, then what
	// "Primary" must hold once both are read. An empty Definition or Save stands for a block
	// without children.
	const struct
	{
		const char* Name;
		const char* Definition; // the component block's children
		const char* Save;
		int Capacity; // of "Primary" afterwards
		std::vector<std::string> Primary;
	} cases[] = {
	    {"the save's weapon replaces the definition's",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Sword\"/></Location>",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Axe\"/></Location>",
	     1,
	     {"Axe"}},
	    {"a save wearing nothing there empties it",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Sword\"/></Location>",
	     "<Location Name=\"Primary\" Capacity=\"1\"/>",
	     1,
	     {}},
	    {"the save's capacity replaces the definition's",
	     "<Location Name=\"Primary\" Capacity=\"2\"><Equipment Definition=\"Sword\"/>"
	     "<Equipment Definition=\"Dagger\"/></Location>",
	     "<Location Name=\"Primary\" Capacity=\"3\"><Equipment Definition=\"Axe\"/></Location>",
	     3,
	     {"Axe"}},
	    {"a save without the location keeps the definition's",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Sword\"/></Location>",
	     "<Location Name=\"Secondary\" Capacity=\"1\"><Equipment Definition=\"Bow\"/></Location>",
	     1,
	     {"Sword"}},
	    {"a saved block without a capacity is skipped",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Sword\"/></Location>",
	     "<Location Name=\"Primary\"><Equipment Definition=\"Axe\"/></Location>",
	     1,
	     {"Sword"}},
	    {"a location the definition lacks is taken from the save",
	     "",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Axe\"/></Location>",
	     1,
	     {"Axe"}},
	    {"the later of two blocks in one file wins",
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Sword\"/></Location>"
	     "<Location Name=\"Primary\" Capacity=\"1\"><Equipment Definition=\"Axe\"/></Location>",
	     "",
	     1,
	     {"Axe"}},
	};
	int index = 0;
	for (const auto& c : cases)
	{
		// The rows' names are sentences for the failure messages, so the definitions are numbered
		// instead, "EquipDef0.ndd" with "EquipSave0.ndd" and so on, which keeps the rows from
		// sharing any.
		const std::string definition = "EquipDef" + std::to_string(index) + ".ndd";
		const std::string save = "EquipSave" + std::to_string(index) + ".ndd";
		++index;
		Defs.Add(definition, std::string("<Equipment>") + c.Definition + "</Equipment>");
		Defs.Add(save, std::string("<Equipment>") + c.Save + "</Equipment>");
		NDefMgr* defs = NDefMgr::GetInstance();
		const NHashedString block("Equipment");
		EquipmentComponent loaded(EEnforcement_None);
		NUtilVector<NString> none;
		loaded.ApplyDefinitionData(defs->GetDefByName(NHashedString(definition.c_str())).GetChildByName(block), none,
		                           false);
		loaded.ApplyDefinitionData(defs->GetDefByName(NHashedString(save.c_str())).GetChildByName(block), none, true);
		loaded.PostLoad(NHandle(), true);
		EXPECT_EQ(loaded.GetEquipmentList(NHashedString("Primary")).Capacity, c.Capacity) << c.Name;
		EXPECT_EQ(Worn(&loaded, "Primary"), c.Primary) << c.Name;

		// Saved back and read over the definition again: the same location, not a growing one.
		NDefFileNode again;
		// Second round: in the first row the definition wears "Sword" and the block saved here
		// wears "Axe". Reading it over the definition must give "Axe" with capacity 1 again; if
		// items were appended, the list would grow with every save and load.
		loaded.CollateSerialData(again, none);
		EquipmentComponent reloaded(EEnforcement_None);
		reloaded.ApplyDefinitionData(defs->GetDefByName(NHashedString(definition.c_str())).GetChildByName(block), none,
		                             false);
		reloaded.ApplyDefinitionData(again, none, true);
		EXPECT_EQ(reloaded.GetEquipmentList(NHashedString("Primary")).Capacity, c.Capacity) << c.Name << ", saved back";
		EXPECT_EQ(Worn(&reloaded, "Primary"), c.Primary) << c.Name << ", saved back";
	}
}
} // namespace

// Every item the shipped game lets a player carry, wear or buy (the playable characters' defaults and
// starting inventories, the shops' stock, and what the content's scripts equip or add) names, in its
// own definition, an icon that the item icon atlas holds: the item list's description panel shows
// that icon.
TEST_F(Items, EveryCarriedItemOfTheShippedContentNamesAnIconOfTheAtlas)
{
	const std::filesystem::path defs = testsupport::SourcePath("content/game/defs");
	// Catches items named in the definitions' markup, but only where the attribute comes directly
	// after the tag name and the name is not empty.
	const std::regex named(R"re((?:<Equipment\s+Definition|<Item\s+Entity)="([^"]+)")re");
	// Catches items named in scripts: the verb, one word, then the item. In "equip someone Sword"
	// the group captures "Sword"; an item name has to start with a letter.
	const std::regex scripted(R"re((?:equip|addtoinv|trysecweapswap)\s+\w+\s+([A-Za-z]\w*)")re");
	// A set, because the same item is named in many places and must be checked once; a repeat
	// would collide with its own atlas cell below.
	std::set<std::string> items;
	for (const auto& entry : std::filesystem::directory_iterator(defs))
	{
		const std::string text = testsupport::ReadFile(entry.path().string());
		for (const std::regex* pattern : {&named, &scripted})
			for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
				items.insert((*it)[1].str());
	}
	// Guards the search itself: if a pattern or the folder stopped matching, the loop further down
	// would run over too few items, or none, and still pass.
	for (const char* expected : {"Sword", "Axe", "Knife", "SpinDisc", "Boomerang", "Heart"})
		EXPECT_TRUE(items.count(expected) == 1) << expected << " is carried in the shipped content";

	// The atlas is read from the engine's content but registered under its ".ndd" name, the one it
	// is fetched by below.
	Defs.Add("ItemIcon_Atlas.ndd",
	         testsupport::ReadFile(testsupport::SourcePath("content/engine/defs/ItemIcon_Atlas.xml")));
	NUtilMap<ItemIconInfo, NHashedString> atlas;
	NDialogProviderComponent::ReadItemIconAtlas(
	    NDefMgr::GetInstance()->GetDefMapRef(NHashedString("ItemIcon_Atlas.ndd")), atlas);
	// Cells already taken, as column and row numbers and not as pixels. Inserting one a second
	// time reports false, which exposes two items drawn with the same picture.
	std::set<std::pair<float, float>> cells;
	for (const std::string& item : items)
	{
		// An item's definition is the kernel's file of its name, or a file of its own name.
		std::filesystem::path file = defs / ("XK_" + item + ".xml");
		// The prefixed file is preferred; the plain name is tried when there is none, and the
		// assertion after it fails if that is missing too.
		if (!std::filesystem::exists(file))
			file = defs / (item + ".xml");
		ASSERT_TRUE(std::filesystem::exists(file)) << item << " has a definition";
		// Registered under the bare item name, because that is the name the icon look-up is given.
		Defs.Add(item, testsupport::ReadFile(file.string()));
		const NString icon = VendorComponent::GetItemIcon(NString(item.c_str()));
		// Checked before the atlas is asked, so that an item without an icon is reported as such
		// and not as an unknown key.
		ASSERT_FALSE(icon.IsEmpty()) << item << " names an icon";
		const NHashedString key(icon.getString());
		ASSERT_TRUE(atlas.exists(key)) << item << "'s icon \"" << icon.getString() << "\" is in the atlas";
		const ItemIconInfo& info = atlas[key];
		EXPECT_TRUE(cells.insert({info.X, info.Y}).second) << item << " has a cell of its own";
		// The generated atlas holds 4 columns by 3 rows of 24-pixel cells.
		EXPECT_TRUE(info.X >= 0.0f && info.X <= 3.0f && info.Y >= 0.0f && info.Y <= 2.0f) << item;
	}
}
