// The game's actor entity: which of its components' steps each fixed step runs, recorded by
// components that log their calls instead of moving anything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "components/NAIComponent.h"
#include "components/NHealthComponent.h"
#include "objects/FlyingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/CrawlComponent.h"
#include "player/TavrinEntity.h"

namespace
{
using Log = std::vector<std::string>;

// Only x is written, cut to a whole number, so a move of (1, 0, 0) with a jump reads "(1,jump)". A
// difference in y or z does not show in the log.
std::string MoveText(const NVec3& move, bool jump)
{
	return "(" + std::to_string(static_cast<int>(move.x)) + (jump ? ",jump)" : ",no)");
}

// Each override replaces the real step with one log entry and does not call the base, so no
// velocity or position changes. The order of the strings is the order in which the entity made the
// calls.
class RecordingPhysics : public NPhysicsComponent
{
public:
	explicit RecordingPhysics(Log& log) : NPhysicsComponent(EEnforcement_None), Calls(log) {}
	// The expected logs contain only the plain "F1", even for the walker whose AI wishes a jump,
	// so a held jump reaching this step would fail its case.
	void Function1_GravityUpkeep(bool jumpHeld) override { Calls.push_back(jumpHeld ? "F1(held)" : "F1"); }
	void Function2_ApplyMoveAttempt(const NVec3& move, bool pressed, bool held, bool, float, bool) override
	{
		// "jump" needs both flags: a call with pressed set but held clear reads as "no".
		// "F2(1,jump)" therefore proves that the AI's single wish arrives as both.
		Calls.push_back("F2" + MoveText(move, pressed && held));
	}
	void Function2_NonSentient() override { Calls.push_back("F2NonSentient"); }
	void Function3_PrepareIntegration(const NVec3& move, bool jump, bool) override
	{
		Calls.push_back("F3" + MoveText(move, jump));
	}
	void Function4_CommitUpkeep(float) override { Calls.push_back("F4"); }
	void Function5_Integrate(float) override { Calls.push_back("F5"); }
	void Function6_ApplyTerminalVelocity() override { Calls.push_back("F6"); }
	void Function7_TickGracePeriods(float) override { Calls.push_back("F7"); }
	// A reference to the fixture's log, so the components of one entity write into a single
	// sequence and their relative order can be compared. The log must outlive the component.
	Log& Calls;
};

// "Spatial" in a log means the entity integrated through this component itself; where physics
// runs, the expected logs have "F5" instead.
class RecordingSpatial : public NSpatialComponent
{
public:
	explicit RecordingSpatial(Log& log) : NSpatialComponent(EEnforcement_None), Calls(log) {}
	void Integrate(float) override { Calls.push_back("Spatial"); }
	Log& Calls;
};

class RecordingHealth : public NHealthComponent
{
public:
	explicit RecordingHealth(Log& log) : NHealthComponent(EEnforcement_None), Calls(log) {}
	void KnockbackUpkeep(float) override { Calls.push_back("Knockback"); }
	Log& Calls;
};

// Separate entries for preparing and integrating show that the first belongs to the calculate pass
// and the second to the commit pass.
class RecordingCrawl : public CrawlComponent
{
public:
	explicit RecordingCrawl(Log& log) : CrawlComponent(EEnforcement_None), Calls(log) {}
	void PrepareMove(float) override { Calls.push_back("CrawlPrepare"); }
	void Integrate(float) override { Calls.push_back("CrawlIntegrate"); }
	Log& Calls;
};

// What an entity of one case carries.
struct Carried
{
	// The one component present by default, so a case without it has to clear this explicitly.
	bool Spatial = true;
	bool Physics = false;
	// Read only when Physics is set; alone it has no effect on the entity built.
	bool Suppressed = false;
	bool Crawl = false;
	// 0 none, 1 active, 2 inactive.
	int Flying = 0;
	bool AI = false;
	bool FakingNonSentience = false;
	bool Health = false;
	// Read only when Health is set, like HealthLeft.
	bool HealthSuppressesMotion = false;
	float HealthLeft = 1.0f;
};

struct DispatchCase
{
	const char* Name;
	Carried With;
	// Handed unchanged to both passes: 2 in the fixed step cases, 4 in the rendered-frame case.
	unsigned char Mask;
	// The complete log expected of each pass, in order; an empty one demands that no recorder was
	// called.
	Log Calc;
	Log Commit;
};

class TavrinEntityTest : public physicstest::PhysicsTest
{
protected:
	// The entity of a case; its AI wishes a move of 1 to the right with a jump.
	std::unique_ptr<TavrinEntity> Make(const Carried& with)
	{
		// Recorders are adopted under the class name of the base they stand in for, not under a
		// name of their own. A new recorder must do the same.
		std::unique_ptr<TavrinEntity> entity(new TavrinEntity(EEnforcement_None));
		if (with.Spatial)
			entity->AdoptComponent(new RecordingSpatial(Calls), NSpatialComponent::StaticGetClassName());
		if (with.Physics)
		{
			RecordingPhysics* physics = new RecordingPhysics(Calls);
			physics->bSuppressPhysics = with.Suppressed;
			entity->AdoptComponent(physics, NPhysicsComponent::StaticGetClassName());
		}
		if (with.Crawl)
			entity->AdoptComponent(new RecordingCrawl(Calls), CrawlComponent::StaticGetClassName());
		// The flying component is a real one and logs nothing; its effect is seen only in which
		// other steps run. 1 gives an active component, 2 one that is present but inactive.
		if (with.Flying != 0)
			entity->AddComponent<FlyingComponent>()->bActive = with.Flying == 1;
		if (with.AI)
		{
			NAIComponent* ai = entity->AddComponent<NAIComponent>();
			// A wish that is not zero on either count, so "(0,no)" in a log can only mean that the
			// entity withheld it.
			ai->MoveAttempt = NVec3(1.0f, 0.0f, 0.0f);
			ai->bJumpAttempt = true;
			ai->bFakingNonSentience = with.FakingNonSentience;
		}
		if (with.Health)
		{
			RecordingHealth* health = new RecordingHealth(Calls);
			entity->AdoptComponent(health, NHealthComponent::StaticGetClassName());
			health->Health = with.HealthLeft;
			// With no shield, Health is the only one of the two values that differs between cases.
			health->Shield = 0.0f;
			if (with.HealthSuppressesMotion)
			{
				// The stunned case needs both the option to freeze and the hurt state itself.
				health->bFreezeWhenStunned = true;
				health->MyHurtState = NHealthComponent::HURT_STUNNED;
			}
		}
		return entity;
	}

