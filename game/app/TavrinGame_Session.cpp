// The four session entities of a run and the fixed-time seed they carry.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "procgen/SeedComponent.h"

namespace
{
// Ties the key an entity has in game.PersistentEntities to the definition file BuildSlot builds it
// from.
struct SessionSlot
{
	const char* Name;
	const char* File;
};

// ESessionSlot values index these rows, so both orders must agree: Slot_WorldLoot is 2 and has to
// pick "World Loot Entity". The assertion below compares only the counts, so a reorder has to be
// made in both places.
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

// Gives null both when the name has no entry and when its entry holds a null entity, so callers
// need one check.
NEntity* GetSlot(TavrinGame& game, ESessionSlot slot)
{
	NEntity** entry = game.PersistentEntities(NHashedString(SessionSlots[slot].Name));
	return entry != nullptr ? *entry : nullptr;
}

// A missing entry is left alone and an entry holding null is just removed, so a second call in a
// row does nothing.
void DestroySlot(TavrinGame& game, ESessionSlot slot)
{
	const NHashedString name(SessionSlots[slot].Name);
	NEntity** entry = game.PersistentEntities(name);
	if (entry == nullptr)
		return;
	// Copied out first, because entry points into the map and must not be read once the name is
	// removed.
	NEntity* entity = *entry;
	// Forgotten before it goes, so nothing reached from its destruction finds a freed entity here.
	game.PersistentEntities.remove(name);
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
}

// Replaces whatever the slot held. The old entity is gone before the new one is built, so a lookup
// made during the build finds no entry for this name.
NEntity* BuildSlot(TavrinGame& game, ESessionSlot slot)
{
	DestroySlot(game, slot);
	NEntity* entity =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString(SessionSlots[slot].File), NHandle(), NGUIDComponent::NoGUID);
	game.PersistentEntities[NHashedString(SessionSlots[slot].Name)] = entity;
	return entity;
}

// The seed lives on the session entity, so it comes and goes with that entity.
SeedComponent* GetSeed(TavrinGame& game)
{
	NEntity* session = GetSlot(game, Slot_Session);
	return session != nullptr ? session->GetComponent<SeedComponent>() : nullptr;
}
} // namespace

NEntity* TavrinGame::GetSessionEntity()
{
	return GetSlot(*this, Slot_Session);
}

NEntity* TavrinGame::GetProcGenEntity()
{
	return GetSlot(*this, Slot_ProcGen);
}

NEntity* TavrinGame::GetWorldLootEntity()
{
	return GetSlot(*this, Slot_WorldLoot);
}

NEntity* TavrinGame::GetSessionEventEntity()
{
	return GetSlot(*this, Slot_SessionEvent);
}

NEntity* TavrinGame::BuildSessionEntity()
{
	return BuildSlot(*this, Slot_Session);
}

NEntity* TavrinGame::BuildProcGenEntity()
{
	return BuildSlot(*this, Slot_ProcGen);
}

NEntity* TavrinGame::BuildWorldLootEntity()
{
	return BuildSlot(*this, Slot_WorldLoot);
}

NEntity* TavrinGame::BuildSessionEventEntity()
{
	return BuildSlot(*this, Slot_SessionEvent);
}

void TavrinGame::DestroySessionEntity()
{
	DestroySlot(*this, Slot_Session);
}

void TavrinGame::DestroyProcGenEntity()
{
	DestroySlot(*this, Slot_ProcGen);
}

void TavrinGame::DestroyWorldLootEntity()
{
	DestroySlot(*this, Slot_WorldLoot);
}

void TavrinGame::DestroySessionEventEntity()
{
	DestroySlot(*this, Slot_SessionEvent);
}

NHandle TavrinGame::GetAchievementsOwnerHandle()
{
	NEntity* owner = GetSessionEventEntity();
	return owner != nullptr ? owner->GetHandle() : NHandle();
}

// Without a seed component the request is kept in seedRerollPending with its step. A later request
// overwrites the earlier one, so only the last step is remembered; a reroll that goes through
// clears the flag.
void TavrinGame::RerollFixedTimeSeed(bool step)
{
	if (SeedComponent* seed = GetSeed(*this))
	{
		seed->Reroll(step);
		seedRerollPending = false;
		return;
	}
	seedRerollPending = true;
	seedRerollArgument = step;
}

// A result of 0 also stands for a missing seed component.
uint32_t TavrinGame::GetFixedTimeSeed()
{
	const SeedComponent* seed = GetSeed(*this);
	return seed != nullptr ? static_cast<uint32_t>(seed->fixedTimeSeed) : 0u;
}
