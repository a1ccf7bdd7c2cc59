// The combat, presentation and motion-mode verbs: crawling, the HUD's visibility, default targets,
// attack rates, the next throw and a flyer's bobbing phase. (The music override is with the synth's
// tests; "dmgmod" with the damage modifier's.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VerbsFixture.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "crt/HUDComponent.h"
#include "objects/FlyingComponent.h"
#include "player/CrawlComponent.h"

namespace
{
// A crawl component that records how crawling was started.
class RecordingCrawl : public CrawlComponent
{
	NRTTI_DECLARE(RecordingCrawl, CrawlComponent)

public:
	explicit RecordingCrawl(EEnforcement) : CrawlComponent(EEnforcement_None) {}
	void StartCrawling(bool upSide, bool findSurface) override
	{
		Calls.push_back(std::string(upSide ? "up" : "-") + (findSurface ? " find" : " -"));
	}
	std::vector<std::string> Calls;
};

using CombatVerbs = VerbsFixture;
} // namespace

TEST_F(CombatVerbs, CrawlSearchesForASurfaceOnlyWithAnywhere)
{
	NEntity crawler(EEnforcement_None);
	RecordingCrawl* crawl = crawler.AddComponent<RecordingCrawl>();
	const struct
	{
		const char* Line;
		const char* Call;
	} cases[] = {
	    {"crawl ANYWHERE", "- find"}, {"crawl anywhere", "- find"}, {"crawl", "up -"},
	    {"crawl somewhere", "up -"},  {"crawl 1", "up -"},
	};
	for (const auto& c : cases)
	{
		crawl->Calls.clear();
		Act(c.Line, crawl->GetHandle());
		EXPECT_EQ(crawl->Calls, std::vector<std::string>{c.Call}) << c.Line;
	}

	// The component itself: crawling starts from rest; with no surface anywhere near, the probe ends it
	// again on its Up side.
	Defs.Add("Crawler.ndd", "<Spatial/><Crawl/>");
	NEntity* built = Build("Crawler.ndd");
	ASSERT_NE(built, nullptr);
	SetMotion(built, NVec3(), NVec3(5, 6, 0), NVec3(0, 300, 0));
	Act("crawl", built->GetHandle());
	CrawlComponent* real = built->GetComponent<CrawlComponent>();
	EXPECT_FALSE(real->bCrawling) << "nothing to crawl on";
	EXPECT_EQ(real->MySide, ECrawlSide_Up);
	EXPECT_VEC3(Spatial(built)->Game_Curr.Velocity, 0, 0, 0, "motion zeroed");
	EXPECT_VEC3(Spatial(built)->Game_Curr.Acceleration, 0, 0, 0, "motion zeroed");
	NEntityFactory::DestroyEntity(built);
}

TEST_F(CombatVerbs, SetHUDVisHoldsItsOwnReasonOnceAndLeavesTheStagingReason)
{
	NEntity player(EEnforcement_None);
	HUDComponent* hud = player.AddComponent<HUDComponent>();
	const NHashedString action("ActionSuppression");
	const NHashedString staging("StagingSuppression");

	Act("sethudvis false");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "no player: nothing";
	Host.Player = &player;
	Act("sethudvis");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "the keyword alone: nothing";
	Act("sethudvis false");
	Act("sethudvis false");
	EXPECT_EQ(hud->Suppression.Count, 1u) << "the reason is held once";
	Act("sethudvis true");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "one true shows the HUD again";

	hud->Suppression.insert(staging);
	Act("sethudvis false");
	EXPECT_TRUE(hud->Suppression.contains(action));
	Act("sethudvis true");
	EXPECT_FALSE(hud->Suppression.contains(action));
	EXPECT_TRUE(hud->Suppression.contains(staging)) << "a staging card still hides the HUD";
}

