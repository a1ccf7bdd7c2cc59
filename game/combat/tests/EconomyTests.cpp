// Shops, healers, the inventory screen: item lists and their orders, the template rewriting, the
// vendor's definition and saved blocks, pricing, and the buy, sell, healer and inventory lists the
// dialog builders make, on cooked item definitions and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "LootDrops.h"
#include "combat/AutoCollectComponent.h"
#include "combat/LootComponent.h"
#include "combat/OstrikItemComponent.h"
#include "core/NTableSine.h"
#include "components/NRNGComponent.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

// Counts allocations (support/CountingNew.h, the program's one replacement of operator new) to show
// what one pricing call allocates.
#include "support/CountingNew.h"

using countingnew::gAllocations;
using countingnew::gCounting;

namespace
{

// The multiplication sign in UTF-8. It takes two bytes but one column, which matters wherever the
// expected blanks are counted: "Lamp", a blank, the sign and "3" make 7 columns from 8 bytes.
const std::string X = "\xC3\x97";

// The shop's template used by the list cases: literal texts, except the buy question, which names
// its string-table entry.
const char* VendorTemplate =
    "<Listing><Option/></Listing>"
    "<Description><OptDesc Text=\"%desc\" NoLoc=\"True\" Icon=\"%icon\"/></Description>"
    "<Buy><Dialog File=\"Vendors\" Section=\"Shop\" Text=\"Ask\">"
    "<Option Text=\"Yes\" NoLoc=\"True\"><Action Text=\"buy [ItemEntName] [ActItemCost]\"/></Option>"
    "</Dialog></Buy>"
    "<NoBuy><Dialog Text=\"NoBuy\" NoLoc=\"True\"/></NoBuy>"
    "<Sell><Dialog Text=\"Sell [ItemCount] %costall\" NoLoc=\"True\"><Action Text=\"sell [ItemEntName] "
    "[ActItemCost] [ItemCount]\"/></Dialog></Sell>"
    "<NoSell><Dialog Text=\"NoSell\" NoLoc=\"True\"/></NoSell>"
    "<NoSellWorthless><Dialog Text=\"NoSellWorthless\" NoLoc=\"True\"/></NoSellWorthless>"
    "<EndOfList><Option Text=\"EndOfList\" NoLoc=\"True\"/></EndOfList>"
    "<Empty><Option Text=\"Empty\" NoLoc=\"True\"/></Empty>";

// The Equip block puts a Dialog inside an Option, so that placeholders and descriptions have to
// reach below the block's top level. Unequip has a lone Action and General a lone Dialog, which
// lets a printed line tell which block was chosen.
const char* InventoryTemplate =
    "<Listing><Option/></Listing>"
    "<Description><OptDesc Text=\"%desc\" NoLoc=\"True\" Icon=\"%icon\"/></Description>"
    "<Equip><Action Text=\"equip Other [ItemEntName]\"/>"
    "<Option Text=\"deep\" NoLoc=\"True\"><Dialog Text=\"Equipped %item\" NoLoc=\"True\"/></Option></Equip>"
    "<Unequip><Action Text=\"unequip Other [ItemEntName]\"/></Unequip>"
    "<General><Dialog Text=\"%artitem\" NoLoc=\"True\"/></General>"
    "<EndOfList><Option Text=\"Back\" NoLoc=\"True\"/></EndOfList>"
    "<Empty><Option Text=\"Empty\" NoLoc=\"True\"/></Empty>";

std::string Blanks(int n)
{
	// n must not be negative: the cast would turn it into a huge length.
	return std::string(static_cast<size_t>(n), ' ');
}

NDefFileNode FromXML(const char* name, const std::string& xml)
{
	// The text may hold several elements side by side; they become the children of one node. That
	// node gets its name after the parse, since the text has no enclosing element to take one
	// from.
	NDefFileNode node;
	NDefFile::BuildFromXMLText(node, xml.c_str(), static_cast<int>(xml.size()));
	node.Name = NHashedString(name, false);
	return node;
}

std::string Key(const NDefFileNode& node, const char* key)
{
	return EconomyTest::Bytes(node.GetKeyValue(NHashedString(key, false)));
}

// ---- Item lists and their orders ----

TEST_F(EconomyTest, CarriedUnitsMergeByNameInOrderOfFirstOccurrence)
{
	NEntity* customer = NewCustomer(0);
	EquipmentComponent* equipment = customer->GetComponent<EquipmentComponent>();
	// A appears again after B, so a merge that joined only neighbours would give three entries.
	// The expected result is A with 2 at index 0 and B with 1 at index 1.
	for (const char* name : {"A", "B", "A"})
		equipment->Unequipped.push(name);
	NUtilVector<VendorInventoryItem> list;
	equipment->GatherUnequipped(list);
	ASSERT_EQ(list.Count, 2u);
	EXPECT_EQ(Bytes(list.Data[0].Name), "A");
	EXPECT_EQ(list.Data[0].Count, 2);
	EXPECT_EQ(Bytes(list.Data[1].Name), "B");
	EXPECT_EQ(list.Data[1].Count, 1);
	EXPECT_FALSE(list.Data[0].bEquipped || list.Data[0].bChanged);
}

TEST_F(EconomyTest, EquippingOrderPutsWornFirstThenPrimaryThenSecondaryThenDearerTiesKept)
{
	// The values are chosen to set the sort keys against each other. Bow at 30 is dearer than Mace
	// and Pike at 10 but comes after them, because the location is compared before the value.
	// Sling at 5 is the cheapest equippable item and still leads, because it is worn. Rock at 99
	// would lead by value alone.
	SimpleItem("Dagger", 50, "Primary", true);
	SimpleItem("Sling", 5, "Secondary", true);
	SimpleItem("Mace", 10, "Primary", true);
	SimpleItem("Pike", 10, "Primary", true);
	SimpleItem("Bow", 30, "Secondary", true);
	SimpleItem("Rock", 99);
	NEntity* customer = NewCustomer(0);
	EquipmentComponent* equipment = customer->GetComponent<EquipmentComponent>();
	equipment->Locations[NHashedString("Secondary", false)].Items.push("Sling");
	// Mace is pushed before Pike, and both are primaries worth 10. Their order in the result
	// therefore rests on ties keeping the gathered order.
	for (const char* name : {"Rock", "Mace", "Bow", "Pike", "Dagger"})
		equipment->Unequipped.push(name);
	NUtilVector<VendorInventoryItem> list;
	equipment->PublishInventoryListForEquipping(list);
	std::vector<std::string> order;
	for (uint32_t i = 0; i < list.Count; ++i)
		order.push_back(Bytes(list.Data[i].Name));
	// The worn cheap secondary first; then equippable primaries by falling value (Mace before Pike as
	// gathered), the secondary, and the unequippable item last whatever its value.
	EXPECT_EQ(order, (std::vector<std::string>{"Sling", "Dagger", "Mace", "Pike", "Bow", "Rock"}));
	ASSERT_EQ(list.Count, 6u);
	EXPECT_TRUE(list.Data[0].bEquipped);

	// Selling: carried first (in the same key order), the worn one last.
	equipment->PublishInventoryListForSelling(list);
	// The list went in still holding the six entries of the equipping order, with Sling in front.
	// Finding Dagger at index 0 thus also shows that the old entries were not left ahead of the
	// new ones.
	EXPECT_EQ(Bytes(list.Data[list.Count - 1].Name), "Sling");
	EXPECT_EQ(Bytes(list.Data[0].Name), "Dagger");
}

// ---- Template rewriting ----

TEST_F(EconomyTest, LocalizedTextsBecomeLiteralThroughTheWholeTree)
{
	NDefFileNode root = FromXML("Root", "<Dialog File=\"Vendors\" Section=\"Shop\" Text=\"Leave\">"
	                                    "<Option File=\"Vendors\" Section=\"Shop\" Text=\"Empty\"/></Dialog>"
	                                    "<Option Text=\"%item\" NoLoc=\"false\"/>");
	VendorComponent::RecAssignUnmodifiedLocStrings(root);
	const NDefFileNode& dialog = root.Children.Data[0];
	EXPECT_EQ(Key(dialog, "Text"), "Leave");
	EXPECT_EQ(Key(dialog, "NoLoc"), "True");
	EXPECT_FALSE(dialog.HasKey(NHashedString("File")) || dialog.HasKey(NHashedString("Section")));
	// The entry named Empty reads "Nothing", so this case tells a real lookup from a key left as
	// it was. Leave could not show that, as its entry and its text are the same word.
	EXPECT_EQ(Key(dialog.Children.Data[0], "Text"), "Nothing") << "the child too";

	// insert takes the replacement first and the pattern second, so this entry turns "%item" into
	// "C". The tables in the cases below are filled the same way round.
	NUtilMap<NString, NString> table;
	table.insert(NString("C"), NString("%item"));
	VendorComponent::RecModifyLocStrings(root, table);
	EXPECT_EQ(Key(root.Children.Data[1], "Text"), "%item") << "NoLoc false is not a literal";
}

TEST_F(EconomyTest, PatternsApplyInByteOrderSoNoneEatsAnother)
{
	// The first two patterns share "%costal" and part at the next letter, g against l. A match has
	// to take the whole pattern, so "%costalgn%costall%costalgn" becomes "ABA" with no letters of
	// a longer pattern left behind.
	NUtilMap<NString, NString> table;
	table.insert(NString("A"), NString("%costalgn"));
	table.insert(NString("B"), NString("%costall"));
	table.insert(NString("C"), NString("%item"));
	EXPECT_EQ(Bytes(VendorComponent::ApplyTable(NString("%item %costall"), table)), "C B");
	EXPECT_EQ(Bytes(VendorComponent::ApplyTable(NString("%costalgn%costall%costalgn"), table)), "ABA");
}

TEST_F(EconomyTest, AttributesChangeOnlyInNamedNodesAndNestedDialogsGetOneCopyEach)
{
	NDefFileNode root = FromXML("Root", "<Action Text=\"buy [ItemEntName]\"/><Expression Text=\"[ItemEntName]\"/>"
	                                    "<Dialog Text=\"[ItemEntName]\"><Dialog Text=\"inner\"/></Dialog>");
	// Two lists limit the change: the names of the nodes to touch and the keys to touch in them.
	// The Dialog holds the same placeholder under the same key but is not among the nodes, so its
	// text has to come through unchanged.
	NUtilVector<NHashedString> nodes;
	nodes.push(NHashedString("Action", false));
	nodes.push(NHashedString("Expression", false));
	NUtilVector<NHashedString> keys;
	keys.push(NHashedString("Text", false));
	NUtilMap<NString, NString> table;
	table.insert(NString("Lamp"), NString("[ItemEntName]"));
	VendorComponent::RecReplaceInAttributes(root, nodes, keys, table);
	EXPECT_EQ(Key(root.Children.Data[0], "Text"), "buy Lamp");
	EXPECT_EQ(Key(root.Children.Data[1], "Text"), "Lamp");
	EXPECT_EQ(Key(root.Children.Data[2], "Text"), "[ItemEntName]") << "a Dialog's text stays";

	// The appended node itself holds a Dialog, which is the tag that receives copies. A walk that
	// went on into the copies it had just added would find that Dialog and append to it again,
	// without end.
	NDefFileNode desc = FromXML("OptDesc", "<Dialog Text=\"would multiply\"/>");
	VendorComponent::RecAppendTag(root, NHashedString("Dialog", false), desc);
	const NDefFileNode& outer = root.Children.Data[2];
	ASSERT_EQ(outer.Children.Count, 2u) << "the inner dialog, then the copy";
	EXPECT_EQ(outer.Children.Data[1].Name, NHashedString("OptDesc"));
	ASSERT_EQ(outer.Children.Data[0].Children.Count, 1u) << "the inner dialog's one copy";
	// The path runs from the outer dialog to the inner one, to the OptDesc copy appended there,
	// and to the Dialog within that copy. No children at that point means the copy was not
	// visited.
	EXPECT_EQ(outer.Children.Data[0].Children.Data[0].Children.Data[0].Children.Count, 0u)
	    << "the appended copy's own Dialog got nothing";
}

// ---- The vendor's blocks ----

TEST_F(EconomyTest, StockMergesIgnoringCaseAndSavesOnlyChangedCounts)
{
	// Lamp and LAMP become one entry of 2 + 3 = 5 under the name met first. With NoStock skipped,
	// the indices used below are 0 for Lamp, 1 for Rope and 2 for Oil; the -1 of Rope means
	// unlimited stock.
	NEntity* entity = NewVendor("<Inventory><Item Entity=\"Lamp\" Stock=\"2\"/><Item Entity=\"LAMP\" Stock=\"3\"/>"
	                            "<Item Entity=\"Rope\" Stock=\"-1\"/><Item Entity=\"Oil\" Stock=\"1\"/>"
	                            "<Item Entity=\"NoStock\"/></Inventory>");
	VendorComponent* vendor = entity->GetComponent<VendorComponent>();
	ASSERT_EQ(vendor->Stock.Count, 3u) << "an entry without Stock is skipped";
	EXPECT_EQ(Bytes(vendor->Stock.Data[0].Name), "Lamp");
	EXPECT_EQ(vendor->Stock.Data[0].Count, 5);

	// Merging Lamp to 5 differs from either written number, yet it comes from the definition and
	// does not count as a change that needs saving.
	NDefFileNode unchanged;
	NUtilVector<NString> strings;
	vendor->CollateSerialData(unchanged, strings);
	EXPECT_EQ(unchanged.Children.Count, 0u) << "no StockDeltas while nothing changed";

	vendor->TryDecrement("Rope");
	// Loading merges names regardless of case, but selling a unit compares them exactly, so "oil"
	// finds no entry and Oil stays at 1.
	vendor->TryDecrement("oil");
	EXPECT_EQ(vendor->Stock.Data[1].Count, -1) << "unlimited is never lowered";
	EXPECT_EQ(vendor->Stock.Data[2].Count, 1) << "another case is another item";
	vendor->TryDecrement("Oil");
	// The first call took Oil from 1 to 0. This one finds it sold out and must leave it there,
	// because a count of -1 would read as unlimited stock.
	vendor->TryDecrement("Oil");
	EXPECT_EQ(vendor->Stock.Data[2].Count, 0);

	NDefFileNode saved;
	saved.Name = NHashedString("Vendor", false);
	vendor->CollateSerialData(saved, strings);
	const NDefFileNode& deltas = saved.GetChildByName(NHashedString("StockDeltas"));
	// Rope was asked for too, but its count did not move, and Lamp was not touched. That leaves
	// Oil as the single entry, written with its new count and not with the difference.
	ASSERT_EQ(deltas.Children.Count, 1u);
	EXPECT_EQ(Key(deltas.Children.Data[0], "Entity"), "Oil");
	EXPECT_EQ(Key(deltas.Children.Data[0], "Stock"), "0");

	// A fresh vendor from the same definition takes the saved count over the definition's 1.
	NEntity* reloaded = NewVendor("<Inventory><Item Entity=\"Oil\" Stock=\"1\"/></Inventory>");
	VendorComponent* again = reloaded->GetComponent<VendorComponent>();
	// The last argument is true for a saved block and false for a definition, as in NewVendor. The
	// saved 0 replaces the 1 instead of being added to it.
	again->ApplyDefinitionData(saved, strings, true);
	EXPECT_EQ(again->Stock.Data[0].Count, 0);
	// The entry counts as changed after loading, so the next save writes the 0 again. Without the
	// mark a second save and load would bring the definition's 1 back.
	EXPECT_TRUE(again->Stock.Data[0].bChanged);
}

TEST_F(EconomyTest, RatesNeedTheirKeysAndGlobalIgnoresItsSpecifier)
{
	struct Case
	{
		const char* Name;
		const char* Rate;
		float Buy, Sell;
		uint32_t Items;
	};
	// Both rates start at 1, so an expected pair of 1, 1 with no items means that the whole Rate
	// was dropped. A lone BuyRate is dropped as well, not half applied. The type is matched in any
	// case, as "GLOBAL" and "item" show. An item rate goes to its own list and leaves the vendor's
	// general rates at 1.
	const Case cases[] = {
	    {"GLOBAL without specifier", "<Rate Type=\"GLOBAL\" BuyRate=\"1.5\" SellRate=\"0.5\"/>", 1.5f, 0.5f, 0},
	    {"global with a specifier", "<Rate Type=\"Global\" Specifier=\"x\" BuyRate=\"2\" SellRate=\"3\"/>", 2, 3, 0},
	    {"Item without specifier", "<Rate Type=\"Item\" BuyRate=\"2\" SellRate=\"2\"/>", 1, 1, 0},
	    {"a lone BuyRate", "<Rate Type=\"Global\" BuyRate=\"2\"/>", 1, 1, 0},
	    {"an unknown type", "<Rate Type=\"Weird\" Specifier=\"x\" BuyRate=\"2\" SellRate=\"2\"/>", 1, 1, 0},
	    {"an item rate", "<Rate Type=\"item\" Specifier=\"Lamp\" BuyRate=\"2\" SellRate=\"2\"/>", 1, 1, 1},
	};
	for (const Case& c : cases)
	{
		NEntity* entity = NewVendor(std::string("<Traits>") + c.Rate + "</Traits>");
		const VendorTraits& traits = entity->GetComponent<VendorComponent>()->Traits;
		EXPECT_EQ(traits.BuyRate, c.Buy) << c.Name;
		EXPECT_EQ(traits.SellRate, c.Sell) << c.Name;
		EXPECT_EQ(traits.ItemRates.Count, c.Items) << c.Name;
	}
}

TEST_F(EconomyTest, AVendorRegistersItsTwoBuildersOnlyWithAProvider)
{
	NEntity* entity = NewVendor("");
	NDialogProviderComponent* provider = entity->GetComponent<NDialogProviderComponent>();
	EXPECT_EQ(provider->treeBuilders[NHashedString("VendorInventory")].Functions.Count, 1u);
	// NewVendor has already run PostLoad once. Registering again must replace or skip the earlier
	// function, since two functions under one name would stand for two builders of the same list.
	entity->GetComponent<VendorComponent>()->PostLoad(entity->GetHandle(), true);
	EXPECT_EQ(provider->treeBuilders[NHashedString("HealerRestCostOption")].Functions.Count, 1u)
	    << "a second PostLoad leaves one function";

	// The vendor part has to work on an entity without dialog: PostLoad registers nothing then and
	// does not add a provider of its own.
	NEntity* bare = NewEntity();
	VendorComponent* alone = bare->AddComponent<VendorComponent>();
	alone->PostLoad(bare->GetHandle(), false);
	EXPECT_EQ(bare->GetComponent<NDialogProviderComponent>(), nullptr);
}

// ---- Pricing ----

TEST_F(EconomyTest, PricesCombineTheFactorsAndRoundHalfUp)
{
	// The bases are picked for the edges of the rounding: 0.2 rounds to 0, -4 is below it, and 3e9
	// is above the largest 32-bit int. Ten names its class twice in different case, to be counted
	// as one class.
	Item("Ten", "<Salable Salable=\"true\" BaseValue=\"10\"><Class Name=\"Tools\"/><Class Name=\"tools\"/></Salable>");
	Item("Fifth", "<Salable Salable=\"true\" BaseValue=\"0.2\"/>");
	Item("Zero", "<Salable Salable=\"true\" BaseValue=\"0\"/>");
	Item("Minus", "<Salable Salable=\"true\" BaseValue=\"-4\"/>");
	Item("Huge", "<Salable Salable=\"true\" BaseValue=\"3e9\"/>");
	NEntity* customer = NewCustomer(0);
	// A Dynamic rate names a value in the customer's data and is raised to that power. With Fame
	// at 2, a buy rate of 0.9 gives 0.81, and with Half at 0.5 the power is a square root.
	SetFloat(customer, "Fame", 2.0f);
	SetFloat(customer, "Half", 0.5f);
	struct Case
	{
		const char* Name;
		const char* Traits;
		const char* Item;
		VendorAction Action;
		int Price;
	};
	// Action 1 is buying and 2 is selling. The dynamic buy is 10 * 0.81 = 8.1, so 8. The dynamic
	// sell would be 10 * 1.21 = 12.1, so 12, but a shop may not pay more than it charges, which
	// caps it at 8. Buying at 0.85 gives 8.5, which rounds up to 9.
	const Case cases[] = {
	    {"global buy", "<Rate Type=\"Global\" BuyRate=\"1.5\" SellRate=\"0.5\"/>", "Ten", 1, 15},
	    {"global sell", "<Rate Type=\"Global\" BuyRate=\"1.5\" SellRate=\"0.5\"/>", "Ten", 2, 5},
	    {"dynamic buy", "<Rate Type=\"Dynamic\" Specifier=\"Fame\" BuyRate=\"0.9\" SellRate=\"1.1\"/>", "Ten", 1, 8},
	    {"dynamic sell capped by buy", "<Rate Type=\"Dynamic\" Specifier=\"Fame\" BuyRate=\"0.9\" SellRate=\"1.1\"/>",
	     "Ten", 2, 8},
	    {"absent dynamic value", "<Rate Type=\"Dynamic\" Specifier=\"Nope\" BuyRate=\"9\" SellRate=\"9\"/>", "Ten", 1,
	     10},
	    {"half rounds up", "<Rate Type=\"Global\" BuyRate=\"0.85\" SellRate=\"1\"/>", "Ten", 1, 9},
	    {"a class named twice counts once", "<Rate Type=\"Class\" Specifier=\"TOOLS\" BuyRate=\"2\" SellRate=\"1\"/>",
	     "Ten", 1, 20},
	    {"an item rate", "<Rate Type=\"Item\" Specifier=\"Ten\" BuyRate=\"3\" SellRate=\"1\"/>", "Ten", 1, 30},
	    {"tiny base costs 1", "", "Fifth", 1, 1},
	    {"zero base", "", "Zero", 1, 0},
	    {"negative base sells for 0", "", "Minus", 2, 0},
	    {"no definition", "", "Unknown", 1, 0},
	    {"action 0 rounds the base", "<Rate Type=\"Global\" BuyRate=\"7\" SellRate=\"7\"/>", "Ten", 0, 10},
	    {"beyond 32 bits holds at the edge", "", "Huge", 1, 2147483647},
	    {"a negative rate's fractional power counts as 0",
	     "<Rate Type=\"Dynamic\" Specifier=\"Half\" BuyRate=\"-4\" "
	     "SellRate=\"1\"/>",
	     "Ten", 1, 1},
	};
	for (const Case& c : cases)
	{
		NEntity* entity = NewVendor(std::string("<Traits>") + c.Traits + "</Traits>");
		VendorComponent* vendor = entity->GetComponent<VendorComponent>();
		// The square root of the rate -4 is not a number and counts as a factor of 0. The product
		// is then 0, and the price ends at 1, the least that an item with a positive base costs.
		// Zero and Minus have no positive base and may come out at 0.
		EXPECT_EQ(vendor->CalculateItemCost(c.Item, c.Action, vendor->Traits, customer->GetHandle()), c.Price)
		    << c.Name;
	}
}

TEST_F(EconomyTest, HealingIsTheVendorsRateTimesTheFactors)
{
	NEntity* customer = NewCustomer(0);
	struct Case
	{
		const char* Name;
		float Rate;
		const char* Traits;
		int Price;
	};
	// The buy rate applies to healing as it does to goods: 5 * 2 = 10. A rate of 0.1 would round
	// to 0 but costs 1, while a rate of exactly 0 stays free.
	const Case cases[] = {
	    {"rate 5 at (2, 1)", 5.0f, "<Rate Type=\"Global\" BuyRate=\"2\" SellRate=\"1\"/>", 10},
	    {"rate 0", 0.0f, "<Rate Type=\"Global\" BuyRate=\"2\" SellRate=\"1\"/>", 0},
	    {"rate 0.1 costs 1", 0.1f, "", 1},
	};
	for (const Case& c : cases)
	{
		NEntity* entity = NewVendor(std::string("<Traits>") + c.Traits + "</Traits>");
		// HealRate belongs to the healer's own data, unlike the dynamic values, which are read
		// from the customer.
		SetFloat(entity, "HealRate", c.Rate);
		VendorComponent* vendor = entity->GetComponent<VendorComponent>();
		EXPECT_EQ(vendor->CalculateHealingCost(1, vendor->Traits, customer->GetHandle()), c.Price) << c.Name;
	}
	// The entity does have a data component, which NewEntity adds. What it lacks is the HealRate
	// value, and healing then costs 0.
	NEntity* noData = NewEntity();
	VendorComponent* bare = noData->AddComponent<VendorComponent>();
	EXPECT_EQ(bare->CalculateHealingCost(1, bare->Traits, customer->GetHandle()), 0) << "no HealRate";
}

TEST_F(EconomyTest, PricingAllocatesNothingAfterItsFirstCall)
{
	// Three classes on the item, together with a class, an item and a dynamic rate on the vendor,
	// put work into each kind of factor, so that the storage for them is really used.
	Item("Tool", "<Salable Salable=\"true\" BaseValue=\"10\"><Class Name=\"A\"/><Class Name=\"B\"/>"
	             "<Class Name=\"C\"/></Salable>");
	NEntity* customer = NewCustomer(0);
	SetFloat(customer, "Fame", 2.0f);
	NEntity* entity =
	    NewVendor("<Traits><Rate Type=\"Class\" Specifier=\"A\" BuyRate=\"2\" SellRate=\"1\"/>"
	              "<Rate Type=\"Item\" Specifier=\"Tool\" BuyRate=\"2\" SellRate=\"1\"/>"
	              "<Rate Type=\"Dynamic\" Specifier=\"Fame\" BuyRate=\"0.9\" SellRate=\"1.1\"/></Traits>");
	SetFloat(entity, "HealRate", 5.0f);
	VendorComponent* vendor = entity->GetComponent<VendorComponent>();
	// The name is built once out here, so that making an NString from a literal on each call is
	// not counted against the pricing.
	const NString item("Tool");
	const NHandle who = customer->GetHandle();
	const auto price = [&]
	{
		return vendor->CalculateItemCost(item, 1, vendor->Traits, who) +
		       vendor->CalculateItemCost(item, 2, vendor->Traits, who) +
		       vendor->CalculateHealingCost(1, vendor->Traits, who);
	};
	// The first round may allocate while the factor lists grow to the size they need. It runs
	// before counting starts, and its sum is kept to show that reusing the storage does not change
	// the prices.
	const int first = price();
	gAllocations = 0;
	gCounting = true;
	const int second = price();
	// Counting stops before the checks, because gtest may allocate while it compares and reports.
	gCounting = false;
	EXPECT_EQ(second, first);
	EXPECT_EQ(gAllocations.load(), 0) << "the factor lists keep their storage";
}

// ---- Shop lines ----

TEST_F(EconomyTest, BuyLinesAlignThePriceAtColumn24)
{
	Defs.Add("Vendor.ndd", VendorTemplate);
	// Lamp and Lantern both cost 7, so their order comes from the stock. Jewel costs far more than
	// the customer's 100 coins but still gets a line: the price decides which outcome hangs below
	// the option, not whether the option is shown.
	SimpleItem("Lamp", 7);
	SimpleItem("Lantern of the Deep Sea", 7);
	SimpleItem("Jewel", 12345);
	NEntity* customer = NewCustomer(100);
	NEntity* vendor = NewVendor("<Inventory><Item Entity=\"Lamp\" Stock=\"3\"/>"
	                            "<Item Entity=\"Lantern of the Deep Sea\" Stock=\"-1\"/>"
	                            "<Item Entity=\"Jewel\" Stock=\"1\"/></Inventory>");
	// The list name is given in capitals here and in small letters further down. Both have to
	// reach the same list.
	const std::vector<std::string> lines = VendorLines(vendor, customer, "BUY");
	// With true the price is padded to four digits, so 7 takes one image and four digits, 5
	// columns in all. With false it is written without padding, as the question's text uses it.
	const std::string coin = Bytes(VendorComponent::CoinText(7, true));
	// Buying order: equal priorities, none equippable: the cheaper first, ties as stocked.
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[0], "Option Lamp " + X + "3" + Blanks(12) + coin) << "7 + 12 blanks + 1 image + 4 digits";
	// The name is 23 columns long and the price takes 5, which is already past 24. There is no
	// room left to fill, so the price follows the name directly.
	EXPECT_EQ(lines[1], "Option Lantern of the Deep Sea" + coin) << "a long name: no blanks, no count";
	// "Jewel", a blank, the sign and "1" make 8 columns. The price has outgrown its four digits
	// and takes 1 + 5 = 6, which leaves 10 blanks.
	EXPECT_EQ(lines[2], "Option Jewel " + X + "1" + Blanks(24 - 8 - 6) + Bytes(VendorComponent::CoinText(12345, true)));
	EXPECT_EQ(lines[3], "Option EndOfList");
	// The length is measured in columns, with the image and the multiplication sign as one each:
	// 19 for the padded name and 5 for the price. Byte counts would not add up to 24.
	EXPECT_EQ(NString(("Lamp " + X + "3" + Blanks(12)).c_str()).CalcPercLen(-1) +
	              VendorComponent::CoinText(7, true).CalcPercLen(-1),
	          24);

