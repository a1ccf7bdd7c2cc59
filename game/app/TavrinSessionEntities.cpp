// The four session entities of a run and the fixed-time seed they carry.
#include "app/TavrinSessionEntities.h"

#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "procgen/SeedComponent.h"

namespace
{
struct SessionSlot
{
	// Key of the entity in the game's PersistentEntities map.
	const char* Name;
	// Definition file that BuildSlot hands to the entity factory.
	const char* File;
};

// Indexed by ESessionSlot, so the rows must stay in the enum's order: Slot_WorldLoot is 2 and
// picks "WorldLoot.ndd". The assert below compares only the counts, not the order.
const SessionSlot SessionSlots[] = {{"Session Entity", "Session.ndd"},
                                    {"Proc Gen Entity", "ProcGen.ndd"},
                                    {"World Loot Entity", "WorldLoot.ndd"},
                                    {"Session Event Entity", "SessionEvent.ndd"}};

enum ESessionSlot
{
	Slot_Session,
	Slot_ProcGen,
	Slot_WorldLoot,
	Slot_SessionEvent,
	Slot_Count
};
static_assert(sizeof(SessionSlots) / sizeof(SessionSlots[0]) == Slot_Count, "one slot per session entity");

// Null both when the name has no entry and when the entry itself holds null, so callers need one
// check.
NEntity* GetSlot(TavrinGame& game, ESessionSlot slot)
{
	NEntity** entry = game.PersistentEntities(NHashedString(SessionSlots[slot].Name));
	return entry != nullptr ? *entry : nullptr;
}

void DestroySlot(TavrinGame& game, ESessionSlot slot)
{
	const NHashedString name(SessionSlots[slot].Name);
	NEntity** entry = game.PersistentEntities(name);
	if (entry == nullptr)
		return;
	// Copied out first, because entry points at the map's stored value and must not be read after
	// the removal.
	NEntity* entity = *entry;
	// Forgotten before it goes, so nothing reached from its destruction finds a freed entity here.
	game.PersistentEntities.remove(name);
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
}

// Destroys the slot's earlier entity before building, so a rebuild replaces it and the map's one
// entry per name never drops a live entity.
NEntity* BuildSlot(TavrinGame& game, ESessionSlot slot)
{
	DestroySlot(game, slot);
	NEntity* entity =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString(SessionSlots[slot].File), NHandle(), NGUIDComponent::NoGUID);
	// Stored even when the build gave null; GetSlot then answers as for an absent entry, and
	// DestroySlot just removes it.
	game.PersistentEntities[NHashedString(SessionSlots[slot].Name)] = entity;
	return entity;
}

// The seed lives on the session entity, so it goes away whenever that slot is destroyed or
// rebuilt.
SeedComponent* GetSeed(TavrinGame& game)
{
	NEntity* session = GetSlot(game, Slot_Session);
	return session != nullptr ? session->GetComponent<SeedComponent>() : nullptr;
}
} // namespace

NEntity* TavrinSessionEntities::GetSessionEntity()
{
	return GetSlot(Game, Slot_Session);
}

NEntity* TavrinSessionEntities::GetProcGenEntity()
{
	return GetSlot(Game, Slot_ProcGen);
}

NEntity* TavrinSessionEntities::GetWorldLootEntity()
{
	return GetSlot(Game, Slot_WorldLoot);
}

NEntity* TavrinSessionEntities::GetSessionEventEntity()
{
	return GetSlot(Game, Slot_SessionEvent);
}

NEntity* TavrinSessionEntities::BuildSessionEntity()
{
	return BuildSlot(Game, Slot_Session);
}

NEntity* TavrinSessionEntities::BuildProcGenEntity()
{
	return BuildSlot(Game, Slot_ProcGen);
}

NEntity* TavrinSessionEntities::BuildWorldLootEntity()
{
	return BuildSlot(Game, Slot_WorldLoot);
}

NEntity* TavrinSessionEntities::BuildSessionEventEntity()
{
	return BuildSlot(Game, Slot_SessionEvent);
}

void TavrinSessionEntities::DestroySessionEntity()
{
	DestroySlot(Game, Slot_Session);
}

void TavrinSessionEntities::DestroyProcGenEntity()
{
	DestroySlot(Game, Slot_ProcGen);
}

void TavrinSessionEntities::DestroyWorldLootEntity()
{
	DestroySlot(Game, Slot_WorldLoot);
}

void TavrinSessionEntities::DestroySessionEventEntity()
{
	DestroySlot(Game, Slot_SessionEvent);
}

NHandle TavrinGame::GetAchievementsOwnerHandle()
{
	return sessionEntities.GetAchievementsOwnerHandle();
}

void TavrinGame::RerollFixedTimeSeed(bool step)
{
	sessionEntities.RerollFixedTimeSeed(step);
}

uint32_t TavrinGame::GetFixedTimeSeed()
{
	return sessionEntities.GetFixedTimeSeed();
}

// Achievements belong to the session event entity; while that slot is empty the handle is null.
NHandle TavrinSessionEntities::GetAchievementsOwnerHandle()
{
	NEntity* owner = GetSessionEventEntity();
	return owner != nullptr ? owner->GetHandle() : NHandle();
}

// Rerolls at once when the session entity has a SeedComponent, else notes the request. A later
// request overwrites the noted one: true, then false, leaves false pending.
void TavrinSessionEntities::RerollFixedTimeSeed(bool step)
{
	if (SeedComponent* seed = GetSeed(Game))
	{
		seed->Reroll(step);
		// A reroll done now replaces one noted earlier, which would otherwise still count as
		// outstanding.
		seedRerollPending = false;
		return;
	}
	seedRerollPending = true;
	seedRerollArgument = step;
}

// Gives 0 without a seed component, so a caller cannot tell that case from a stored seed of 0.
uint32_t TavrinSessionEntities::GetFixedTimeSeed()
{
	const SeedComponent* seed = GetSeed(Game);
	return seed != nullptr ? static_cast<uint32_t>(seed->fixedTimeSeed) : 0u;
}
