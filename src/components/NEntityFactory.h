#pragma once

#include <cstdint>

#include "core/NEntity.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

class NSerialDataPackage;

// The one place entities are made and unmade. Builds an entity from definition names (creation
// through the entity-creation callbacks, handle key claimed for its GUID, components from the
// definitions, saved state restored), registers it in AllEntities, and on destruction writes its
// state to the live data set and reserves its key for its GUID. Static members only; main thread.
class NEntityFactory
{
public:
	using EntityCreationCallback = NEntity* (*)(NHashedString className);

	// The new entity, or null when the definitions or the saved state refuse it, or when no
	// callback makes the class (then nothing is built or registered). Installs the hooks first.
	static NEntity* BuildEntity(const NUtilVector<NHashedString>& definitions, NHashedString className, NHandle caller,
	                            unsigned int guid);
	// The class is T's unless a "Class" block names another (the last one wins); the result is
	// the built entity cast to T: null when it is not a T, though it stays built and registered.
	template <class T>
	static T* BuildEntity(const NUtilVector<NHashedString>& definitions, NHandle caller, unsigned int guid)
	{
		return Cast<T>(BuildEntity(definitions, TypedClassName(definitions, T::StaticGetClassName()), caller, guid));
	}
	template <class T> static T* BuildEntity(NHashedString definition, NHandle caller, unsigned int guid)
	{
		NUtilVector<NHashedString> definitions;
		definitions.push(definition);
		return BuildEntity<T>(definitions, caller, guid);
	}

	// False when a name has no file, or when the saved package of the GUID in force says "Dead".
	static bool AllowEntityCreation(const NUtilVector<NHashedString>& definitions, unsigned int guid);
	// guid when not 0xFFFFFFFF, else the last hexadecimal "GUID" block's value ("assign" skipped),
	// else 0xFFFFFFFF.
	static unsigned int FindGUIDInDefinitions(const NUtilVector<NHashedString>& definitions, unsigned int guid);
	// Whether any definition has a block named tag.
	static bool HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag);
	// The first non-null answer of the callbacks in order, or null.
	static NEntity* ConstructEntity(NHashedString className);
	static void AddEntityCreationCallback(EntityCreationCallback callback);

	// Restores saved state, then the game's step (NEntityFactoryHost), the script's post-serial stage, the respawn
	// list, every serial component's PostLoad and the entity's own PostBuildEntity.
	static void PostBuildEntity(NEntity* entity, const NUtilVector<NHashedString>& definitions, NHandle caller);
	static void SimplePostBuildEntity(NEntity* entity);
	static void PreDestroyEntity(NEntity* entity, bool bSaving);
	static void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package);
	// Writes the entity's state into the live data set (an assigned GUID dead for good: removed).
	static void SaveEntity(NEntity* entity);
	// Reserves its key for its GUID (unless dead for good), unregisters, saves and deletes it.
	static void DestroyEntity(NEntity* entity);
	static void ForceSaveEntity(NEntity* entity);
	static void ForceSaveAllEntities();
	// The save order of two entities: the host's answer (NEntityFactoryHost), given as the user
	// value; 0 when host, a or b is null.
	static int CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b, void* host);
	// The last registered entity (in map order) recorded with the GUID, or null.
	static NEntity* FindEntityByGUID(unsigned int guid);
	// Lets the layers below reach the living entities (NLiveEntityHost): the serial components'
	// GUID-to-handle look-up and the save store's look-up and hot load of entities alive while a
	// file is read. Idempotent; BuildEntity calls it, since no entity lives before the first build.
	static void InstallHooks();

	// Live entities by pointer, each with the GUID recorded at the end of its build.
	static NUtilMap<unsigned int, NEntity*> AllEntities;
	static NUtilVector<EntityCreationCallback> EntityCreationCallbacks;

	// The class named by the last "Class" block's "Name" of the definitions, else fallback.
	static NHashedString TypedClassName(const NUtilVector<NHashedString>& definitions, NHashedString fallback);
	// The template names of the definitions: the first "EntInst" block's "Template", at most one.
	static NUtilVector<NHashedString> GetTemplateDefFiles(const NUtilVector<NHashedString>& definitions);
};