TEST_F(CombatVerbs, SetDefTargetAddsTheTargetUnderItsPriority)
{
	Defs.Add("Attacker.ndd", "<Combat/>");
	NEntity* attacker = Build("Attacker.ndd");
	NEntity target(EEnforcement_None);
	ASSERT_NE(attacker, nullptr);
	CombatComponent* combat = attacker->GetComponent<CombatComponent>();
	ASSERT_NE(combat, nullptr);

	Act("setdeftarget Self Other", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self Other 5", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self Nobody 7", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self", attacker->GetHandle(), target.GetHandle());
	ASSERT_EQ(combat->DefaultTargets.Count, 2u) << "priorities 0 and 5 only";
	const NUtilVector<NHandle>* atZero = combat->DefaultTargets(0.0f);
	const NUtilVector<NHandle>* atFive = combat->DefaultTargets(5.0f);
	ASSERT_TRUE(atZero != nullptr && atFive != nullptr);
	EXPECT_EQ(atZero->Count, 1u);
	EXPECT_EQ(atZero->Data[0].Get(), &target) << "without a priority: 0";
	EXPECT_EQ(atFive->Data[0].Get(), &target);
	NEntityFactory::DestroyEntity(attacker);
}

TEST_F(CombatVerbs, SetAttackRateRatesTheAttackSequencesTheEntityHas)
{
	Defs.Add("Swordsman.ndd", "<Data><Datum Name=\"Haste\" Type=\"Float\" Value=\"2.5\"/></Data><Anim>"
	                          "<Sequence Name=\"Idle\"><Frame X=\"0\" Y=\"0\" W=\"8\" H=\"8\"/></Sequence>"
	                          "<Sequence Name=\"AttackHigh\"><Frame X=\"0\" Y=\"0\" W=\"8\" H=\"8\"/></Sequence>"
	                          "<Sequence Name=\"AttackLow\"><Frame X=\"0\" Y=\"0\" W=\"8\" H=\"8\"/></Sequence>"
	                          "<Sequence Name=\"AIR_AttackHighCooldown\"><Frame X=\"0\" Y=\"0\" W=\"8\" H=\"8\"/>"
	                          "</Sequence></Anim>");
	NEntity* swordsman = Build("Swordsman.ndd");
	ASSERT_NE(swordsman, nullptr);
	NAnimComponent* anim = swordsman->GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);
	auto rate = [&](const char* name) { return anim->GetSeqByName(NHashedString(name))->Rate; };

	Act("setattackrate 1.5", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 1.5f);
	EXPECT_FLOAT_EQ(rate("AttackLow"), 1.5f);
	EXPECT_FLOAT_EQ(rate("AIR_AttackHighCooldown"), 1.5f);
	EXPECT_FLOAT_EQ(rate("Idle"), 1.0f) << "other sequences keep their rate";
	Act("setattackrate Haste", anim->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackLow"), 2.5f) << "a named value, from the component's handle";
	Act("setattackrate 2", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 2.0f) << "an integer converts";
	Act("setattackrate", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 2.0f) << "the keyword alone: nothing";
	NEntityFactory::DestroyEntity(swordsman);
}

TEST_F(CombatVerbs, SetNextThrowTakesTheDefinitionsNormalThrow)
{
	Defs.Add("Bomb", "<Throw><InitialVelocity Inherit=\"0.5\"><Normal><Vector X=\"100\" Y=\"-50\"/></Normal>"
	                 "<Upwards><Vector X=\"0\" Y=\"-300\"/></Upwards></InitialVelocity></Throw>");
	Defs.Add("Thrower.ndd", "<Throw/>");
	NEntity* thrower = Build("Thrower.ndd");
	ASSERT_NE(thrower, nullptr);
	AttachmentInformantComponent* informant = thrower->GetComponent<AttachmentInformantComponent>();
	ASSERT_NE(informant, nullptr);

	Act("setnextatt Self", thrower->GetHandle());
	EXPECT_TRUE(informant->NextEntity.IsEmpty()) << "without a definition name: nothing";
	Act("setnextthrow Self Bomb", NHandle(), thrower->GetHandle());
	EXPECT_TRUE(informant->NextEntity.IsEmpty()) << "Self names nothing here";
	Act("setnextthrow Other Bomb", NHandle(), thrower->GetHandle());
	EXPECT_EQ(informant->NextEntity, "Bomb");
	EXPECT_VEC3(informant->NextVelocity, 100, -50, 0, "the Normal throw");
	EXPECT_FLOAT_EQ(informant->Inherit, 0.5f);
	Act("setnextatt Self Pebble", thrower->GetHandle());
	EXPECT_EQ(informant->NextEntity, "Pebble") << "an unknown definition is passed on";
	EXPECT_VEC3(informant->NextVelocity, 0, 0, 0, "and throws with no velocity");
	NEntityFactory::DestroyEntity(thrower);
}

TEST_F(CombatVerbs, InitFlyingBobsTheFlyerWithinTwelveUnits)
{
	Defs.Add("Bobber.ndd", "<Spatial/><Flying/><RNG/>");
	Defs.Add("Stone.ndd", "<Spatial/><RNG/>");
	NEntity* bobber = Build("Bobber.ndd");
	NEntity* stone = Build("Stone.ndd");
	ASSERT_TRUE(bobber != nullptr && stone != nullptr);
	SetMotion(bobber, NVec3(10, 50, 0), NVec3(), NVec3());
	SetMotion(stone, NVec3(10, 50, 0), NVec3(), NVec3());
	Act("initflying Self", bobber->GetHandle());
	Act("initflying Self", stone->GetHandle());
	Act("initflying", bobber->GetHandle());
	const NVec3 at = Spatial(bobber)->Game_Curr.Position;
	EXPECT_EQ(at.x, 10.0f);
	EXPECT_NE(at.y, 50.0f) << "moved once along its bobbing curve";
	EXPECT_LE(std::fabs(at.y - 50.0f), 12.0f);
	EXPECT_EQ(Spatial(stone)->Game_Curr.Position.y, 50.0f) << "no flying component: nothing";
	NEntityFactory::DestroyEntity(bobber);
	NEntityFactory::DestroyEntity(stone);
}
