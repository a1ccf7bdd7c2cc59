// The combat component's attack states, targets, saved block and instigator chain, and the contact
// switch, on entities built from cooked definitions with combat's rows and those below it.
#include <gtest/gtest.h>

#include <string>

#include "CombatTestRows.h"
#include "RowsTestSupport.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NHandlerComponent.h"
#include "entity/NSerialDataPackage.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"

namespace
{

// Drives the combat component and the contact switch directly and checks the state they expose, on
// entities put together by hand with AddComponent or built from definition text registered in
// Defs. Targets and handlers are held as handles, so several cases destroy an entity on purpose
// and then ask the component again. The fixture's two helpers serve the save case: one gives an
// entity's GUID as text to splice into a definition, the other passes a saved block from one
// component to another. Entities from Build are destroyed by the case that made them, while the
// hand-made ones are locals.
class CombatTest : public RowsFixture
{
protected:
	CombatTest() : RowsFixture(CombatTestRows()) {}

	// The GUID text of a built entity, as definitions and saves name it.
	static std::string GUIDOf(NEntity* entity)
	{
		return NSerialComponent::HandleToString(::GetHandle(entity)).getString();
	}
	// Saves the component's block and applies it to a fresh component, as a load does.
	template <class T> static void SaveAndLoad(T& from, T& to, NDefFileNode* saved = nullptr)
	{
		NDefFileNode block;
		NUtilVector<NString> strings;
		from.CollateSerialData(block, strings);
		// The true marks the block as a saved one, and the strings collected with it have to come
		// along.
		to.ApplyDefinitionData(block, strings, true);
		if (saved != nullptr)
			*saved = block;
	}
};

TEST_F(CombatTest, EachAttackQueryAnswersForExactlyItsSequences)
{
	NEntity body(EEnforcement_None);
	CombatComponent* combat = body.AddComponent<CombatComponent>();
	EXPECT_FALSE(combat->IsAttacking()) << "no animation component";
	EXPECT_FALSE(combat->IsCoolingDown());
	EXPECT_FALSE(combat->IsVerticalAttack());

	const char* names[] = {
	    "AttackHighWindup", "AttackHigh", "AIR_AttackHighWindup", "AIR_AttackHigh",         "AttackLow", "DownThrust",
	    "UpThrust",         "StabUp",     "AttackHighCooldown",   "AIR_AttackHighCooldown", "Idle"};
	NAnimComponent* anim = body.AddComponent<NAnimComponent>();
	for (const char* name : names)
		anim->Sequences.push(new NAnimSequence(anim, NHashedString(name)));
	// Each pass rewrites bPlaying on all eleven sequences. If the previous pass's flag stayed set,
	// "Idle", which comes last, would be asked about while the attacks before it still counted as
	// playing.
	for (const char* name : names)
	{
		// Exactly this sequence playing.
		for (uint32_t i = 0; i < anim->Sequences.Count; ++i)
			anim->Sequences.Data[i]->bPlaying = anim->Sequences.Data[i]->Name == NHashedString(name);
		const std::string n(name);
		// The expected answers come from the name itself: "AIR_AttackHighCooldown" contains
		// "Cooldown", so it must cool down and not attack, while "AttackHighWindup" already counts
		// as attacking.
		const bool attack = n != "Idle" && n.find("Cooldown") == std::string::npos;
		EXPECT_EQ(combat->IsAttacking(), attack) << name;
		EXPECT_EQ(combat->IsCoolingDown(), n.find("Cooldown") != std::string::npos) << name;
		EXPECT_EQ(combat->IsDownThrust(), n == "DownThrust") << name;
		EXPECT_EQ(combat->IsUpThrust(), n == "UpThrust") << name;
		EXPECT_EQ(combat->IsStabUp(), n == "StabUp") << name;
		// The three thrusts are attacks and vertical at once; "AttackHigh" is an attack but not
		// vertical.
		EXPECT_EQ(combat->IsVerticalAttack(), n == "DownThrust" || n == "UpThrust" || n == "StabUp") << name;
	}
}

TEST_F(CombatTest, TheHighestLivingDefaultTargetLeadsUntilTheFixedStepPrunesIt)
{
	Defs.Add("Target.ndd", "<Spatial/>");
	NEntity* low = Build("Target.ndd");
	NEntity* high = Build("Target.ndd");
	NEntity* chosen = Build("Target.ndd");
	ASSERT_TRUE(low != nullptr && high != nullptr && chosen != nullptr);
	NEntity body(EEnforcement_None);
	CombatComponent* combat = body.AddComponent<CombatComponent>();
	EXPECT_EQ(combat->GetTargetEnemy().Get(), nullptr) << "no targets at all";
	combat->SetDefaultTargetEnemy(::GetHandle(low), 1.0f);
	combat->SetDefaultTargetEnemy(::GetHandle(high), 5.0f);
	// If the empty handle were kept, its priority of 9 would put it ahead of both living targets.
	combat->SetDefaultTargetEnemy(NHandle(), 9.0f);
	EXPECT_FALSE(combat->DefaultTargets.exists(9.0f)) << "a handle that resolves to nothing is not kept";
	EXPECT_EQ(combat->GetTargetEnemy().Get(), high) << "priority 5 over 1";
	combat->SetTargetEnemy(::GetHandle(chosen));
	EXPECT_EQ(combat->GetTargetEnemy().Get(), chosen) << "the explicit target wins while it lives";
	// The component still holds the handle of the destroyed entity. It now resolves to nothing,
	// which sends the query back to the default targets.
	NEntityFactory::DestroyEntity(chosen);
	EXPECT_EQ(combat->GetTargetEnemy().Get(), high) << "a dead explicit target falls back";

	NEntityFactory::DestroyEntity(high);
	// The entry under 5 is still in the map here, as the check after the rendered frame shows. The
	// query skips its dead handle and goes on to priority 1 without removing anything.
	EXPECT_EQ(combat->GetTargetEnemy().Get(), low) << "the dead first handle is passed over";
	// Both ticks pass the same 1/64 second, so the tick group alone decides between keeping and
	// pruning.
	combat->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_Render);
	EXPECT_TRUE(combat->DefaultTargets.exists(5.0f)) << "a rendered frame prunes nothing";
	combat->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);
	EXPECT_FALSE(combat->DefaultTargets.exists(5.0f)) << "the fixed step drops the emptied priority";
	EXPECT_TRUE(combat->DefaultTargets.exists(1.0f));
	NEntityFactory::DestroyEntity(low);
}

