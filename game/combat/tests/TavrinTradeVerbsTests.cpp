// The equipment and trade verbs on a hero, a vendor and items whose facts live in their own
// definitions: the inventory, equipping, buying, selling and the swap of the secondary weapon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatTestRows.h"
#include "VerbsTestSupport.h"
#include "combat/EquipmentComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "combat/VendorComponent.h"
#include "components/NFacingComponent.h"
#include "entity/NDataComponent.h"

namespace
{
// A table asked after the game's: "record" lines keep their self and other handles.
struct Recorded
{
	// The first word after the verb, not the whole line; empty when "record" stands alone.
	std::string Line;
	NHandle Self;
	NHandle Other;
};
// A global, because the callback is a plain function and cannot carry a fixture pointer. It
// outlives each test, so SetUp empties it.
std::vector<Recorded> gRecorded;
bool RecordingAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// False says that the line was not handled here, which is the answer for every verb but
	// "record".
	if (verb != NHashedString("record"))
		return false;
	gRecorded.push_back({tokens.Count > 1 ? tokens.Data[1].getString() : "", self, other});
	return true;
}

class TradeVerbs : public AreaVerbsFixture
{
protected:
	TradeVerbs() : AreaVerbsFixture(CombatTestRows()) {}

	void SetUp() override
	{
		AreaVerbsFixture::SetUp();
		gRecorded.clear();
		NLogicApplicator::AddActionCallback(&RecordingAction);
		// The items differ in just the facts the verbs read: Potion is the only consumable, Gem
		// cannot be equipped, Sword belongs in Primary, and Dagger, Axe and Club compete for
		// Secondary.
		Defs.Add("Potion", "<Salable Salable=\"true\" Consumable=\"true\"/>");
		Defs.Add("Gem", "<Salable Salable=\"true\"/>");
		Defs.Add("Sword", "<Salable Salable=\"true\" Equippable=\"true\" Location=\"Primary\"/>");
		Defs.Add("Dagger", "<Salable Salable=\"true\" Equippable=\"true\" Location=\"Secondary\"/>");
		Defs.Add("Axe", "<Salable Salable=\"true\" Equippable=\"true\" Location=\"Secondary\"/>");
		Defs.Add("Club", "<Salable Equippable=\"true\" Location=\"Secondary\"/>");
		// With a capacity of 1 in each location, a second item for the same place has to replace
		// the first. The tests calculate from 100 coins and 3 ammunition.
		Defs.Add("Hero.ndd", "<Spatial/><Facing Facing=\"left\"/>"
		                     "<Equipment><Location Name=\"Primary\" Capacity=\"1\"/>"
		                     "<Location Name=\"Secondary\" Capacity=\"1\"/></Equipment>"
		                     "<Data><Datum Name=\"Coins\" Type=\"Int\" Value=\"100\"/>"
		                     "<Datum Name=\"Ammo\" Type=\"Int\" Value=\"3\"/></Data>");
		// The vendor has no equipment and no data, which lets the sell test use it as a seller
		// that cannot sell. Gem is not in its stock.
		Defs.Add("Vendor.ndd", "<Vendor><Inventory><Item Entity=\"Potion\" Stock=\"2\"/>"
		                       "<Item Entity=\"Dagger\" Stock=\"1\"/></Inventory></Vendor>");
		Hero = Build("Hero.ndd");
		Vendor = Build("Vendor.ndd");
		ASSERT_TRUE(Hero != nullptr && Vendor != nullptr);
		Equipment = Hero->GetComponent<EquipmentComponent>();
		ASSERT_NE(Equipment, nullptr);
	}
	void TearDown() override
	{
		// The entities collected in Host.Added go first, then the two built in SetUp, and the base
		// fixture's tear-down comes last.
		ClearAdded();
		NEntityFactory::DestroyEntity(Hero);
		NEntityFactory::DestroyEntity(Vendor);
		AreaVerbsFixture::TearDown();
	}
	// A missing datum fails the test under its name but does not stop it.
	int Value(NEntity* entity, const char* name)
	{
		GenericData value;
		EXPECT_TRUE(entity->GetComponent<NDataComponent>()->GetValue(NHashedString(name), value)) << name;
		return value.GetInt();
	}
	// The assertion only leaves this helper; a test that calls it carries on after a failure.
	void SetValue(NEntity* entity, const char* name, int number)
	{
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = number;
		ASSERT_TRUE(entity->GetComponent<NDataComponent>()->SetValue(NHashedString(name), value));
	}
	// Counts the inventory only: an item that sits in an equipment location is not included.
	int Held(const char* item) { return Equipment->InventoryCount(NString(item)); }
	int Stock(const char* item)
	{
		VendorComponent* vendor = Vendor->GetComponent<VendorComponent>();
		for (uint32_t i = 0; i < vendor->Stock.Count; ++i)
			if (vendor->Stock.Data[i].Name == item)
				return vendor->Stock.Data[i].Count;
		// No test expects this number, so a missing entry cannot be mistaken for a sold-out one at
		// 0.
		return -100;
	}
	const EquipmentLocation& Slot(const char* location) { return Equipment->GetEquipmentList(NHashedString(location)); }

