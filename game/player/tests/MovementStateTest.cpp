// The crouch posture and the teleport destinations with their definition and saved blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "objects/CrouchComponent.h"
#include "objects/TeleportComponent.h"

namespace
{
// Makes a block whose values are all text, the form in which the component reads its definition.
NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first), key.second);
	return node;
}

// The posture is changed before saving, so the empty block shows that it is left out altogether,
// not merely skipped while it has its initial value.
TEST(CrouchComponentTest, ANewOneReadsZeroAndSavesNothing)
{
	CrouchComponent crouch(EEnforcement_None);
	EXPECT_EQ(crouch.Posture, 0);
	crouch.Posture = EPosture_Down;
	NDefFileNode saved;
	NUtilVector<NString> none;
	crouch.CollateSerialData(saved, none);
	EXPECT_EQ(saved.KeyValues.Count, 0u);
	EXPECT_EQ(saved.Children.Count, 0u);
	EXPECT_EQ(crouch.GetSerialDataTag(), NHashedString("Crouch"));
}

// Teleport destinations: the definition's keys, lookups that enter names, and the saved table.
class TeleportTest : public ::testing::Test
{
protected:
	// Passes false, the definition path; the save and load test passes true. The component is not
	// reset in between, so successive calls act on the same table.
	void Apply(const NDefFileNode& node) { Teleport.ApplyDefinitionData(node, None, false); }
	static NDefFileNode Destination(std::initializer_list<std::pair<const char*, const char*>> keys)
	{
		return Block("Destination", keys);
	}

	TeleportComponent Teleport{EEnforcement_None};
	NUtilVector<NString> None;
};

// Keys on the Teleport block itself describe the unnamed destination, looked up with gNullStr;
// child blocks describe named ones.
TEST_F(TeleportTest, KeysOverwriteTheirFieldsAndTheRoomNeedsBothCoordinates)
{
	NDefFileNode node = Block("Teleport", {{"Map", "Docks"}, {"MapX", "3"}, {"MapY", "-2"}, {"Entity", "Pier"}});
	// Both children are called Back and so share one entry: the first supplies the map, the second
	// the entity and the wipe, and neither clears what the other set. MapX 7 without a MapY is
	// dropped, leaving the room at (0, 0).
	node.AddChild(Destination({{"Name", "Back"}, {"Map", "Yard"}, {"MapX", "7"}}));
	node.AddChild(Destination({{"Name", "Back"}, {"Entity", "Gate"}, {"Wipe", "TRUE"}}));
	Apply(node);
	EXPECT_EQ(Teleport.GetTargetMap(gNullStr), NHashedString("Docks"));
	EXPECT_EQ(Teleport.GetTargetRoom(gNullStr), NPoint(3, -2));
	EXPECT_EQ(Teleport.GetTargetEntity(gNullStr), NHashedString("Pier"));
	EXPECT_FALSE(Teleport.GetWipe(gNullStr));
	EXPECT_EQ(Teleport.GetTargetMap(NHashedString("Back")), NHashedString("Yard")) << "merged field by field";
	EXPECT_EQ(Teleport.GetTargetRoom(NHashedString("Back")), NPoint(0, 0)) << "MapX alone keeps the room";
	EXPECT_EQ(Teleport.GetTargetEntity(NHashedString("Back")), NHashedString("Gate"));
	EXPECT_TRUE(Teleport.GetWipe(NHashedString("Back")));

	struct Case
	{
		const char* Text;
		bool Wipe;
	};
	// Only the word "true", in whichever case, turns the wipe on; "1" and "yes" do not. The rows
	// follow one another on one component, so the "1" after "True" also shows that a present key
	// can switch the wipe off again.
	const Case cases[] = {{"TRUE", true}, {"true", true}, {"True", true}, {"1", false}, {"yes", false}, {"", false}};
	for (const Case& c : cases)
	{
		Apply(Block("Teleport", {{"Wipe", c.Text}}));
		EXPECT_EQ(Teleport.GetWipe(gNullStr), c.Wipe) << "Wipe=\"" << c.Text << "\"";
	}
}