TEST_F(CombatTest, DefinitionKeysRoleAndTheSavedTargets)
{
	// The other role is a word no case names a definition by: a name's first spelling stays interned for
	// the whole program (the hashed-string table outlives every case), and a definition is found by that
	// spelling, so a "sword" here left the later cases' "Sword" item without its file.
	Defs.Add("Alive.ndd", "<GUID GUID=\"00005160\"/>");
	Defs.Add("Doomed.ndd", "<GUID GUID=\"00005161\"/>");
	Defs.Add("Gone.ndd", "<GUID GUID=\"00005162\"/>");
	NEntity* alive = Build("Alive.ndd");
	NEntity* doomed = Build("Doomed.ndd");
	NEntity* gone = Build("Gone.ndd");
	ASSERT_TRUE(alive != nullptr && doomed != nullptr && gone != nullptr);
	// The text must be taken while the entity lives, because it is made from the entity's handle.
	const std::string goneGUID = GUIDOf(gone);
	NEntityFactory::DestroyEntity(gone);
	// Four targets are listed and two are kept: the living one at 2.5 and the doomed one, still
	// alive at this point, at 1. The third names a living entity but has no Priority. The fourth
	// has the highest priority, 7, but names an entity already destroyed. The second Combat block
	// comes after the first to show that another role leaves the weapon flag set.
	Defs.Add("Fighter.ndd", "<Combat Role=\"WEAPON\" Damage=\"2\" Knockback=\"96\" Falloff=\"3\" Type=\"Fire\">"
	                        "<DefTargets>"
	                        "<DefTarget TargetGUID=\"" +
	                            GUIDOf(alive) +
	                            "\" Priority=\"2.5\"/>"
	                            "<DefTarget TargetGUID=\"" +
	                            GUIDOf(doomed) +
	                            "\" Priority=\"1\"/>"
	                            "<DefTarget TargetGUID=\"" +
	                            GUIDOf(alive) +
	                            "\"/>"
	                            "<DefTarget TargetGUID=\"" +
	                            goneGUID +
	                            "\" Priority=\"7\"/>"
	                            "</DefTargets></Combat>"
	                            "<Combat Role=\"lancer\"/>");
	NEntity* fighter = Build("Fighter.ndd");
	ASSERT_NE(fighter, nullptr);
	CombatComponent* combat = fighter->GetComponent<CombatComponent>();
	ASSERT_NE(combat, nullptr);
	EXPECT_TRUE(combat->bIsWeapon) << "\"WEAPON\" in any case; a later other role does not clear it";
	EXPECT_FLOAT_EQ(combat->Damage, 2.0f);
	EXPECT_FLOAT_EQ(combat->Knockback, 96.0f);
	EXPECT_FLOAT_EQ(combat->Falloff, 3.0f);
	EXPECT_EQ(combat->Type, NHashedString("Fire"));
	EXPECT_EQ(combat->DefaultTargets.Count, 2u) << "no Priority, or a dead GUID: not kept";
	EXPECT_FALSE(combat->DefaultTargets.exists(7.0f));

	// A component without an entity shows the constructor's defaults, with no definition applied
	// to it.
	CombatComponent plain(EEnforcement_None);
	EXPECT_FALSE(plain.bIsWeapon);
	EXPECT_FLOAT_EQ(plain.Falloff, 1.0f);
	EXPECT_EQ(plain.Type, NHashedString("DAMAGE_TYPE_UNKNOWN"));
	EXPECT_EQ(plain.TickPriority, -50);

	combat->SetTargetEnemy(::GetHandle(alive));
	// No fixed step runs between this and the save, so no tick has pruned the entry under priority
	// 1 and the save itself has to leave the dead target out.
	NEntityFactory::DestroyEntity(doomed);
	CombatComponent loaded(EEnforcement_None);
	NDefFileNode saved;
	SaveAndLoad(*combat, loaded, &saved);
	const NDefFileNode& targets = saved.GetChildByName(NHashedString("DefTargets"));
	ASSERT_EQ(targets.Children.Count, 1u) << "only the live target is written";
	// Priorities are saved as text with six decimals, so the 2.5 of the definition comes out as
	// "2.500000".
	EXPECT_STREQ(targets.Children.Data[0].GetKeyValue(NHashedString("Priority")).getString(), "2.500000");
	EXPECT_FALSE(saved.HasKey(NHashedString("Damage"))) << "the weapon's values come from the definition";
	// The explicit and the default target are the same entity here, so the next check asks the
	// default list alone to show that it was restored too.
	EXPECT_EQ(loaded.GetTargetEnemy().Get(), alive);
	EXPECT_EQ(loaded.GetTopmostDefaultTargetEnemy().Get(), alive);
	EXPECT_FALSE(loaded.bIsWeapon) << "the role is not saved";
	NEntityFactory::DestroyEntity(fighter);
	NEntityFactory::DestroyEntity(alive);
}

