// Combat's effect verbs on entities built with the rows of combat and the tiers below it, the game
// answered by the shared recording fake: contact damage switched, and the boss shared out among three
// spawn points.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "VerbsTestSupport.h"
#include "combat/CombatRows.h"
#include "combat/ContactComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "entity/NDataComponent.h"
#include "procgen/ProcgenRows.h"
#include "world/WorldRows.h"

namespace
{
// Sends script lines for the contact and orbishack verbs through Act and checks what they leave on
// the entities. The orbishack cases share a fixture that builds a boss and three tagged points and
// registers a callback for a made-up "record" verb. The boss's and clones' script functions call
// that verb, so each run lands in a static list with its self and other. The clones are found
// again through the handles stored in the boss's data component, which must therefore outlive them
// in each case and in TearDown.
std::span<const AreaRows> CombatTierRows()
{
	// The array is static because the returned span only points at it; a plain local would be gone
	// when the caller reads it.
	static const AreaRows rows[] = {WorldRows(), ProcgenRows(), CombatRows()};
	return rows;
}

class CombatEffectVerbs : public AreaVerbsFixture
{
protected:
	CombatEffectVerbs() : AreaVerbsFixture(CombatTierRows()) {}
};
} // namespace

TEST_F(CombatEffectVerbs, ContactSwitchesTheContactDamageOffAndOn)
{
	Defs.Add("Spike.ndd", "<Contact/>");
	NEntity* spike = Build("Spike.ndd");
	ASSERT_NE(spike, nullptr);
	ContactComponent* contact = spike->GetComponent<ContactComponent>();
	// The lines run in order on one component, so each starts from what the one before left.
	// "ENABLE" has to clear a set switch, and the last "disable" has to set it again after "on".
	const struct
	{
		const char* Line;
		bool Suppressed;
	} contacts[] = {{"contact Self Disable", true}, {"contact Self off", true}, {"contact Self", true},
	                {"contact Self ENABLE", false}, {"contact Self on", false}, {"contact Self disable", true}};
	for (const auto& c : contacts)
	{
		// "Self" in the line stands for the handle passed along with it.
		Act(c.Line, spike->GetHandle());
		EXPECT_EQ(contact->bSuppressContactDamage, c.Suppressed) << c.Line;
	}
	NEntityFactory::DestroyEntity(spike);
}

namespace
{
// A boss whose spawner builds its two clones, three spawn points and a recorder of the script
// functions the three run.
class OrbisHack : public CombatEffectVerbs
{
protected:
	void SetUp() override
	{
		CombatEffectVerbs::SetUp();
		// The list is static and outlives each fixture object, so runs of an earlier case have to
		// go first.
		gRuns.clear();
		NLogicApplicator::AddActionCallback(&Record);
		// Each function does nothing but name itself: running "Hurt" issues "record Hurt", which
		// Record catches and stores under "Hurt".
		const std::string script = "<Script><Function Name=\"Hurt\"><Action Text=\"record Hurt\"/></Function>"
		                           "<Function Name=\"HurtBad\"><Action Text=\"record HurtBad\"/></Function></Script>";
		Defs.Add("OrbClone.ndd", "<Spatial/>" + script);
		Defs.Add("Orbis.ndd", "<Spatial/><RNG><Rand Name=\"orbis\" Seed=\"1d\"/></RNG>"
		                      "<Spawn Template=\"OrbClone\" RNG=\"orbis\" Autonomous=\"false\"/><Data/>" +
		                          script);
		Defs.Add("OrbisSpawnPt.ndd", "<Spatial/><Tag><Tag Name=\"OrbisSpawnPt\"/></Tag>");
		Boss = Build("Orbis.ndd");
		ASSERT_NE(Boss, nullptr);
		for (int i = 0; i < 3; ++i)
		{
			Points.push_back(Build("OrbisSpawnPt.ndd"));
			ASSERT_NE(Points.back(), nullptr);
			// The points lie at x 100, 200 and 300 with the same y and z, so x alone tells which
			// point an entity was put on.
			SetMotion(Points.back(), NVec3(100.0f * static_cast<float>(i + 1), 40, 2), NVec3(), NVec3());
		}
		// The boss starts in motion so that "at rest" has something to clear; the refusal case
		// looks for the same velocity of 5, 5 to see that nothing touched it.
		SetMotion(Boss, NVec3(), NVec3(5, 5, 0), NVec3(1, 1, 0));
	}
	void TearDown() override
	{
		// The clones go before the boss, because Clones reads their handles from the boss's data
		// component.
		for (NEntity* clone : Clones())
			NEntityFactory::DestroyEntity(clone);
		for (NEntity* point : Points)
			NEntityFactory::DestroyEntity(point);
		NEntityFactory::DestroyEntity(Boss);
		CombatEffectVerbs::TearDown();
	}
	// The clones the boss stored, those that live.
	std::vector<NEntity*> Clones()
	{
		std::vector<NEntity*> clones;
		NDataComponent* data = Boss->GetComponent<NDataComponent>();
		for (const char* name : {"Clone1", "Clone2"})
		{
			GenericData value;
			// A name not stored yet, or a handle whose clone was destroyed, adds nothing, so this
			// can be called before the verb has run. Clone1 comes before Clone2, which the check
			// on the order of runs relies on.
			if (data->GetValue(NHashedString(name), value))
				if (NEntity* clone = Cast<NEntity>(value.GetHandle().Get()))
					clones.push_back(clone);
		}
		return clones;
	}
	void SetHurtLevel(int level)
	{
		NDataComponent* data = Boss->GetComponent<NDataComponent>();
		GenericData value;
		value.Type = GenDataType_Int;
		value.Data.Int = level;
		// The boss's definition declares no HurtLevel, so the value is created by name before it
		// is set.
		data->CreateMappedValue(NHashedString("HurtLevel"));
		ASSERT_TRUE(data->SetValue(NHashedString("HurtLevel"), value));
	}

