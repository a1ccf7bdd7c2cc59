// A flyer's bobbing phase, "initflying", on built entities with the rows of the objects and the tiers
// below them, the game answered by the shared recording fake.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectsRowsSupport.h"
#include "VerbsTestSupport.h"
#include "objects/FlyingComponent.h"

namespace
{
// The suite keeps the name the test lists know these cases by (combat's verb tests share it).
class CombatVerbs : public AreaVerbsFixture
{
protected:
	CombatVerbs() : AreaVerbsFixture(ObjectsTierRows()) {}
};
} // namespace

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
