// The presentation and motion-mode verbs of the tiers above combat: crawling, the HUD's visibility and a
// flyer's bobbing phase. (Default targets, attack rates and the next throw are combat's own tests; the
// music override is with the synth's tests; "dmgmod" with the damage modifier's.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VerbsFixture.h"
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