	Log Calls;
};

// Each row gets a fresh entity, runs the calculate pass and then the commit pass once, and
// compares the whole log of each, so an extra, missing or reordered step fails.
TEST_F(TavrinEntityTest, EachFixedStepRunsTheStepsItsComponentsCallFor)
{
	const Carried spatialOnly;
	Carried none;
	none.Spatial = false;
	// The cases are built by copying an earlier one and changing a field, so a change to one
	// spreads to its copies: deadWalker takes its AI and health from walker, which takes its
	// physics from physicsOnly.
	Carried crawler;
	crawler.Crawl = true;
	Carried crawlerSuppressed = crawler;
	crawlerSuppressed.Physics = crawlerSuppressed.Suppressed = true;
	Carried crawlerWithPhysics = crawler;
	crawlerWithPhysics.Physics = true;
	Carried physicsOnly;
	// The spatial component stays on here, yet "Spatial" is absent from the expected log: with
	// physics running, the entity does not integrate it separately.
	physicsOnly.Physics = true;
	Carried physicsSuppressed = physicsOnly;
	physicsSuppressed.Suppressed = true;
	Carried walker = physicsOnly;
	walker.AI = walker.Health = true;
	Carried stunned = walker;
	stunned.HealthSuppressesMotion = true;
	Carried faking = walker;
	faking.FakingNonSentience = true;
	Carried activeFlyer;
	activeFlyer.Flying = 1;
	activeFlyer.Health = true;
	Carried inactiveFlyer = activeFlyer;
	inactiveFlyer.Flying = 2;
	// Compare with deadWalker below: at zero health the flyer loses its knockback step while the
	// physics body keeps it.
	Carried deadFlyer = activeFlyer;
	deadFlyer.HealthLeft = 0.0f;
	Carried flyerWithPhysics = activeFlyer;
	flyerWithPhysics.Physics = true;
	Carried deadWalker = walker;
	deadWalker.HealthLeft = 0.0f;

	const Log physicsCommit = {"F4", "F5", "F6", "F7"};
	// Knockback sits between F4 and F5, so it runs before the integration of the same step. It
	// appears in the physics cases that carry health.
	const Log physicsCommitWithKnockback = {"F4", "Knockback", "F5", "F6", "F7"};
	// The calculate pass without a thinking mover: F2 is swapped for its non-sentient form and F3
	// gets a zero move without a jump. An AI that fakes non-sentience gives the same log although
	// its wishes are set.
	const Log nonSentient = {"F1", "F2NonSentient", "F3(0,no)"};
	const DispatchCase cases[] = {
	    {"a rendered-frame tick changes nothing", walker, 4, {}, {}},
	    {"only a spatial component integrates", spatialOnly, 2, {}, {"Spatial"}},
	    {"neither spatial nor physics does nothing", none, 2, {}, {}},
	    {"a crawler without physics crawls", crawler, 2, {"CrawlPrepare"}, {"CrawlIntegrate"}},
	    {"a crawler with suppressed physics crawls", crawlerSuppressed, 2, {"CrawlPrepare"}, {"CrawlIntegrate"}},
	    {"a crawler with physics on runs the physics", crawlerWithPhysics, 2, nonSentient, physicsCommit},
	    {"physics without AI or health", physicsOnly, 2, nonSentient, physicsCommit},
	    {"suppressed physics without a crawler still steps", physicsSuppressed, 2, nonSentient, physicsCommit},
	    {"an AI walker hands its wishes on", walker, 2, {"F1", "F2(1,jump)", "F3(1,jump)"}, physicsCommitWithKnockback},
	    {"a stunned walker moves nowhere", stunned, 2, {"F1", "F2(0,no)", "F3(0,no)"}, physicsCommitWithKnockback},
	    {"an AI faking non-sentience", faking, 2, nonSentient, physicsCommitWithKnockback},
	    {"a dead physics body still takes knockback",
	     deadWalker,
	     2,
	     {"F1", "F2(1,jump)", "F3(1,jump)"},
	     physicsCommitWithKnockback},
	    {"an active flyer takes knockback, then integrates", activeFlyer, 2, {}, {"Knockback", "Spatial"}},
	    {"an inactive flyer integrates without knockback", inactiveFlyer, 2, {}, {"Spatial"}},
	    {"a dead flyer integrates without knockback", deadFlyer, 2, {}, {"Spatial"}},
	    {"a flyer with physics on runs the physics", flyerWithPhysics, 2, nonSentient, physicsCommitWithKnockback},
	};
	for (const DispatchCase& c : cases)
	{
		std::unique_ptr<TavrinEntity> entity = Make(c.With);
		// Drops whatever was logged while the entity was built, so the comparison covers the
		// calculate pass alone; the second clear does the same for the commit pass.
		Calls.clear();
		entity->Tick_CalcUpdate(1.0f / 60.0f, c.Mask);
		EXPECT_EQ(Calls, c.Calc) << c.Name << ": calculate pass";
		Calls.clear();
		entity->Tick_CommitUpdate(1.0f / 60.0f, c.Mask);
		EXPECT_EQ(Calls, c.Commit) << c.Name << ": commit pass";
	}
}

} // namespace