	NEntity* Hero = nullptr;
	NEntity* Vendor = nullptr;
	// Points into Hero's component, so it is valid only as long as Hero is.
	EquipmentComponent* Equipment = nullptr;
};
} // namespace

TEST_F(TradeVerbs, AddToInvAndRemFromInvMoveThePlayersUnits)
{
	Act("addtoinv Potion 3");
	EXPECT_EQ(Held("Potion"), 0) << "no player: nothing";
	// These two verbs are given no handles; they find the inventory through the host's player.
	Host.Player = Hero;
	// The rows build on each other, so their order matters. Adding 0 or -1 changes nothing, while
	// no number means one unit: 3 becomes 4. Removing 2 leaves 2, "potion" in lower case matches
	// nothing, and removing 9 from the last unit stops at 0.
	const struct
	{
		const char* Line;
		int Potions; // held afterwards
	} cases[] = {
	    {"addtoinv Potion 3", 3}, {"addtoinv Potion 0", 3},   {"addtoinv Potion -1", 3},  {"addtoinv Potion", 4},
	    {"addtoinv", 4},          {"remfrominv Gem 5", 4},    {"remfrominv Potion 2", 2}, {"remfrominv potion", 2},
	    {"remfrominv Potion", 1}, {"remfrominv Potion 9", 0},
	};
	for (const auto& c : cases)
	{
		Act(c.Line);
		EXPECT_EQ(Held("Potion"), c.Potions) << c.Line;
	}
	EXPECT_EQ(Held("Gem"), 0) << "an item not held stays not held";
}

TEST_F(TradeVerbs, SellPaysThePriceForEachUnitSold)
{
	// Each row starts afresh with its own Held and no coins. A number above the stock sells what
	// is there: 10 asked with 3 held pays 3 x 5 = 15. A 0 counts as one unit, so 3 held leaves 2
	// and pays 5.
	const struct
	{
		int Held;
		const char* Line;
		int HeldAfter;
		int Coins;
	} cases[] = {
	    {3, "sell Gem 5 all", 0, 15}, {3, "sell Gem 5 ALL", 0, 15},
	    {3, "sell Gem 5 10", 0, 15},  {3, "sell Gem 5 2", 1, 10},
	    {3, "sell Gem 5 0", 2, 5},    {0, "sell Gem 5 2", 0, 0},
	    {0, "sell Gem 5 all", 0, 0},  {2, "sell Gem 5", 1, 5},
	    {0, "sell Gem 5", 0, 5}, // without a number it pays once, held or not
	    {3, "sell Gem", 3, 0},   // no price: nothing
	};
	for (const auto& c : cases)
	{
		// Unequipped is the inventory list; emptying it removes what the previous row left over.
		Equipment->Unequipped.setSize(0);
		for (int i = 0; i < c.Held; ++i)
			Equipment->AddToInventory(NString("Gem"));
		SetValue(Hero, "Coins", 0);
		// The vendor is self and the hero is other, so the seller is the other handle.
		Act(c.Line, Vendor->GetHandle(), Hero->GetHandle());
		EXPECT_EQ(Held("Gem"), c.HeldAfter) << c.Line << " with " << c.Held;
		EXPECT_EQ(Value(Hero, "Coins"), c.Coins) << c.Line << " with " << c.Held;
	}
	// The hero's coins are still 0 from the last row above, which has no price. A row that pays
	// must not be moved to the end, or this check would fail.
	Act("sell Gem 5", Vendor->GetHandle(), Vendor->GetHandle());
	EXPECT_EQ(Value(Hero, "Coins"), 0) << "a seller without equipment and data sells nothing";
}