	// The whole first line: the description first, then the outcome with its filled question and action.
	const std::vector<std::string> full = VendorList(vendor, customer, "buy");
	// The question comes from the Vendors table, "Buy %artitem for %costcmpt?", with the article
	// from the item's title. The action gets the bare number 7, since it is run as a command and
	// not shown.
	EXPECT_EQ(full[0], "Option Lamp " + X + "3" + Blanks(12) + coin + " | desc Lamp desc {Dialog Buy the Lamp for " +
	                       Bytes(VendorComponent::CoinText(7, false)) + "? {Option Yes {Action buy Lamp 7}}}");
}

TEST_F(EconomyTest, BuyLinesOfferWhatIsInStockAndAffordableOrNot)
{
	Defs.Add("Vendor.ndd", VendorTemplate);
	SimpleItem("Lamp", 7);
	// Secret is salable and cheap, but its own CanBuy rule asks for more than 1000 coins. The case
	// below gives the customer 100, so the rule alone is what hides it.
	Item("Secret", "<Salable Salable=\"true\" BaseValue=\"1\"><Rules><CanBuy><Condition><Expression "
	               "Text=\"Coins &gt; 1000\"/></Condition></CanBuy></Rules></Salable>");
	SimpleItem("Junk", 3, "", false, false);
	struct Case
	{
		const char* Name;
		const char* Stock;
		int Coins;
		std::vector<std::string> Outcomes;
	};
	// The first two cases stand on either side of the price: 7 coins are enough for 7, and 6 are
	// not. In the last three no item gets a line, and the list then holds the Empty option alone,
	// without EndOfList.
	const Case cases[] = {
	    {"coins equal to the price buy", "<Item Entity=\"Lamp\" Stock=\"1\"/>", 7, {"Dialog Buy", "EndOfList"}},
	    {"one coin less does not", "<Item Entity=\"Lamp\" Stock=\"1\"/>", 6, {"Dialog NoBuy", "EndOfList"}},
	    {"sold out", "<Item Entity=\"Lamp\" Stock=\"0\"/>", 100, {"Empty"}},
	    {"a failing CanBuy hides it", "<Item Entity=\"Secret\" Stock=\"1\"/>", 100, {"Empty"}},
	    {"not salable", "<Item Entity=\"Junk\" Stock=\"1\"/>", 100, {"Empty"}},
	};
	for (const Case& c : cases)
	{
		NEntity* customer = NewCustomer(c.Coins);
		NEntity* vendor = NewVendor(std::string("<Inventory>") + c.Stock + "</Inventory>");
		std::vector<std::string> outcomes;
		for (const std::string& line : VendorList(vendor, customer, "buy"))
		{
			// A line with a dialog is cut down to the dialog's first word: "{Dialog Buy the Lamp
			// for" gives "Dialog Buy", and "{Dialog NoBuy}" ends at the brace. The search starts 8
			// characters on, behind "{Dialog ", so that the blank inside the mark is not taken for
			// the end. Other lines lose their first word, leaving "EndOfList" or "Empty".
			const size_t brace = line.find("{Dialog ");
			outcomes.push_back(brace == std::string::npos
			                       ? line.substr(line.find(' ') + 1)
			                       : line.substr(brace + 1, line.find_first_of(" }", brace + 8) - brace - 1));
		}
		EXPECT_EQ(outcomes, c.Outcomes) << c.Name;
	}
	NEntity* customer = NewCustomer(100);
	EXPECT_EQ(VendorLines(NewVendor("<Inventory><Item Entity=\"Lamp\" Stock=\"1\"/></Inventory>"), customer, "trade"),
	          (std::vector<std::string>{"Option Empty"}))
	    << "an unknown list";
}

