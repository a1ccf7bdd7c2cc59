#pragma once

#include <cstdint>

class NEntity;
class NSerialDataPackage;

// What the saved components and the save store ask of the entity factory above them about the living
// entities: which one has a GUID, and word of saved state read for one that lives. The factory
// installs its host before it builds its first entity, since no entity lives before then. Without a
// host each static call answers the default named beside it. Main thread only.
class NLiveEntityHost
{
public:
	virtual ~NLiveEntityHost() = default;

	// The living entity registered with the GUID (the last one of the registry), or null.
	virtual NEntity* FindEntityByGUID(uint32_t guid) = 0;
	// Told of each package read into the live set whose entity is alive.
	virtual void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) = 0;

	// The installed host (not owned), or null.
	static NLiveEntityHost* Installed();
	// Installs host (null removes it).
	static void Install(NLiveEntityHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NLiveEntityHost* host);

	// The installed host's answers; without one: no entity is registered as living, and nothing.
	static NEntity* CallFindEntityByGUID(uint32_t guid);
	static void CallHotLoadEntityData(NEntity* entity, NSerialDataPackage& package);
};