TEST_F(TradeVerbs, BuyTakesThePriceAndTheVendorsUnitWithoutCheckingTheCoins)
{
	// The buyer is the other handle: 100 - 10 leaves 90 coins, and the vendor's stock goes from 2
	// to 1.
	Act("buy Potion 10", Vendor->GetHandle(), Hero->GetHandle());
	EXPECT_EQ(Held("Potion"), 0) << "a consumable is never put into the inventory";
	EXPECT_EQ(Value(Hero, "Coins"), 90);
	EXPECT_EQ(Stock("Potion"), 1);

	Act("buy Dagger 120", Vendor->GetHandle(), Hero->GetHandle());
	EXPECT_EQ(Held("Dagger"), 1);
	EXPECT_EQ(Value(Hero, "Coins"), -30) << "the coins are not compared with the price";
	EXPECT_EQ(Stock("Dagger"), 0);
	// An empty stock does not refuse the purchase: the hero's daggers go from 1 to 2 while the
	// entry stays at 0.
	Act("buy Dagger 1", Vendor->GetHandle(), Hero->GetHandle());
	EXPECT_EQ(Stock("Dagger"), 0) << "a sold-out entry stays at 0";
	EXPECT_EQ(Held("Dagger"), 2);

	// A buyer without "Coins" still gets the item.
	Defs.Add("Pauper.ndd", "<Equipment/><Data/>");
	NEntity* pauper = Build("Pauper.ndd");
	ASSERT_NE(pauper, nullptr);
	// Gem has no entry in this vendor's stock, yet the buyer receives it. The missing "Coins" is
	// not created by the purchase either.
	Act("buy Gem 50", Vendor->GetHandle(), pauper->GetHandle());
	EXPECT_EQ(pauper->GetComponent<EquipmentComponent>()->InventoryCount(NString("Gem")), 1);
	EXPECT_FALSE(pauper->GetComponent<NDataComponent>()->HasValue(NHashedString("Coins")));
	NEntityFactory::DestroyEntity(pauper);
}

TEST_F(TradeVerbs, EquipTakesItsItemFromArgument3WhenTheLineHasFourTokens)
{
	Equipment->AddToInventory(NString("Sword"));
	// Axe would go to Secondary and Sword to Primary, so the filled location tells which argument
	// was read.
	Act("equip Self Axe Sword", Hero->GetHandle());
	ASSERT_EQ(Slot("Primary").Items.Count, 1u);
	EXPECT_EQ(Slot("Primary").Items.Data[0], "Sword") << "argument 2 not read";
	EXPECT_EQ(Slot("Secondary").Items.Count, 0u);
	EXPECT_EQ(Held("Sword"), 0) << "taken out of the inventory";

	// Dagger was never added to the inventory: equipping does not require the item to be held.
	Act("equip Self Dagger", Hero->GetHandle());
	ASSERT_EQ(Slot("Secondary").Items.Count, 1u);
	EXPECT_EQ(Slot("Secondary").Items.Data[0], "Dagger");
	Act("equip Self Axe", Hero->GetHandle());
	EXPECT_EQ(Slot("Secondary").Items.Data[0], "Axe") << "the capacity-1 location takes the new item";
	EXPECT_EQ(Held("Dagger"), 1) << "the replaced item went back to the inventory";
	GenericData sellback;
	// Hero.ndd defines no such datum, so finding it shows that the replacement wrote it, with the
	// name of the item that was pushed out.
	EXPECT_TRUE(Hero->GetComponent<NDataComponent>()->GetValue(NHashedString("ItemForSellback"), sellback));
	EXPECT_EQ(sellback.GetString(), "Dagger");

	Act("unequip Self Axe", Hero->GetHandle());
	EXPECT_EQ(Slot("Secondary").Items.Count, 0u);
	EXPECT_EQ(Held("Axe"), 1);
	// The first line names no entity and the second no item, so the Axe that was just unequipped
	// stays in the inventory.
	Act("equip Nobody Sword", Hero->GetHandle());
	Act("equip Self", Hero->GetHandle());
	EXPECT_EQ(Held("Axe"), 1);
}