TEST_F(EconomyTest, SellLinesMarkWornItemsAndWorthlessOnes)
{
	Defs.Add("Vendor.ndd", VendorTemplate);
	// At the sell rate of 0.5, Sword at 12 brings 6 and Ring at 10 brings 5. Pebble has a base of
	// 0, so its price is 0 and it counts as worthless.
	SimpleItem("Sword", 12, "Primary", true);
	SimpleItem("Pebble", 0);
	SimpleItem("Ring", 10);
	NEntity* customer = NewCustomer(0);
	EquipmentComponent* equipment = customer->GetComponent<EquipmentComponent>();
	equipment->Locations[NHashedString("Primary", false)].Capacity = 1;
	equipment->Locations[NHashedString("Primary", false)].Items.push("Sword");
	for (const char* name : {"Pebble", "Ring", "Ring"})
		equipment->Unequipped.push(name);
	NEntity* vendor = NewVendor("<Traits><Rate Type=\"Global\" BuyRate=\"1\" SellRate=\"0.5\"/></Traits>");
	const std::vector<std::string> lines = VendorList(vendor, customer, "sell");
	ASSERT_EQ(lines.size(), 4u);
	// The expected text goes through the same markup step as the real one, because the image ends
	// up as a code in the text and not as the written tag.
	const std::string equipped = Bytes(NString::ResolveMarkup(NString("Sword <img>hud:equipped<img>")));
	// Carried first, by falling value; the worn sword last, with its image, no count and "NoSell".
	EXPECT_EQ(lines[0].substr(0, lines[0].find(" | ")),
	          "Option Ring " + X + "2" + Blanks(12) + Bytes(VendorComponent::CoinText(5, true)));
	// %costall is the price of the whole stack, 2 * 5 = 10, while the action gets the unit price 5
	// and the count 2. The [ItemCount] in the dialog stays as written, because bracketed names are
	// filled in actions and not in a dialog's text.
	EXPECT_NE(lines[0].find("{Dialog Sell [ItemCount] " + Bytes(VendorComponent::CoinText(10, false)) +
	                        " {Action sell Ring 5 2}"),
	          std::string::npos)
	    << lines[0];
	EXPECT_NE(lines[1].find("{Dialog NoSellWorthless"), std::string::npos) << lines[1];
	EXPECT_EQ(lines[1].substr(0, lines[1].find(" | ")),
	          "Option Pebble " + X + "1" + Blanks(10) + Bytes(VendorComponent::CoinText(0, true)));
	// "Sword", a blank and the image make 7 columns and the padded price takes 5, so 12 blanks
	// remain. The image stands where a carried item has its count.
	EXPECT_EQ(lines[2].substr(0, lines[2].find(" | ")),
	          "Option " + equipped + Blanks(24 - 7 - 5) + Bytes(VendorComponent::CoinText(6, true)));
	EXPECT_NE(lines[2].find("{Dialog NoSell"), std::string::npos) << lines[2];
}

