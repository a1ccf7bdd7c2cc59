// An entity's identity: its GUID (fixed, assigned, given by the builder), its saved name and its
// tags, the dynamic ones suffixed from the GUID, and the "hastag" query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NNameComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"

using actortest::ActorTestGame;

namespace
{
// An entity that failed to build and an entity without the component both reach GetGUID as null
// and read 0xFFFFFFFF, so a broken build shows up as a failed comparison and not as a crash.
uint32_t GUIDOf(NEntity* entity)
{
	return NGUIDComponent::GetGUID(entity != nullptr ? entity->GetComponent<NGUIDComponent>() : nullptr);
}

// The texts come back in the component's own order. An entity without a tag component gives an
// empty list, but the entity itself must not be null.
std::vector<std::string> TagTexts(NEntity* entity)
{
	std::vector<std::string> texts;
	const NTagComponent* tags = entity->GetComponent<NTagComponent>();
	for (uint32_t i = 0; tags != nullptr && i < tags->Tags.Count; ++i)
		texts.push_back(tags->Tags.Data[i].getString());
	return texts;
}
} // namespace

TEST(NGUIDComponent, FixedValuesAreReadAsHexadecimal)
{
	ActorTestGame game;
	EXPECT_EQ(NGUIDComponent::GetGUID(nullptr), 0xFFFFFFFFu) << "a null component answers none";
	// Made directly and not through the builder, so no definition or passed GUID has touched the
	// component yet.
	NEntity bare(EEnforcement_None);
	EXPECT_EQ(bare.AddComponent<NGUIDComponent>()->GetGUID(), 0xFFFFFFFFu) << "a new component has none";
	struct Case
	{
		const char* Value;
		uint32_t Expected;
	};
	// Nine digits overflow 32 bits and the first one drops out: "ABCDEF012" becomes 0xBCDEF012. A
	// letter outside the hexadecimal range counts as a zero digit and keeps its place, so "12g4"
	// is 0x1204. Blanks around the digits do not count as digits, or " 7 " would be 0x70.
	const Case cases[] = {
	    {"305", 0x305u}, {"0x305", 0x305u}, {"00000305", 0x305u}, {"abcDEF", 0xABCDEFu}, {"ABCDEF012", 0xBCDEF012u},
	    {"", 0u},        {"12g4", 0x1204u}, {" 7 ", 0x7u}};
	int serial = 0;
	for (const Case& c : cases)
	{
		const std::string name = "Fixed" + std::to_string(++serial) + ".ndd";
		game.AddDefinition(name, std::string("<Class Name=\"NEntity\"/><GUID GUID=\"") + c.Value + "\"/>");
		EXPECT_EQ(GUIDOf(game.Build({name.c_str()})), c.Expected) << "\"" << c.Value << "\"";
	}
}