	struct Run
	{
		std::string Function;
		NRTTIBase* Self;
		NRTTIBase* Other;
	};
	// Static like Record, which is registered as a plain function pointer and has no fixture
	// object to reach.
	static inline std::vector<Run> gRuns;
	static bool Record(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
	{
		// False leaves the other verbs to their own handlers; true below claims this one.
		if (verb != NHashedString("record"))
			return false;
		// Token 0 is the verb and token 1 the function's name. The handles are resolved here,
		// while the function runs, and kept as addresses to compare.
		gRuns.push_back({tokens.Data[1].getString(), self.Get(), other.Get()});
		return true;
	}

	NEntity* Boss = nullptr;
	std::vector<NEntity*> Points;
};
} // namespace

TEST_F(OrbisHack, PlacesTheBossAndItsTwoClonesOnTheThreePointsAtRest)
{
	Act("orbishack", Boss->GetHandle());
	const std::vector<NEntity*> clones = Clones();
	ASSERT_EQ(clones.size(), 2u) << "\"Clone1\" and \"Clone2\" hold the two clones";
	std::vector<float> xs;
	for (NEntity* placed : {Boss, clones[0], clones[1]})
	{
		const NSpatialState& state = Spatial(placed)->Game_Curr;
		xs.push_back(state.Position.x);
		EXPECT_EQ(state.Position.y, 40.0f);
		EXPECT_EQ(state.Position.z, 2.0f) << "x, y and z of the point";
		EXPECT_VEC3(state.Velocity, 0, 0, 0, "at rest");
		EXPECT_VEC3(state.Acceleration, 0, 0, 0, "at rest");
	}
	// Which entity lands on which point is left open, so the positions are sorted first: 300, 100,
	// 200 passes, while two entities on one point would show as a repeated value.
	std::sort(xs.begin(), xs.end());
	EXPECT_EQ(xs, (std::vector<float>{100, 200, 300})) << "one on each point";
	EXPECT_TRUE(gRuns.empty()) << "no HurtLevel: no script function";
}

TEST_F(OrbisHack, HurtLevelRunsHurtOrHurtBadOnTheClonesThenTheBoss)
{
	NEntity other(EEnforcement_None);
	const struct
	{
		int Level;
		const char* Function;
	} cases[] = {{1, "Hurt"}, {2, "HurtBad"}, {3, nullptr}};
	for (const auto& c : cases)
	{
		// The same boss serves all three levels. Its last clones are destroyed before the verb
		// stores new ones under the same two names, after which the old ones could no longer be
		// reached. On the first pass there are none.
		for (NEntity* clone : Clones())
			NEntityFactory::DestroyEntity(clone);
		gRuns.clear();
		SetHurtLevel(c.Level);
		Act("orbishack", Boss->GetHandle(), other.GetHandle());
		const std::vector<NEntity*> clones = Clones();
		ASSERT_EQ(clones.size(), 2u);
		if (c.Function == nullptr)
		{
			EXPECT_TRUE(gRuns.empty()) << "HurtLevel 3 runs nothing";
			continue;
		}
		ASSERT_EQ(gRuns.size(), 3u) << c.Level;
		const NRTTIBase* selves[] = {clones[0], clones[1], Boss};
		// Each clone runs its function with the boss as the other, while the boss, last, gets the
		// other that was passed to the action.
		const NRTTIBase* others[] = {Boss, Boss, &other};
		for (int i = 0; i < 3; ++i)
		{
			EXPECT_EQ(gRuns[i].Function, c.Function) << c.Level;
			EXPECT_EQ(gRuns[i].Self, selves[i]) << c.Level << " run " << i;
			EXPECT_EQ(gRuns[i].Other, others[i]) << c.Level << " run " << i;
		}
	}
}

TEST_F(OrbisHack, ClonesWithoutAPositionOrAScriptAreSkipped)
{
	// A spawner whose clones have neither a spatial nor a script component.
	Defs.Add("Husk.ndd", "<Data/>");
	// HurtLevel 1 asks for "Hurt", and of the three entities the boss alone has a script to run
	// it. The fixture's three points serve this boss too.
	Defs.Add("HuskBoss.ndd", "<Spatial/><RNG/><Spawn Template=\"Husk\" Autonomous=\"false\"/>"
	                         "<Data><Datum Name=\"HurtLevel\" Type=\"Int\" Value=\"1\"/></Data>"
	                         "<Script><Function Name=\"Hurt\"><Action Text=\"record Hurt\"/></Function></Script>");
	NEntity* boss = Build("HuskBoss.ndd");
	ASSERT_NE(boss, nullptr);
	SetMotion(boss, NVec3(), NVec3(5, 5, 0), NVec3());
	Act("orbishack", boss->GetHandle());
	const float x = Spatial(boss)->Game_Curr.Position.x;
	EXPECT_TRUE(x == 100.0f || x == 200.0f || x == 300.0f) << "the boss is placed: " << x;
	EXPECT_VEC3(Spatial(boss)->Game_Curr.Velocity, 0, 0, 0, "at rest");
	ASSERT_EQ(gRuns.size(), 1u) << "\"Hurt\" runs only where a script component exists";
	EXPECT_EQ(gRuns[0].Self, boss);
	NDataComponent* data = boss->GetComponent<NDataComponent>();
	// Clones reads the fixture's own boss, so the husks are looked up here by hand. They are
	// stored under both names even though they could not be placed.
	for (const char* name : {"Clone1", "Clone2"})
	{
		GenericData clone;
		ASSERT_TRUE(data->GetValue(NHashedString(name), clone)) << name;
		NEntityFactory::DestroyEntity(Cast<NEntity>(clone.GetHandle().Get()));
	}
	NEntityFactory::DestroyEntity(boss);
}

TEST_F(OrbisHack, RefusesWithoutThreePointsOrTheBossesComponents)
{
	// Two points left: the boss is not shared out and builds no clone.
	NEntityFactory::DestroyEntity(Points.back());
	// The pointer leaves the list with its entity, or TearDown would destroy it a second time.
	Points.pop_back();
	Act("orbishack", Boss->GetHandle());
	EXPECT_TRUE(Clones().empty());
	EXPECT_VEC3(Spatial(Boss)->Game_Curr.Velocity, 5, 5, 0, "untouched");

	// A boss without a spawner or random component: nothing, whatever the points.
	Points.push_back(Build("OrbisSpawnPt.ndd"));
	// Three points stand again, so a refusal now comes from the components this boss lacks.
	Defs.Add("Lone.ndd", "<Spatial/><Data/>");
	NEntity* lone = Build("Lone.ndd");
	ASSERT_NE(lone, nullptr);
	Act("orbishack", lone->GetHandle());
	// Without any self the verb has to return quietly; getting past this line is the check.
	Act("orbishack");
	NEntityFactory::DestroyEntity(lone);

	// A point deleted for good does not count.
	Defs.Add("DeadPt.ndd", "<Spatial/><Delete/><Tag><Tag Name=\"OrbisSpawnPt\"/></Tag>");
	NEntityFactory::DestroyEntity(Points.back());
	Points.pop_back();
	NEntity* dead = Build("DeadPt.ndd");
	ASSERT_NE(dead, nullptr);
	// The deleted point still exists as an entity and keeps its tag until it is destroyed below,
	// so the verb has to look at its deletion to leave it out.
	dead->GetComponent<NDeleteComponent>()->TryDelete(true);
	Act("orbishack", Boss->GetHandle());
	EXPECT_TRUE(Clones().empty()) << "two live points and a dead one";
	NEntityFactory::DestroyEntity(dead);
}