TEST_F(CombatTest, TheInstigatorIsFoundThroughHandlersAndParentsAndACycleEnds)
{
	NEntity wielder(EEnforcement_None);
	NEntity blade(EEnforcement_None);
	NEntity thrown(EEnforcement_None);
	blade.AddComponent<NAttachmentComponent>();
	// The blade has no handler, so its way up to the wielder is the Base of its basing component.
	blade.AddComponent<NBasingComponent>()->Base = &wielder;
	CombatComponent* bladeCombat = blade.AddComponent<CombatComponent>();
	thrown.AddComponent<NHandlerComponent>()->MyHandler = ::GetHandle(&blade);
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(&wielder)).Get(), &wielder) << "no handler, no parent";
	// The search may start from a component's handle as well as an entity's; it goes on from the
	// entity that carries the component.
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(bladeCombat)).Get(), &wielder)
	    << "an attached blade answers to its wielder, from its own component";
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(&thrown)).Get(), &wielder)
	    << "a thrown blade: its handler, then the handler's parent";

	// A definition or a save can close the chain: A's handler B, B's handler A.
	NEntity a(EEnforcement_None);
	NEntity b(EEnforcement_None);
	a.AddComponent<NHandlerComponent>()->MyHandler = ::GetHandle(&b);
	b.AddComponent<NHandlerComponent>()->MyHandler = ::GetHandle(&a);
	// From A the walk steps to B, whose handler is A again. A has been visited, so B is the
	// answer; starting from B gives A in the same way.
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(&a)).Get(), &b) << "ends before the repeat";
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(&b)).Get(), &a);
	NEntity self(EEnforcement_None);
	// The shortest cycle: the first step already leads back to the start, so the start is the
	// answer.
	self.AddComponent<NHandlerComponent>()->MyHandler = ::GetHandle(&self);
	EXPECT_EQ(CombatComponent::ResolveInstigator(::GetHandle(&self)).Get(), &self) << "its own handler";
	// Drops the blade's link to the wielder before the locals are torn down.
	blade.GetComponent<NBasingComponent>()->Base = nullptr;
}

