// The logic's vocabulary inside the base game: the player, proxy and world the game names, the built-in
// variables the game's start-up installs, definition functions that use the verbs, and the game's own
// action table appended after the engine's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAIComponent.h"
#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

using actortest::ActorTestGame;

namespace
{

// The test game naming a player, its stand-in and a world.
class VocabularyGame : public ActorTestGame
{
public:
	// The three overrides hand out the fields below as they are at the time of the call, so a test
	// can name or change a player, proxy or world in the middle of a game.
	NHandle GetPlayerHandle() override { return Player; }
	NHandle GetPlayerProxyHandle() override { return Proxy; }
	NHandle GetWorldHandle() override { return World; }

	NHandle Player;
	NHandle Proxy;
	NHandle World;
};

// Filled by a plain callback function, which has no test object to write to. A test that reads it
// must clear it first.
std::vector<std::string> gGameVerbs;

// A game's action table as a game's start-up appends it: it claims every verb it is asked.
bool ClaimEveryVerb(const NHashedString&, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	gGameVerbs.push_back(tokens.Data[0].getString());
	return true;
}

// Starts from an Int of 7, a result none of the measures expected here would give. If the name
// cannot be measured, type and value both come back unchanged, which tells that case from a
// measured zero.
GenericData Measure(const char* token, NEntity* self)
{
	GenericData out;
	out.Type = GenDataType_Int;
	out.Data.Int = 7;
	NLogicCore::GetDataFromLiteralOrVariable(GetHandle(self), NHandle(), NString(token), out);
	return out;
}

const char* const SeerXml =
    "<Class Name=\"TestActor\"/><Spatial><Position><Vector X=\"0\" Y=\"84\"/></Position></Spatial>"
    "<Facing Facing=\"right\"/><Physics/><AI/>"
    "<Collision><Primitive Name=\"TracePrimitive\" Type=\"Point\"/></Collision>"
    "<Script><Function Name=\"Halt\"><Action Text=\"zeromovement\"/><Action Text=\"ai self walk backward 2\"/>"
    "<Action Text=\"rec halted\"/></Function></Script>";
// Stands 64 to the right of the seer and 4 below its Y value. Its box lies in the seer's line of
// sight but is not marked as a blocker, so disttowall has to look past it.
const char* const HeroXml =
    "<Class Name=\"TestActor\"/><Spatial><Position><Vector X=\"64\" Y=\"80\"/></Position></Spatial>"
    "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"100\">"
    "<Extents><Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>";
// The box is centred on X 129 with a half-width of 1, so its near face is at 128. Its height spans
// Y 44 to 124 and covers the seer's 84.
const char* const PillarXml =
    "<Class Name=\"NEntity\"/><Spatial><Position><Vector X=\"129\" Y=\"84\"/></Position></Spatial>"
    "<Collision Blocker=\"true\"><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"2\">"
    "<Extents><Vector X=\"1\" Y=\"40\"/></Extents></Primitive></Collision>";

} // namespace

