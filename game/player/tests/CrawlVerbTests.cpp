// The player's crawl verb on built entities with the rows of the player and the tiers below it, the
// game answered by the shared recording fake: how it starts crawling, and a crawl with no surface near.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerRowsSupport.h"
#include "VerbsTestSupport.h"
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

// The suite keeps the name the test lists know these cases by (combat's verb tests share it).
class CombatVerbs : public AreaVerbsFixture
{
protected:
	CombatVerbs() : AreaVerbsFixture(PlayerTierRows()) {}
};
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