TEST_F(EconomyTest, WithoutACustomersEquipmentTheSellListIsEmpty)
{
	Defs.Add("Vendor.ndd", VendorTemplate);
	// NewEntity gives the customer a data component but no equipment, so there is nothing to
	// gather and the list falls back to its Empty block.
	NEntity* noEquipment = NewEntity();
	NEntity* vendor = NewVendor("");
	EXPECT_EQ(VendorLines(vendor, noEquipment, "sell"), (std::vector<std::string>{"Option Empty"}));
}

TEST_F(EconomyTest, AHealerAtRateZeroShowsFourZeros)
{
	Defs.Add("Healer.ndd", "<Healing><Option Text=\"Rest\" NoLoc=\"True\"><Action Text=\"dec Other Coins "
	                       "[ActHealCost]\"/><Dialog Text=\"%costcmpt\" NoLoc=\"True\"/></Option></Healing>");
	NEntity* customer = NewCustomer(0);
	for (const float rate : {0.0f, 5.0f})
	{
		// A healer is a VendorComponent too, so NewVendor serves for both. It needs HealRate in
		// its data and the Healer template, but no inventory.
		NEntity* healer = NewVendor("<Traits><Rate Type=\"Global\" BuyRate=\"2\" SellRate=\"1\"/></Traits>");
		SetFloat(healer, "HealRate", rate);
		BaseNode parent;
		std::unique_ptr<BaseNode> built(VendorComponent::OutputDialogTree_Healer(
		    healer->GetComponent<NDialogProviderComponent>(), customer->GetHandle(), NDefFileNode(), &parent));
		// The one price appears in three forms: padded in the option, which is 4 + 15 + 5 = 24
		// columns, bare in the action, and unpadded in the dialog. At rate 0 the padded form still
		// fills its four digits, so the column holds.
		const int price = rate > 0.0f ? 10 : 0;
		EXPECT_EQ(Print(built.get()),
		          (std::vector<std::string>{"Option Rest" + Blanks(15) + Bytes(VendorComponent::CoinText(price, true)) +
		                                    " {Action dec Other Coins " + std::to_string(price) + ", Dialog " +
		                                    Bytes(VendorComponent::CoinText(price, false)) + "}"}))
		    << rate;
	}
}