TEST_F(TradeVerbs, TrySecWeapSwapTopsUpTheSameWeaponAndDoesNothingWithoutOne)
{
	// Self is an empty handle here, so this line reaches nobody. The next one does reach the hero,
	// whose Secondary is still empty.
	Act("trysecweapswap Self Axe", NHandle(), Hero->GetHandle());
	Act("trysecweapswap Other Axe", NHandle(), Hero->GetHandle());
	EXPECT_EQ(Host.Added.size(), 0u) << "an empty Secondary: nothing";
	EXPECT_EQ(Value(Hero, "Ammo"), 3);

	Equipment->Equip(NString("Dagger"));
	// Ammunition goes from 3 to 5. The equipped Dagger matches in spite of the capitals, unlike
	// the item names of "remfrominv".
	Act("trysecweapswap Other DAGGER", NHandle(), Hero->GetHandle());
	EXPECT_EQ(Value(Hero, "Ammo"), 5) << "the same weapon, in any case, adds 2";
	EXPECT_EQ(Host.Added.size(), 0u) << "and builds nothing";

	// A picker without a data component: no ammunition to add, and no fault.
	Defs.Add("Ghost.ndd", "<Equipment><Location Name=\"Secondary\" Capacity=\"1\"/></Equipment>");
	NEntity* ghost = Build("Ghost.ndd");
	ASSERT_NE(ghost, nullptr);
	ghost->GetComponent<EquipmentComponent>()->Equip(NString("Dagger"));
	Act("trysecweapswap Other Dagger", NHandle(), ghost->GetHandle());
	EXPECT_EQ(Host.Added.size(), 0u);
	NEntityFactory::DestroyEntity(ghost);
}