TEST(NLogicVocabularyGame, TheGameNamesThePlayerAndWorldAndItsStartUpMeasuresOnSelf)
{
	VocabularyGame game;
	game.AddDefinition("Seer.ndd", SeerXml);
	game.AddDefinition("Hero.ndd", HeroXml);
	game.AddDefinition("Pillar.ndd", PillarXml);
	game.AddDefinition("Realm.ndd", "<Class Name=\"NEntity\"/>");
	NEntity* seer = game.Build({"Seer"});
	NEntity* hero = game.Build({"Hero"});
	NEntity* realm = game.Build({"Realm"});
	ASSERT_NE(seer, nullptr);
	ASSERT_NE(hero, nullptr);
	ASSERT_NE(realm, nullptr);
	const NHandle self = GetHandle(seer);

	EXPECT_FALSE(NLogicCore::Query(NString("foundtarget World"), self, NHandle()));
	// The same query is asked before and after, so the only thing that can turn the answer is the
	// handle the game returns.
	game.World = GetHandle(realm);
	EXPECT_TRUE(NLogicCore::Query(NString("foundtarget World"), self, NHandle()));

	// Only the stand-in: "Player" names it, the measures against the player stay unmeasured.
	game.Proxy = GetHandle(realm);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Player", false), self, NHandle()), realm);
	EXPECT_EQ(Measure("playerxdiff", seer).Data.Int, 7) << "left untouched";

	game.Player = GetHandle(hero);
	struct Case
	{
		const char* name;
		float value;
	};
	// Nothing that disttowall sees stands in the way yet; the player is 64 ahead, within 128.
	const Case floats[] = {{"playerxdiff", -64.0f},
	                       {"playerxprox", 64.0f},
	                       {"playerydiff", 4.0f},
	                       {"facingx", 1.0f},
	                       {"disttowall", 256.0f}};
	// The differences are self minus player: 0 - 64 = -64 across and 84 - 80 = 4 in Y, while the
	// proximity is the distance without its sign. 256 is what disttowall gives when it meets
	// nothing.
	for (const Case& c : floats)
	{
		const GenericData value = Measure(c.name, seer);
		EXPECT_EQ(value.Type, GenDataType_Float) << c.name;
		EXPECT_NEAR(value.Data.Float, c.value, 0.5f) << c.name;
	}
	EXPECT_TRUE(NLogicCore::Query(NString("playeraware eq true"), self, NHandle()));

	NEntity* pillar = game.Build({"Pillar"});
	ASSERT_NE(pillar, nullptr);
	// The near face at 129 - 1 = 128 now ends the trace, although the player at 64 is closer.
	EXPECT_NEAR(Measure("disttowall", seer).Data.Float, 128.0f, 0.5f) << "the pillar's face lies halfway";

	// A definition's function drives the components through the verbs.
	NSpatialComponent* spatial = seer->GetComponent<NSpatialComponent>();
	// Gives "zeromovement" something to clear, or the zero length below would prove nothing.
	spatial->Game_Curr.Velocity = NVec3(5.0f, 0.0f, 0.0f);
	// The three actions run in the order of the definition, and "rec halted" comes last, so its
	// entry in the log shows that the function ran to its end.
	NLogicCore::Action(NString("run self Halt"), self, NHandle());
	EXPECT_FLOAT_EQ(spatial->Game_Curr.Velocity.length(), 0.0f);
	// The seer faces right, so two units backward is -2 in X.
	EXPECT_FLOAT_EQ(seer->GetComponent<NAIComponent>()->MoveAttempt.x, -2.0f);
	EXPECT_EQ(ActorTestGame::Log(), std::vector<std::string>({"halted"}));
}

TEST(NLogicVocabularyGame, AGameTableAppendedAfterTheEnginesNeverSeesAnEngineWord)
{
	VocabularyGame game;
	gGameVerbs.clear();
	// Added after the game has installed the engine's tables, so it is asked only about verbs they
	// leave unclaimed. Added earlier, it would take the engine's words as well.
	NLogicApplicator::AddActionCallback(&ClaimEveryVerb);
	// The loop below reads the map directly, so the map has to be filled by then.
	NDefaultActionCallbacks::TryInitMap();
	std::vector<std::string> words;
	for (NUtilMapIter<NDefaultActionCallbacks::Handler, NHashedString> it(NDefaultActionCallbacks::TagMap);
	     it.IsValid(); it.next())
		words.push_back(it.GetKey().getString());
	// With an empty map the loop would run no verb and the expectations after it would hold for no
	// reason.
	ASSERT_FALSE(words.empty());
	for (const std::string& word : words)
	{
		// Each word runs once bare and once with arguments that name no entity, both with empty
		// handles. The engine's table must claim its word even when there is nothing to act on, or
		// the word would pass on to the game's table.
		NLogicCore::Action(NString(word.c_str()), NHandle(), NHandle());
		NLogicCore::Action(NString((word + " nosuchtag hp 1").c_str()), NHandle(), NHandle());
	}
	EXPECT_TRUE(gGameVerbs.empty()) << "the game saw " << (gGameVerbs.empty() ? "" : gGameVerbs.front());
	EXPECT_TRUE(ActorTestGame::Log().empty()) << "nor did the test game's own verb";
	// The counter-check: a word outside the engine's map does reach the appended table, so the
	// empty list above means that the words were claimed and not that the table was never asked.
	NLogicCore::Action(NString("gameonlyword"), NHandle(), NHandle());
	EXPECT_EQ(gGameVerbs, std::vector<std::string>({"gameonlyword"}));
}