// ---- The inventory screen ----

TEST_F(EconomyTest, TheInventoryListsWornThenCarriedWithTheirBlocks)
{
	Defs.Add("InventoryList.ndd", InventoryTemplate);
	SimpleItem("Axe", 20, "Primary", true);
	SimpleItem("Bow", 30, "Secondary", true);
	SimpleItem("Cup", 1);
	SimpleItem("Dust", 1, "", false, false);
	NEntity* customer = NewCustomer(0);
	EquipmentComponent* equipment = customer->GetComponent<EquipmentComponent>();
	equipment->Locations[NHashedString("Primary", false)].Items.push("Axe");
	equipment->Locations[NHashedString("Secondary", false)].Items.push("Bow");
	// Bow is worn once and carried twice. The two must stay separate lines, since one offers to
	// unequip and the other to equip, and the worn unit must not add to the carried count of 2.
	for (const char* name : {"Cup", "Dust", "Bow", "Bow"})
		equipment->Unequipped.push(name);
	// The provider sits on an entity of its own, apart from the customer, so the builder has to
	// take the equipment from the handle it is given and not from the provider's owner.
	NEntity* screen = NewEntity();
	NDialogProviderComponent* provider = screen->AddComponent<NDialogProviderComponent>();
	BaseNode parent;
	std::unique_ptr<BaseNode> built(
	    EquipmentComponent::OutputDialogTree(provider, customer->GetHandle(), NDefFileNode(), &parent));
	const std::vector<std::string> lines = Print(built.get());
	const auto worn = [](const char* name)
	{ return Bytes(NString::ResolveMarkup(NString((std::string(name) + " <img>hud:equipped<img>").c_str()))); };
	ASSERT_EQ(lines.size(), 5u);
	// A worn item shows the image and no count. Axe comes before Bow although it is cheaper,
	// because a primary ranks ahead of a secondary among worn items as well.
	EXPECT_EQ(lines[0], "Option " + worn("Axe") + " | desc Axe desc {Action unequip Other Axe}");
	EXPECT_EQ(lines[1], "Option " + worn("Bow") + " | desc Bow desc {Action unequip Other Bow}");
	EXPECT_EQ(lines[2], "Option Bow " + X +
	                        "2 | desc Bow desc {Action equip Other Bow, Option deep {Dialog Equipped "
	                        "Bow}}")
	    << "the nested dialog gets the description last (not printed)";
	// Cup has no location and is not equippable, so it gets the General block. %artitem puts the
	// article from the string table before the name.
	EXPECT_EQ(lines[3], "Option Cup " + X + "1 | desc Cup desc {Dialog the Cup}")
	    << "General, and unsalable Dust left out";
	EXPECT_EQ(lines[4], "Option Back");
}