TEST_F(TeleportTest, AddingOverwritesAndALookupEntersAnUnknownName)
{
	// Both calls use the empty name and therefore the same entry, so the second replaces the first
	// and the count stays at 1.
	Teleport.AddDestination(NHashedString("Vault"), NPoint(2, 3), NHashedString("Arrival"), false, gNullStr);
	Teleport.AddDestination(NHashedString("Lobby"), NPoint(1, 0), gNullStr, false, gNullStr);
	EXPECT_EQ(Teleport.GetTargetMap(gNullStr), NHashedString("Lobby")) << "without wipe it overwrites too";
	EXPECT_EQ(Teleport.Destinations.Count, 1u);
	// Looking up a name that is not there adds a default entry under it. The second lookup finds
	// that entry, so two getters raise the count by one only.
	EXPECT_EQ(Teleport.GetTargetMap(NHashedString("Nowhere")), gNullStr);
	EXPECT_EQ(Teleport.GetTargetRoom(NHashedString("Nowhere")), NPoint(0, 0));
	EXPECT_EQ(Teleport.Destinations.Count, 2u) << "the lookup entered the name";
}

// Entries are added as alpha, zulu, unnamed, while zulu was interned before alpha. Saving in the
// order of adding would thus put alpha ahead of zulu and fail the check on ids.
TEST_F(TeleportTest, TheTableSavesInHashedIdOrderAndLoadsBack)
{
	// Interned in this order, so the ids (and the saved order) are fixed.
	const NHashedString zulu("TeleportZulu"), alpha("TeleportAlpha");
	Teleport.AddDestination(NHashedString("Yard"), NPoint(4, 5), NHashedString("Door"), true, alpha);
	Teleport.AddDestination(NHashedString("Docks"), NPoint(-1, 2), gNullStr, false, zulu);
	Teleport.AddDestination(NHashedString("Home"), NPoint(0, 1), NHashedString("Bed"), true, gNullStr);
	NDefFileNode saved;
	saved.Name = Teleport.GetSerialDataTag();
	Teleport.CollateSerialData(saved, None);
	ASSERT_EQ(saved.Children.Count, 3u);
	int32_t lastId = 0;
	int unnamed = 0;
	for (uint32_t i = 0; i < saved.Children.Count; ++i)
	{
		const NDefFileNode& child = saved.Children.Data[i];
		EXPECT_EQ(child.Name, NHashedString("Destination"));
		// A child without Name stands for the unnamed destination, so it takes part in the order
		// check with the id of gNullStr.
		const NHashedString name = child.HasKey(NHashedString("Name"))
		                               ? NHashedString(child.GetKeyValue(NHashedString("Name")).getString())
		                               : gNullStr;
		unnamed += child.HasKey(NHashedString("Name")) ? 0 : 1;
		// The first child has no predecessor to be compared with.
		if (i > 0)
		{
			EXPECT_GT(name.getID(), lastId) << "ascending hashed ids";
		}
		lastId = name.getID();
	}
	EXPECT_EQ(unnamed, 1) << "the unnamed destination is written without Name";

	TeleportComponent loaded(EEnforcement_None);
	// Passes true to load the block as saved data.
	loaded.ApplyDefinitionData(saved, None, true);
	// Counted before the getters run, because a lookup of a missing name would itself add an entry
	// and hide a loss.
	EXPECT_EQ(loaded.Destinations.Count, 3u) << "no entry added by the load";
	EXPECT_EQ(loaded.GetTargetMap(gNullStr), NHashedString("Home"));
	EXPECT_EQ(loaded.GetTargetEntity(gNullStr), NHashedString("Bed"));
	EXPECT_TRUE(loaded.GetWipe(gNullStr));
	EXPECT_EQ(loaded.GetTargetRoom(zulu), NPoint(-1, 2));
	// An empty entity name must come back empty, and the wipe that was off must stay off.
	EXPECT_EQ(loaded.GetTargetEntity(zulu), gNullStr);
	EXPECT_FALSE(loaded.GetWipe(zulu));
	EXPECT_EQ(loaded.GetTargetRoom(alpha), NPoint(4, 5));
}

} // namespace