TEST_F(CombatTest, TheContactSwitchReadsEitherKeyAndSurvivesASave)
{
	struct Case
	{
		const char* Name;
		const char* Block;
		bool Suppressed;
	};
	// The third block sets the two keys against each other: the definition's says true, the nested
	// saved one says false, and false must come out.
	const Case cases[] = {
	    {"no keys", "<Contact/>", false},
	    {"SuppressDamage true", "<Contact SuppressDamage=\"true\"/>", true},
	    {"the saved key wins", "<Contact SuppressDamage=\"true\"><EZNode bSuppressContactDamage=\"false\"/></Contact>",
	     false},
	};
	int files = 0;
	for (const Case& c : cases)
	{
		// Each case its own file: the definition manager keeps a file once read.
		const std::string file = "Harmless" + std::to_string(++files) + ".ndd";
		Defs.Add(file, c.Block);
		NEntity* entity = Build(file);
		ASSERT_NE(entity, nullptr) << c.Name;
		ContactComponent* contact = entity->GetComponent<ContactComponent>();
		ASSERT_NE(contact, nullptr) << c.Name;
		EXPECT_EQ(contact->bSuppressContactDamage, c.Suppressed) << c.Name;
		NEntityFactory::DestroyEntity(entity);
	}

	// As "contact <entity> disable" leaves it, through a save and a rebuild of the same GUID.
	Defs.Add("Guard.ndd", "<GUID GUID=\"00005150\"/><Contact/>");
	NEntity* guard = Build("Guard.ndd");
	ASSERT_NE(guard, nullptr);
	guard->GetComponent<ContactComponent>()->bSuppressContactDamage = true;
	// Destroying the guard is what puts its state aside under its GUID, so the flag has to be set
	// before this.
	NEntityFactory::DestroyEntity(guard);
	// The Contact block has no key, and the first case above shows that such a block gives false.
	// A true after this build can therefore come only from the state kept for the GUID.
	guard = Build("Guard.ndd");
	ASSERT_NE(guard, nullptr);
	EXPECT_TRUE(guard->GetComponent<ContactComponent>()->bSuppressContactDamage) << "still harmless after a reload";
	NEntityFactory::DestroyEntity(guard);
}

} // namespace