TEST_F(EconomyTest, AnInventoryOfNothingSalableOrNoEquipmentIsEmpty)
{
	Defs.Add("InventoryList.ndd", InventoryTemplate);
	SimpleItem("Dust", 1, "", false, false);
	NEntity* screen = NewEntity();
	NDialogProviderComponent* provider = screen->AddComponent<NDialogProviderComponent>();
	NEntity* customer = NewCustomer(0);
	NEntity* nobody = NewEntity();
	BaseNode parent;
	std::unique_ptr<BaseNode> empty(
	    EquipmentComponent::OutputDialogTree(provider, customer->GetHandle(), NDefFileNode(), &parent));
	EXPECT_EQ(Print(empty.get()), (std::vector<std::string>{"Option Empty"}));
	// The three trees reach the Empty block in different ways: a customer carrying nothing, one
	// whose single item is not salable, and an entity without equipment at all.
	customer->GetComponent<EquipmentComponent>()->Unequipped.push("Dust");
	std::unique_ptr<BaseNode> dust(
	    EquipmentComponent::OutputDialogTree(provider, customer->GetHandle(), NDefFileNode(), &parent));
	EXPECT_EQ(Print(dust.get()), (std::vector<std::string>{"Option Empty"}));
	std::unique_ptr<BaseNode> none(
	    EquipmentComponent::OutputDialogTree(provider, nobody->GetHandle(), NDefFileNode(), &parent));
	EXPECT_EQ(Print(none.get()), (std::vector<std::string>{"Option Empty"}));
}

TEST_F(EconomyTest, ATemplateWithoutADescriptionChildAddsNone)
{
	// The template has a Description block with nothing in it and no EndOfList block. The result
	// must be the item's line alone, with no "| desc" part and no closing option.
	Defs.Add("InventoryList.ndd", "<Listing><Option/></Listing><Description/><General><Dialog Text=\"x\" "
	                              "NoLoc=\"True\"/></General>");
	SimpleItem("Cup", 1);
	NEntity* customer = NewCustomer(0);
	customer->GetComponent<EquipmentComponent>()->Unequipped.push("Cup");
	NEntity* screen = NewEntity();
	BaseNode parent;
	std::unique_ptr<BaseNode> built(EquipmentComponent::OutputDialogTree(
	    screen->AddComponent<NDialogProviderComponent>(), customer->GetHandle(), NDefFileNode(), &parent));
	EXPECT_EQ(Print(built.get()), (std::vector<std::string>{"Option Cup " + X + "1 {Dialog x}"}));
}

} // namespace

// ---- Trades through the script verbs ----

namespace
{
// The first action text of a printed line ("Action <text>}" or "Action <text>,").
std::string FirstAction(const std::string& line)
{
	// The text starts 7 characters on, behind "Action ", and ends at the first brace or comma, so
	// "{Action buy Lamp 7}}}" gives "buy Lamp 7". An action text that holds a comma itself would
	// be cut short.
	const size_t at = line.find("Action ");
	if (at == std::string::npos)
		return "";
	return line.substr(at + 7, line.find_first_of("},", at) - at - 7);
}
} // namespace

TEST_F(EconomyTest, BuyingTheLastUnitTakesTheCoinsAndSellsOutAcrossASave)
{
	Defs.Add("Vendor.ndd", VendorTemplate);
	SimpleItem("Boomerang", 15, "Secondary", true);
	NEntity* customer = NewCustomer(20);
	// One free place in the location the item belongs to. The count checked below is 1 wherever
	// the bought unit ends up.
	customer->GetComponent<EquipmentComponent>()->Locations[NHashedString("Secondary", false)].Capacity = 1;
	NEntity* vendorEntity = NewVendor("<Inventory><Item Entity=\"Boomerang\" Stock=\"1\"/></Inventory>");
	const std::vector<std::string> lines = VendorList(vendorEntity, customer, "buy");
	ASSERT_EQ(lines.size(), 2u);
	// The command is taken from the printed list and not written by hand, so the trade runs
	// exactly what the menu would send, price included.
	const std::string buy = FirstAction(lines[0]);
	ASSERT_EQ(buy, "buy Boomerang 15");
	// The vendor's handle comes first and the customer's second. The verb takes coins from the
	// second and stock from the first: 20 - 15 leaves 5 coins, and the stock goes from 1 to 0.
	NLogicCore::Action(NString(buy.c_str()), vendorEntity->GetHandle(), customer->GetHandle());

	EXPECT_EQ(GetInt(customer, "Coins"), 5);
	EXPECT_EQ(customer->GetComponent<EquipmentComponent>()->InventoryCount("Boomerang"), 1);
	VendorComponent* vendor = vendorEntity->GetComponent<VendorComponent>();
	EXPECT_EQ(vendor->Stock.Data[0].Count, 0);
	NDefFileNode saved;
	NUtilVector<NString> strings;
	vendor->CollateSerialData(saved, strings);
	EXPECT_EQ(Key(saved.GetChildByName(NHashedString("StockDeltas")).Children.Data[0], "Stock"), "0");
	// The list is built afresh from the vendor's current stock. With its one item at 0 there is no
	// line left to offer.
	EXPECT_EQ(VendorLines(vendorEntity, customer, "buy"), (std::vector<std::string>{"Option Empty"}));
}

// ---- Loot ----

namespace
{
using loottest::Dropped;

// Builds loot owners from cooked definitions and reads what they dropped out of Host.Added. Drops
// gather there until ClearDynamicEntities is called, so a test that compares two runs has to clear
// between them. Entities from Build are kept in Built and destroyed by TearDown, because the base
// fixture's Entities does not own them.
class LootTest : public EconomyTest
{
protected:
	void SetUp() override
	{
		EconomyTest::SetUp();
		// The four pickups share one definition text. A drop is therefore told from another by its
		// file name, and differences in place or speed cannot come from the item.
		for (const char* name : {"Coin.ndd", "Gem.ndd", "Ring.ndd", "Big Heart (Ostrik).ndd"})
			Defs.Add(name, loottest::CoinText);
	}
	// An entity with a spatial component at (100, 50), a stream "loot" seeded 0x1234 and the loot
	// block given (the Loot element's content and keys).
	NEntity* Dropper(const std::string& lootKeys, const std::string& lootBody, const char* facing = "right")
	{
		// The counter gives each dropper its own file, so two droppers in one test can carry
		// different loot blocks without one definition standing in for the other.
		const std::string name = "Dropper" + std::to_string(++Droppers) + ".ndd";
		Defs.Add(name, std::string("<Spatial><Position><Vector X=\"100\" Y=\"50\"/></Position></Spatial>"
		                           "<Facing Facing=\"") +
		                   facing + "\"/><RNG><Rand Name=\"loot\" Seed=\"1234\"/></RNG><Loot RNG=\"loot\" " + lootKeys +
		                   ">" + lootBody + "</Loot>");
		NEntity* entity = Build(name);
		EXPECT_NE(entity, nullptr) << name;
		Built.push_back(entity);
		return entity;
	}
	void TearDown() override
	{
		// The player is one of the base fixture's entities and is freed in EconomyTest::TearDown,
		// so the host must let go of the pointer first.
		Host.Player = nullptr;
		for (NEntity* entity : Built)
			NEntityFactory::DestroyEntity(entity);
		Built.clear();
		EconomyTest::TearDown();
	}
	std::vector<Dropped> Drops() const { return loottest::DropsOf(Host.Added); }
	static LootComponent* LootOf(NEntity* entity) { return entity->GetComponent<LootComponent>(); }

