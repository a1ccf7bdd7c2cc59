// The shipped bullet: every turret's shot is built from the content's definition, of the player tier's
// entity class, through the game's tables (the emitter's streams are combat's own tests).
#include <gtest/gtest.h>

#include <vector>

#include "TablesFixture.h"
#include "combat/BulletComponent.h"
#include "components/FakeComponentGameHost.h"
#include "components/NAllegianceComponent.h"
#include "components/NDefaultVocabulary.h"
#include "components/NDeleteComponent.h"
#include "components/NHealthComponent.h"
#include "components/NLifetimeComponent.h"
#include "entity/NDataComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"
#include "support/TestSupport.h"

namespace
{

class ProjectileTest : public TablesFixture
{
protected:
	void SetUp() override
	{
		TablesFixture::SetUp();
		Host.Added = [this](NEntity* entity) { Dynamic.push_back(entity); };
	}
	void TearDown() override
	{
		for (NEntity* entity : Dynamic)
			NEntityFactory::DestroyEntity(entity);
		Dynamic.clear();
		TablesFixture::TearDown();
	}

	componenttest::FakeComponentGameHost Host;
	// The entities handed to the game's dynamic list, owned by the test.
	std::vector<NEntity*> Dynamic;
};

TEST_F(ProjectileTest, TheGamesBulletHurtsLivesThreeSecondsAndGoesWhenItsBouncesRunOut)
{
	// The engine's words ("delete" among them), as the game's start-up installs them.
	InstallDefaultVocabulary();
	Defs.Add("Bullet.ndd", testsupport::ReadFile(testsupport::SourcePath("content/game/defs/Bullet.xml")));
	BulletStream stream;
	stream.Speed = 60.0f;
	stream.Bounces = 2;
	NSpatialComponent emitter(EEnforcement_None);
	NEntity* bullet = BulletComponent::Fire(stream, emitter);
	ASSERT_NE(bullet, nullptr);
	EXPECT_TRUE(bullet->IsA(NHashedString("TavrinEntity")));
	EXPECT_NE(bullet->GetComponent<NHealthComponent>(), nullptr) << "its touch hurts the player";
	NAllegianceComponent* side = bullet->GetComponent<NAllegianceComponent>();
	ASSERT_NE(side, nullptr);
	EXPECT_EQ(side->MyAllegiance, NAllegianceComponent::Allegiance_Enemy);
	ASSERT_NE(bullet->GetComponent<NLifetimeComponent>(), nullptr);
	EXPECT_FLOAT_EQ(bullet->GetComponent<NLifetimeComponent>()->LifetimeRemaining, 3.0f);

	NCollisionComponent* collision = bullet->GetComponent<NCollisionComponent>();
	ASSERT_NE(collision, nullptr);
	const NHashedString touch("OnTouch");
	collision->RunEvent(touch, collision->GetHandle(), NHandle());
	EXPECT_FALSE(bullet->GetComponent<NDeleteComponent>()->Deleted) << "one bounce left";
	GenericData bounces;
	ASSERT_TRUE(bullet->GetComponent<NDataComponent>()->GetValue(NHashedString("Bounces"), bounces));
	EXPECT_EQ(bounces.GetInt(), 1);
	collision->RunEvent(touch, collision->GetHandle(), NHandle());
	EXPECT_TRUE(bullet->GetComponent<NDeleteComponent>()->Deleted) << "the last bounce used up";
	RemoveDefaultVocabulary();
}

} // namespace
