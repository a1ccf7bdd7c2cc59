#pragma once

class NEntity;
class NSerialDataPackage;

// What the entity factory asks of the game above it at an entity's build, destruction, hot load and
// the ordering of a whole save. The game installs its host while it lives. Without a host each
// static call answers the default named beside it. Main thread only.
class NEntityFactoryHost
{
public:
	virtual ~NEntityFactoryHost() = default;

	// Runs after the saved state is restored and before the script's post-serial stage, and after
	// each forced save.
	virtual void PostBuildEntity(NEntity* entity) = 0;
	// Runs before the entity's state is written; bSaving when it is only saved, not destroyed.
	virtual void PreDestroyEntity(NEntity* entity, bool bSaving) = 0;
	virtual void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) = 0;
	// Negative when a is saved before b, positive after, 0 when the order does not matter. Both
	// entities are non-null.
	virtual int CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b) = 0;

	// The installed host (not owned), or null.
	static NEntityFactoryHost* Installed();
	// Installs host (null removes it).
	static void Install(NEntityFactoryHost* host);

	// The installed host's answers; without one: nothing, and 0 (every order alike).
	static void CallPostBuildEntity(NEntity* entity);
	static void CallPreDestroyEntity(NEntity* entity, bool bSaving);
	static void CallHotLoadEntityData(NEntity* entity, NSerialDataPackage& package);
	static int CallCompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b);
};