	std::vector<NEntity*> Built;
	int Droppers = 0;
};

TEST_F(LootTest, BlocksScaleTheirOwnWeightsAppendByNameAndKillOpsRemoveTables)
{
	NEntity* entity = NewEntity();
	LootComponent* loot = entity->AddComponent<LootComponent>();
	const NUtilVector<NString> none;
	// A WeightCap scales the weights of its own block to sum to the cap. 1 and 3 sum to 4, the
	// factor is 10 / 4 = 2.5, and the results are 2.5 and 7.5. The second block named T has no
	// cap, so its 4 is added as it stands.
	loot->ApplyDefinitionData(FromXML("Loot", "<Opportunity Name=\"T\" WeightCap=\"10\"><Roll Drop=\"A\" Weight=\"1\"/>"
	                                          "<Roll Drop=\"B\" Weight=\"3\"/></Opportunity>"
	                                          "<Opportunity Name=\"T\"><Roll Drop=\"C\" Weight=\"4\"/></Opportunity>"
	                                          "<Opportunity Name=\"Gone\"><Roll Drop=\"A\" Weight=\"1\"/></Opportunity>"
	                                          "<Opportunity Name=\"Idle\" Rolls=\"0\"/>"
	                                          "<KillOp Name=\"Gone\"/><KillOp Name=\"Missing\"/>"),
	                          none, false);
	const LootOpportunity* table = loot->Opportunities(NHashedString("T"));
	ASSERT_NE(table, nullptr);
	ASSERT_EQ(table->Entries.Count, 3u);
	EXPECT_FLOAT_EQ(table->Entries.Data[0].Weight, 2.5f);
	EXPECT_FLOAT_EQ(table->Entries.Data[1].Weight, 7.5f);
	EXPECT_FLOAT_EQ(table->Entries.Data[2].Weight, 4.0f) << "a second block appends unscaled";
	EXPECT_EQ(table->Rolls, 1);
	EXPECT_FALSE(loot->Opportunities.exists(NHashedString("Gone"))) << "removed in the same block";
	EXPECT_EQ(loot->Opportunities(NHashedString("Idle"))->Rolls, 0);
	// T and Idle remain. A table with no rolls and no entries is still a table, so it counts here.
	EXPECT_EQ(loot->Opportunities.Count, 2u) << "a KillOp of no table changes nothing";
	// A later block (an instance over its template) removes a table too.
	loot->ApplyDefinitionData(FromXML("Loot", "<KillOp Name=\"T\"/>"), none, false);
	EXPECT_FALSE(loot->Opportunities.exists(NHashedString("T")));
}

TEST_F(LootTest, ASeedRepeatsItemsPlacesAndVelocitiesInItsDrawOrder)
{
	const std::string keys = "Radius=\"8\" VelX=\"30\" VelY=\"-200\" VelXRange=\"40\" VelYRange=\"20\"";
	const std::string body = "<Opportunity Rolls=\"3\"><Roll Drop=\"Coin\" Weight=\"1\"/><Roll Drop=\"Gem\" "
	                         "Weight=\"1\"/><Roll Drop=\"Ring\" Weight=\"0\"/></Opportunity>";
	LootOf(Dropper(keys, body))->DropLoot(nullptr, nullptr);
	const std::vector<Dropped> first = Drops();
	ClearDynamicEntities();
	// A new dropper is needed for the second run. The first one's stream has moved on with its
	// draws, while a fresh one starts from the seed again.
	LootOf(Dropper(keys, body))->DropLoot(nullptr, nullptr);
	EXPECT_EQ(Drops(), first) << "the same seed drops the same";
	ASSERT_EQ(first.size(), 3u);

	// The same stream drawn by hand: pick, angle, radius, velocity x, velocity y per roll.
	NEntity* mirror = NewEntity();
	NRNGComponent* rng = mirror->AddComponent<NRNGComponent>();
	// The mirror has the same stream name and seed but no loot, so its draws can be taken one by
	// one. They have to match in kind as well as in order, which is why different GetFloat
	// variants are used below.
	rng->ApplyDefinitionData(FromXML("RNG", "<Rand Name=\"loot\" Seed=\"1234\"/>"), NUtilVector<NString>(), false);
	rng->PostLoad(mirror->GetHandle(), false);
	const NHashedString stream("loot");
	for (const Dropped& drop : first)
	{
		// The weights 1, 1 and 0 sum to 2, so the draw is stretched to that range. Below 1 it
		// falls to Coin and from there on to Gem; Ring adds no width and has no part of the range.
		const float pick = rng->GetFloat_1Exc(stream) * 2.0f;
		EXPECT_EQ(drop.File, pick < 1.0f ? "Coin.ndd" : "Gem.ndd") << "weight 0 is never picked";
		const float theta = 6.2831855f * rng->GetFloat_1Exc(stream);
		const float r = 8.0f * rng->GetFloat_0Exc(stream);
		// The sine table serves for the cosine too, by adding a quarter turn, 1.5707964, to the
		// angle. Using the same table keeps the expected place as coarse as the real one.
		EXPECT_FLOAT_EQ(drop.X, 100.0f + r * TableSine256(theta + 1.5707964f));
		EXPECT_FLOAT_EQ(drop.Y, 50.0f + r * TableSine256(theta));
		// The range is spread evenly around the base speed: a draw of 0 gives 30 - 20 = 10 and a
		// draw of 1 gives 50. For y the same sum runs from -210 to -190.
		EXPECT_FLOAT_EQ(drop.VX, 30.0f + 40.0f * (rng->GetFloat_1Inc(stream) - 0.5f));
		EXPECT_FLOAT_EQ(drop.VY, -200.0f + 20.0f * (rng->GetFloat_1Inc(stream) - 0.5f));
	}
}

TEST_F(LootTest, AScatterIntoAWallStopsAtTheWall)
{
	const std::string body = "<Opportunity><Roll Drop=\"Coin\" Weight=\"1\"/></Opportunity>";
	LootOf(Dropper("Radius=\"50\"", body))->DropLoot(nullptr, nullptr);
	// The first drop has no floor and shows where this seed sends the coin. Larger y is lower, so
	// a value past 62 means the path crosses the whole floor that is added next, from its top at
	// 58 to its bottom at 62.
	const float open = Drops()[0].Y;
	ASSERT_GT(open, 62.0f) << "this seed scatters the coin downward, past the floor below";
	ClearDynamicEntities();
	// A floor whose top is at y 58, under the drop point.
	Defs.Add("Floor.ndd", "<Spatial><Position><Vector X=\"100\" Y=\"60\"/></Position></Spatial><Collision>"
	                      "<Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\"><Extents>"
	                      "<Vector X=\"40\" Y=\"2\"/></Extents></Primitive></Collision>");
	Built.push_back(Build("Floor.ndd"));
	// The new dropper repeats the seed and so the same angle and distance. What differs is the
	// floor, so a different place can be put down to it.
	LootOf(Dropper("Radius=\"50\"", body))->DropLoot(nullptr, nullptr);
	ASSERT_EQ(Drops().size(), 1u);
	// The floor's centre at 60 less its extent of 2 puts the top at 58. The coin's position must
	// stop 2 above that, at 56, with 0.01 allowed for rounding. The lower bound of 50 is the drop
	// point, which the coin must not be pushed above.
	EXPECT_LE(Drops()[0].Y, 56.01f) << "the coin's box rests on the floor, not in it";
	EXPECT_GE(Drops()[0].Y, 50.0f);
}

TEST_F(LootTest, AnOwnerFacingAgainstItsArtFlipsTheThrow)
{
	LootOf(
	    Dropper("VelX=\"30\" VelY=\"-100\"", "<Opportunity><Roll Drop=\"Coin\" Weight=\"1\"/></Opportunity>", "left"))
	    ->DropLoot(nullptr, nullptr);
	const std::vector<Dropped> drops = Drops();
	ASSERT_EQ(drops.size(), 1u);
	EXPECT_EQ(drops[0].VX, -30.0f);
	EXPECT_EQ(drops[0].VY, -100.0f);
	EXPECT_EQ(drops[0].X, 100.0f) << "radius 0 drops at the point";
}

TEST_F(LootTest, TablesNoDrawFallsInDropNothing)
{
	struct Case
	{
		const char* Name;
		const char* Body;
		size_t Drops;
	};
	// The negative case sums to -2 + 1 = -1, so nothing drops even though Gem has a weight above
	// 0. The NaN weight makes the sum NaN, for which no comparison with a number holds. The last
	// case shows that the same Coin entry does drop once per roll when the weight is usable.
	const Case cases[] = {
	    {"an empty table", "<Opportunity Name=\"A\"/>", 0},
	    {"weights summing to 0", "<Opportunity><Roll Drop=\"Coin\" Weight=\"0\"/></Opportunity>", 0},
	    {"negative weights",
	     "<Opportunity><Roll Drop=\"Coin\" Weight=\"-2\"/><Roll Drop=\"Gem\" Weight=\"1\"/>"
	     "</Opportunity>",
	     0},
	    {"a NaN weight", "<Opportunity><Roll Drop=\"Coin\" Weight=\"nan\"/></Opportunity>", 0},
	    {"an entry without Drop", "<Opportunity><Roll Weight=\"5\"/></Opportunity>", 0},
	    {"rolls 0", "<Opportunity Rolls=\"0\"><Roll Drop=\"Coin\" Weight=\"1\"/></Opportunity>", 0},
	    {"two rolls", "<Opportunity Rolls=\"2\"><Roll Drop=\"Coin\" Weight=\"1\"/></Opportunity>", 2},
	};
	for (const Case& c : cases)
	{
		ClearDynamicEntities();
		LootOf(Dropper("", c.Body))->DropLoot(nullptr, nullptr);
		EXPECT_EQ(Drops().size(), c.Drops) << c.Name;
	}
}

TEST_F(LootTest, HeldSpecialItemsAreSkippedIgnoringCaseAndTheFallbackIsRecordedOnce)
{
	NEntity* player = NewEntity();
	OstrikItemComponent* held = player->AddComponent<OstrikItemComponent>();
	// The name is held in small letters while the table writes "Gem", so the skip works only if
	// case is ignored. Gem also has most of the weight, 5 of 6, and would be the likely pick
	// otherwise.
	held->HeldItems.push("gem");
	Host.Player = player;
	NEntity* dropper = Dropper("", "<Opportunity OstrikHack=\"true\"><Roll Drop=\"Gem\" Weight=\"5\"/>"
	                               "<Roll Drop=\"Ring\" Weight=\"1\"/></Opportunity>");
	// Ring is the one entry left, so the first call drops it and adds it to the held items. From
	// the second call on both entries are held, and the fallback drops instead. It drops twice but
	// is listed once.
	for (int i = 0; i < 3; ++i)
		LootOf(dropper)->DropLoot(nullptr, nullptr);
	std::vector<std::string> files;
	for (const Dropped& drop : Drops())
		files.push_back(drop.File);
	EXPECT_EQ(files, (std::vector<std::string>{"Ring.ndd", "Big Heart (Ostrik).ndd", "Big Heart (Ostrik).ndd"}));
	std::vector<std::string> names;
	for (uint32_t i = 0; i < held->HeldItems.Count; ++i)
		names.push_back(Bytes(held->HeldItems.Data[i]));
	EXPECT_EQ(names, (std::vector<std::string>{"gem", "Ring", "Big Heart (Ostrik)"}));

	// A player without the list: no filtering.
	Host.Player = NewEntity();
	ClearDynamicEntities();
	LootOf(Dropper("", "<Opportunity OstrikHack=\"true\"><Roll Drop=\"Gem\" Weight=\"1\"/></Opportunity>"))
	    ->DropLoot(nullptr, nullptr);
	ASSERT_EQ(Drops().size(), 1u);
	EXPECT_EQ(Drops()[0].File, "Gem.ndd");
}

TEST_F(LootTest, TheVerbRollsEveryTableWhateverItsArguments)
{
	NEntity* dropper = Dropper("", "<Opportunity Name=\"A\"><Roll Drop=\"Coin\" Weight=\"1\"/></Opportunity>"
	                               "<Opportunity Name=\"B\"><Roll Drop=\"Gem\" Weight=\"1\"/></Opportunity>");
	// The words after the verb match no table, and the second handle is empty. One roll each of A
	// and B gives the two drops.
	NLogicCore::Action(NString("droploot 7 Nothing"), dropper->GetHandle(), NHandle());
	EXPECT_EQ(Drops().size(), 2u) << "every table, whatever the arguments";
}

// ---- The pickup burst ----

TEST_F(EconomyTest, ThePickupBurstsOnceOnItsFirstFixedStep)
{
	NEntity* pickup = NewEntity();
	NSpatialComponent* spatial = pickup->AddComponent<NSpatialComponent>();
	// A starting speed other than zero shows whether the burst is added to the motion or replaces
	// it.
	spatial->Game_Curr.Velocity = NVec3(5.0f, -10.0f, 0.0f);
	AutoCollectComponent* burst = pickup->AddComponent<AutoCollectComponent>();
	burst->PostLoad(pickup->GetHandle(), false);
	// Three render ticks come before the first fixed one. They must neither move the pickup nor
	// use up its single burst.
	for (int i = 0; i < 3; ++i)
		burst->Tick_CalcUpdate(1.0f / 60.0f, ETickGroup_Render);
	EXPECT_EQ(spatial->Game_Curr.Velocity.x, 5.0f) << "rendered frames never burst";

	std::srand(7);
	// The angle is worked out ahead from the same seed: one rand() value over 2 to the power 31,
	// as a part of a full turn. Seeding again below lets the component draw that same value, which
	// holds as long as it is the first one it takes.
	const double angle = 6.283185307179586 * static_cast<double>(std::rand()) / 2147483648.0;
	std::srand(7);
	// Both flags are set here, so a tick that is fixed and rendered at once has to count as fixed.
	// The burst adds a speed of 100 in the drawn direction to the 5 and -10 already there.
	burst->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed | ETickGroup_Render);
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Velocity.x, 5.0f + 100.0f * static_cast<float>(std::cos(angle)));
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Velocity.y, -10.0f + 100.0f * static_cast<float>(std::sin(angle)));
	// The previous state takes the new speed as well, so the two states agree right after the
	// burst and there is no step between them.
	EXPECT_EQ(spatial->Game_Prev.Velocity.x, spatial->Game_Curr.Velocity.x) << "the states start over";
	const NVec3 after = spatial->Game_Curr.Velocity;
	burst->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	EXPECT_EQ(spatial->Game_Curr.Velocity.x, after.x) << "once";

	NEntity* still = NewEntity();
	AutoCollectComponent* spent = still->AddComponent<AutoCollectComponent>();
	// Without a spatial component there is no speed to change, yet the burst counts as used. The
	// component added afterwards must therefore stay at rest, and a pickup cannot jump at some
	// later step.
	spent->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	EXPECT_TRUE(spent->bBurstDone) << "spent without a spatial component";
	NSpatialComponent* late = still->AddComponent<NSpatialComponent>();
	spent->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	EXPECT_EQ(late->Game_Curr.Velocity.x, 0.0f);
}

} // namespace