// The expected numbers follow from the order of the builds: the store starts at 0xC0000000 and
// counts up by one, so a build added or moved here shifts the values after it.
TEST(NGUIDComponent, AssignTakesOneGUIDAndANumberGivesItBack)
{
	ActorTestGame game;
	game.AddDefinition("Twice.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/><GUID GUID=\"ASSIGN\"/>");
	game.AddDefinition("Then.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/><GUID GUID=\"305\"/>");
	game.AddDefinition("Once.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/>");

	NEntity* twice = game.Build({"Twice"});
	EXPECT_EQ(GUIDOf(twice), 0xC0000000u) << "two blocks saying assign take one GUID of the empty store";
	NEntity* next = game.Build({"Once"});
	EXPECT_EQ(GUIDOf(next), 0xC0000001u);

	// Built with "assign" then a number: the number wins.
	NEntity* then = game.Build({"Then"});
	// The first block took 0xC0000002 from the store before the second replaced it with 0x305. The
	// build that follows gets 0xC0000002, which it could not if the number had only overwritten
	// the field.
	EXPECT_EQ(GUIDOf(then), 0x305u);
	EXPECT_EQ(GUIDOf(game.Build({"Once"})), 0xC0000002u) << "the assigned GUID it held was given back";

	// Assigned and saved under, then a number: the package goes and the GUID is handed out again.
	NSerialResource* store = NSerialResource::GetInstance();
	// A bare entity lets the blocks be applied one at a time, with a package saved in between. The
	// builder would apply a whole definition in one go.
	NEntity holder(EEnforcement_None);
	NGUIDComponent* component = holder.AddComponent<NGUIDComponent>();
	NDefFileNode assign;
	assign.SetKeyValue(NHashedString("GUID", false), "assign");
	component->ApplyDefinitionData(assign, NUtilVector<NString>(), false);
	ASSERT_EQ(component->GetGUID(), 0xC0000003u);
	NSerialDataPackage package;
	package.TopNode.GetChildForOutput(NHashedString("Marker", false));
	// This plays the part of an earlier save under the assigned GUID. Left in the store, it would
	// be there for whichever entity is handed 0xC0000003 next.
	store->SetSerialData(0xC0000003u, package, gNullStr);
	NDefFileNode number;
	number.SetKeyValue(NHashedString("GUID", false), "0x44");
	component->ApplyDefinitionData(number, NUtilVector<NString>(), false);
	EXPECT_EQ(component->GetGUID(), 0x44u);
	EXPECT_FALSE(store->HasSerialData(0xC0000003u, gNullStr)) << "the package of the assigned GUID is gone";
	EXPECT_EQ(GUIDOf(game.Build({"Once"})), 0xC0000003u) << "the next assign hands it out again";

	// A GUID the builder passes survives "assign".
	EXPECT_EQ(GUIDOf(game.Build({"Once"}, 0x1234u)), 0x1234u);
	// The shared empty node reads nothing.
	NGUIDComponent* guid = then->GetComponent<NGUIDComponent>();
	guid->ApplyDefinitionData(NDefFileNode::GetDummyNode(), NUtilVector<NString>(), false);
	EXPECT_EQ(guid->GetGUID(), 0x305u);
}

// The suffix is made of the two low bytes of the GUID, the higher one first, each printed as a
// signed decimal number.
TEST(NTagComponent, TagsAreDistinctAndDynamicOnesCarryTheGUIDsLowBytes)
{
	ActorTestGame game;
	game.AddDefinition("Lift.ndd",
	                   "<Class Name=\"NEntity\"/><GUID GUID=\"305\"/>"
	                   "<Tag><Tag Name=\"Lift\" Dynamic=\"true\"/><Tag Name=\"Door\"/>"
	                   "<Tag Name=\"DOOR\"/><Tag Dynamic=\"true\"/><Tag Name=\"Plain\" Dynamic=\"no\"/></Tag>");
	// 0x305 has the low bytes 0x03 and 0x05, hence "_3_5". The first spelling of a repeated tag is
	// the one that stays in the list.
	EXPECT_EQ(TagTexts(game.Build({"Lift"})), (std::vector<std::string>{"Lift_DYN_3_5", "Door", "Plain"}))
	    << "one tag for Door and DOOR; a child without a name adds nothing";

	struct Case
	{
		const char* Definition;
		uint32_t Argument;
		const char* Dynamic;
		const char* Expected;
	};
	// 0x81FF splits into 0x81, which is 129 - 256 = -127 as a signed byte, and 0xFF, which is -1.
	// The upper half is ignored, so 0x12340305 gives the same suffix as 0x305. The last row has no
	// GUID component, and its tag stays plain although it is marked dynamic.
	const Case cases[] = {
	    {"<GUID/>", 0x81FFu, "true", "Lift_DYN_-127_-1"},
	    {"<GUID/>", 0x12340305u, "t", "Lift_DYN_3_5"},
	    {"<GUID/>", 0xFFFFFFFFu, "yes", "Lift_DYN_-1_-1"},
	    {"<GUID/>", 0x0u, "7", "Lift_DYN_0_0"},
	    {"<GUID/>", 0x305u, "off", "Lift"},
	    {"", 0xFFFFFFFFu, "true", "Lift"},
	};
	int serial = 0;
	for (const Case& c : cases)
	{
		const std::string name = "Dyn" + std::to_string(++serial) + ".ndd";
		game.AddDefinition(name, std::string("<Class Name=\"NEntity\"/>") + c.Definition +
		                             "<Tag><Tag Name=\"Lift\" Dynamic=\"" + c.Dynamic + "\"/></Tag>");
		// The GUID blocks in the table name no value, so the argument passed here is the one the
		// suffix is made from.
		NEntity* entity = game.Build({name.c_str()}, c.Argument);
		ASSERT_NE(entity, nullptr);
		EXPECT_EQ(TagTexts(entity), std::vector<std::string>{c.Expected})
		    << std::hex << c.Argument << " \"" << c.Dynamic << "\"";
	}

	// A GUID component that holds none yet gives the suffix of 0xFFFF.
	NEntity holder(EEnforcement_None);
	// What counts is that the component is there, not that it holds a GUID: its 0xFFFFFFFF ends in
	// two bytes of -1.
	holder.AddComponent<NGUIDComponent>();
	NTagComponent* tags = holder.AddComponent<NTagComponent>();
	NDefFileNode block;
	NDefFileNode& child = block.GetChildForOutput(NHashedString("Tag", false));
	child.SetKeyValue(NHashedString("Name", false), "Lift");
	child.SetKeyValue(NHashedString("Dynamic", false), "on");
	tags->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	// The second pass forms the same suffixed text again. The check for duplicates has to compare
	// that finished text, since the bare "Lift" is not in the list.
	tags->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	EXPECT_EQ(TagTexts(&holder), std::vector<std::string>{"Lift_DYN_-1_-1"}) << "applied twice, listed once";
}

