// Combat's verbs on built entities: default targets, attack rates and the next throw. (Crawling, the
// HUD's visibility and a flyer's bobbing are the verbs of the tiers above; "dmgmod" is with the damage
// modifier's tests.)
#include <gtest/gtest.h>

#include "CombatTestRows.h"
#include "VerbsTestSupport.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"

namespace
{
class CombatVerbs : public AreaVerbsFixture
{
protected:
	// Each test adds the definitions it builds from through Defs, on top of the rows that
	// CombatTestRows() supplies.
	CombatVerbs() : AreaVerbsFixture(CombatTestRows()) {}
};
} // namespace

TEST_F(CombatVerbs, SetDefTargetAddsTheTargetUnderItsPriority)
{
	Defs.Add("Attacker.ndd", "<Combat/>");
	NEntity* attacker = Build("Attacker.ndd");
	// The target lives on the stack and must outlast the checks below, which compare what the
	// stored handles resolve to with its address.
	NEntity target(EEnforcement_None);
	ASSERT_NE(attacker, nullptr);
	CombatComponent* combat = attacker->GetComponent<CombatComponent>();
	ASSERT_NE(combat, nullptr);

	// Of these four lines only the first two add anything: no priority means key 0, then key 5.
	// "Nobody" names neither handle, so no list appears under 7, and the last line names no target
	// at all.
	Act("setdeftarget Self Other", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self Other 5", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self Nobody 7", attacker->GetHandle(), target.GetHandle());
	Act("setdeftarget Self", attacker->GetHandle(), target.GetHandle());
	ASSERT_EQ(combat->DefaultTargets.Count, 2u) << "priorities 0 and 5 only";
	// The lookup gives a pointer to the list of one priority, so both are checked for null before
	// their contents are read. The count of 1 at priority 0 also shows that the line without a
	// target added nothing there.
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
	// AIR_AttackHighCooldown carries "Attack" in the middle of its name, so a prefix or suffix
	// must not exclude a sequence. Idle is the control, and Haste is the value that a later line
	// asks for by name.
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
	// The lookup result is dereferenced unchecked, so pass only names of sequences defined above.
	auto rate = [&](const char* name) { return anim->GetSeqByName(NHashedString(name))->Rate; };

	Act("setattackrate 1.5", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 1.5f);
	EXPECT_FLOAT_EQ(rate("AttackLow"), 1.5f);
	EXPECT_FLOAT_EQ(rate("AIR_AttackHighCooldown"), 1.5f);
	EXPECT_FLOAT_EQ(rate("Idle"), 1.0f) << "other sequences keep their rate";
	// The rate is set, not multiplied: after 1.5, Haste gives 2.5 and not 3.75.
	Act("setattackrate Haste", anim->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackLow"), 2.5f) << "a named value, from the component's handle";
	Act("setattackrate 2", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 2.0f) << "an integer converts";
	// The rate is 2 at this point, so falling back to a default of 0 or 1 would show.
	Act("setattackrate", swordsman->GetHandle());
	EXPECT_FLOAT_EQ(rate("AttackHigh"), 2.0f) << "the keyword alone: nothing";
	NEntityFactory::DestroyEntity(swordsman);
}

TEST_F(CombatVerbs, SetNextThrowTakesTheDefinitionsNormalThrow)
{
	// Bomb is never built here; the verb reads its throw from the definition. Normal and Upwards
	// differ in both X and Y, so taking the wrong vector would fail.
	Defs.Add("Bomb", "<Throw><InitialVelocity Inherit=\"0.5\"><Normal><Vector X=\"100\" Y=\"-50\"/></Normal>"
	                 "<Upwards><Vector X=\"0\" Y=\"-300\"/></Upwards></InitialVelocity></Throw>");
	Defs.Add("Thrower.ndd", "<Throw/>");
	NEntity* thrower = Build("Thrower.ndd");
	ASSERT_NE(thrower, nullptr);
	AttachmentInformantComponent* informant = thrower->GetComponent<AttachmentInformantComponent>();
	ASSERT_NE(informant, nullptr);

	Act("setnextatt Self", thrower->GetHandle());
	EXPECT_TRUE(informant->NextEntity.IsEmpty()) << "without a definition name: nothing";
	// The self handle is empty and the thrower is passed as other, so the same line works only
	// once it says Other.
	Act("setnextthrow Self Bomb", NHandle(), thrower->GetHandle());
	EXPECT_TRUE(informant->NextEntity.IsEmpty()) << "Self names nothing here";
	Act("setnextthrow Other Bomb", NHandle(), thrower->GetHandle());
	EXPECT_EQ(informant->NextEntity, "Bomb");
	EXPECT_VEC3(informant->NextVelocity, 100, -50, 0, "the Normal throw");
	EXPECT_FLOAT_EQ(informant->Inherit, 0.5f);
	// This must follow the Bomb line: the velocity is then (100, -50, 0), so the zeros prove it is
	// overwritten and not merely left alone.
	Act("setnextatt Self Pebble", thrower->GetHandle());
	EXPECT_EQ(informant->NextEntity, "Pebble") << "an unknown definition is passed on";
	EXPECT_VEC3(informant->NextVelocity, 0, 0, 0, "and throws with no velocity");
	NEntityFactory::DestroyEntity(thrower);
}
