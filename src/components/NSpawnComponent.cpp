#include "components/NSpawnComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NSpawnComponent::CreationRow{&NComponentTableRow::Handle<NSpawnComponent>, {"Spawn"}};

NSpawnComponent::NSpawnComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSpawnComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spawn", false);
	return tag;
}

void NSpawnComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool NSpawnComponent::CanSpawn(int32_t n) const
{
	if (Countdown > 0.0f)
		return false;
	if (static_cast<int64_t>(n) + LiveSpawns + PendingSpawns > MaxSpawn)
		return false;
	return MaxEver <= 0 || static_cast<int64_t>(n) + SpawnedEver <= MaxEver;
}

namespace
{
// "canspawn" [n]: self's spawner asked about n spawns, one when no count is given.
bool Que_CanSpawn(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	const NSpawnComponent* spawn = Resolve<NSpawnComponent>(self.Get());
	if (spawn == nullptr)
		return false;
	return spawn->CanSpawn(tokens.Count > 1 ? tokens.Data[1].GetInt() : 1);
}
} // namespace

void NSpawnComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("canspawn", Que_CanSpawn);
}

void NSpawnComponent::DoAutonomousSpawn() {}

namespace
{
// "spawn" entity: the entity's spawner spawns once now.
void Act_Spawn(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	if (NSpawnComponent* spawn = NLogicCore::ResolveFromToken<NSpawnComponent>(tokens.Data[1], self, other))
		spawn->DoAutonomousSpawn();
}

// "spawner" entity enable|disable: whether the spawner spawns by itself.
void Act_Spawner(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NSpawnComponent* spawn = NLogicCore::ResolveFromToken<NSpawnComponent>(tokens.Data[1], self, other);
	if (spawn == nullptr)
		return;
	if (tokens.Data[2] ^ "enable")
		spawn->bActive = true;
	else if (tokens.Data[2] ^ "disable")
		spawn->bActive = false;
}
} // namespace

void NSpawnComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("spawn", Act_Spawn);
	NDefaultActionCallbacks::AddRow("spawner", Act_Spawner);
}