TEST_F(TradeVerbs, ADroppedWeaponFliesBehindThePickerWeakerWithEachDrop)
{
	// The definition is found by the dropped weapon's name in this pattern. Its z of 4 differs
	// from the hero's 0, so the position check can tell which of the two was kept, and its script
	// function records that it was run.
	Defs.Add("Pickup (Dagger).ndd", "<Spatial><Position><Vector X=\"0\" Y=\"0\" Z=\"4\"/></Position></Spatial>"
	                                "<SubWeapDir MyDir=\"0\" PickupCount=\"0\"/>"
	                                "<Script><Function Name=\"ActivateDroppedTimers\">"
	                                "<Action Text=\"record timers\"/></Function></Script>");
	Defs.Add("Pickup (Club).ndd", "<Spatial/>");
	Defs.Add("Taken.ndd", "<Spatial/><SubWeapDir/>");
	NEntity* taken = Build("Taken.ndd");
	ASSERT_NE(taken, nullptr);
	SubWeapDirComponent* takenDir = taken->GetComponent<SubWeapDirComponent>();
	// The drop must appear at this x and y.
	SetMotion(Hero, NVec3(40, 80, 0), NVec3(), NVec3());
	NFacingComponent* facing = Hero->GetComponent<NFacingComponent>();

	// The weakest throw: (2/3)^5 = 32/243, about 0.13.
	const float fifth = std::pow(2.0f / 3.0f, 5.0f);
	// The new count is the taken pickup's count plus one, and the scale is 2/3 to the power of the
	// taken count, with the power held at 5. Facing right with 7 taken gives direction 1, count 8
	// and a velocity of about (-8.6, -34.2). With 40 taken the count still grows to 41 but the
	// scale stays the same.
	const struct
	{
		int32_t Facing;
		int32_t TakenCount;
		int32_t Dir;
		int32_t Count;
		float Scale;
	} cases[] = {
	    {NFacingComponent::Facing_Left, 0, 2, 1, 1.0f},        {NFacingComponent::Facing_Right, 0, 1, 1, 1.0f},
	    {NFacingComponent::Facing_Left, 1, 2, 2, 2.0f / 3.0f}, {NFacingComponent::Facing_Right, 7, 1, 8, fifth},
	    {NFacingComponent::Facing_Left, 40, 2, 41, fifth},     {0, 0, 0, 1, 1.0f}, // facing neither: MyDir as built
	};
	for (const auto& c : cases)
	{
		// Both lists are emptied so that the sizes of 1 below speak for this case alone.
		ClearAdded();
		gRecorded.clear();
		Equipment->Equip(NString("Dagger"));
		facing->Facing = c.Facing;
		takenDir->PickupCount = c.TakenCount;
		// Axe differs from the equipped Dagger, so a pickup is dropped instead of ammunition being
		// added. Self is the pickup being taken, whose count carries over, and other is the
		// picker.
		Act("trysecweapswap Other Axe", taken->GetHandle(), Hero->GetHandle());
		ASSERT_EQ(Host.Added.size(), 1u) << c.TakenCount;
		NEntity* dropped = Host.Added[0];
		SubWeapDirComponent* dir = dropped->GetComponent<SubWeapDirComponent>();
		EXPECT_EQ(dir->MyDir, c.Dir) << c.Facing << "/" << c.TakenCount;
		EXPECT_EQ(dir->PickupCount, c.Count) << c.Facing << "/" << c.TakenCount;
		// Direction 2 comes from facing left and throws towards positive x, direction 1 the
		// reverse, so the weapon lands behind the picker. Direction 0 has no sideways part.
		const float horizontal = c.Dir == 2 ? 65.0f : (c.Dir == 1 ? -65.0f : 0.0f);
		EXPECT_VEC3(Spatial(dropped)->Game_Curr.Velocity, horizontal * c.Scale, -260.0f * c.Scale, 0.0f,
		            std::to_string(c.Facing) + "/" + std::to_string(c.TakenCount));
		EXPECT_VEC3(Spatial(dropped)->Game_Curr.Position, 40, 80, 4, "at the picker, z as built");
		ASSERT_EQ(gRecorded.size(), 1u) << "ActivateDroppedTimers ran";
		// The function runs with the dropped pickup as self and the taken one as other.
		EXPECT_EQ(gRecorded[0].Self.Get(), dropped);
		EXPECT_EQ(gRecorded[0].Other.Get(), taken);
		EXPECT_EQ(Slot("Secondary").Items.Data[0], "Dagger") << "the picked-up weapon is not equipped by the swap";
	}

	// A pickup without a direction component keeps the velocity it was built with.
	ClearAdded();
	Equipment->Equip(NString("Club"));
	// Club's pickup is defined with a spatial part only, so there is no direction or count to
	// write.
	Act("trysecweapswap Other Axe", taken->GetHandle(), Hero->GetHandle());
	ASSERT_EQ(Host.Added.size(), 1u);
	EXPECT_VEC3(Spatial(Host.Added[0])->Game_Curr.Velocity, 0, 0, 0, "as built");
	// A swap whose self has no direction component: the definition's count and direction.
	ClearAdded();
	Equipment->Equip(NString("Dagger"));
	// Facing is still 0 from the last case, so the direction stays at the built MyDir of 0. With
	// no count to carry over the throw has its full strength.
	Act("trysecweapswap Other Axe", NHandle(), Hero->GetHandle());
	ASSERT_EQ(Host.Added.size(), 1u);
	EXPECT_VEC3(Spatial(Host.Added[0])->Game_Curr.Velocity, 0, -260, 0, "MyDir 0, count 0");
	// The taken pickup came from Build and is destroyed here; the last dropped one is left to
	// ClearAdded in TearDown.
	NEntityFactory::DestroyEntity(taken);
}