TEST(NTagComponent, TheHasTagQueryAsksTheNamedEntitysTags)
{
	ActorTestGame game;
	NEntity* walker = game.Build({"Walker"});
	ASSERT_NE(game.Build({"Crate"}), nullptr);
	// The word after the verb picks the entity and the last word is the tag. Here "self" is the
	// first handle passed.
	EXPECT_TRUE(NLogicCore::Query("hastag self walker", walker->GetHandle(), NHandle()));
	EXPECT_TRUE(NLogicCore::Query("hastag crate CRATE", walker->GetHandle(), NHandle()));
	EXPECT_FALSE(NLogicCore::Query("hastag self crate", walker->GetHandle(), NHandle()));
	EXPECT_FALSE(NLogicCore::Query("hastag self", walker->GetHandle(), NHandle())) << "a short text is false";
}

TEST(NNameComponent, TheNameIsReadFromEitherKeyAndSavedAsText)
{
	ActorTestGame game;
	game.AddDefinition("Unnamed.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"4E1\"/><Name/>");
	game.AddDefinition("Both.ndd", "<Class Name=\"NEntity\"/><Name Name=\"A\"><EZNode MyName=\"B\"/></Name>");
	NEntity* unnamed = game.Build({"Unnamed"});
	ASSERT_NE(unnamed, nullptr);
	EXPECT_EQ(unnamed->GetComponent<NNameComponent>()->MyName, NHashedString()) << "the default name, \"NULL\"";
	// The default name is written out like a set one, so a rebuilt entity reads "NULL" back from
	// its package.
	NEntityFactory::SaveEntity(unnamed);
	EXPECT_EQ(ActorTestGame::EZValue(ActorTestGame::SavedBlock(0x4E1, "Name"), "MyName"), "NULL");

	NEntity* both = game.Build({"Both"});
	EXPECT_EQ(both->GetComponent<NNameComponent>()->MyName, NHashedString("B", false)) << "\"MyName\" wins";

	// The saved name replaces the definition's when the entity is built again.
	unnamed->GetComponent<NNameComponent>()->MyName = NHashedString("Gatekeeper", false);
	// Nothing saves the new name explicitly: the package above still holds "NULL", so destroying
	// the entities has to write "Gatekeeper" to the store. The old entity pointers are dead from
	// here on.
	game.DestroyAllEntities();
	NEntity* rebuilt = game.Build({"Unnamed"});
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(std::string(rebuilt->GetComponent<NNameComponent>()->MyName.getString()), "Gatekeeper");
}
