#pragma once

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinedComponent.h"

// One row of the engine's component table, written in the source of the class it makes: the
// handler that gets or adds the entity's component of that class, and the definition tags that
// name it (at most four, unused slots null).
struct NComponentTableRow
{
	using Handler = NDefinedComponent* (*)(NEntity* entity);

	// The entity's T: the one it has (GetComponent), else a new one (AddComponent).
	template <class T> static NDefinedComponent* Handle(NEntity* entity)
	{
		if (T* present = entity->GetComponent<T>())
			return present;
		return entity->AddComponent<T>();
	}

	Handler Make = nullptr;
	const char* Tags[4] = {};
};

// One row of the engine's entity table, written in the source of the class it makes: the class
// name and a function that builds a new object of that class.
struct NEntityTableRow
{
	const char* ClassName = nullptr;
	NEntity* (*Make)() = nullptr;

	template <class T> static NEntity* Construct() { return new T(EEnforcement_None); }
};

// Turns the blocks of an entity's definition files into components: every block's name is a tag
// that the component-creation callbacks answer with the entity's component for it. Static members
// only; main thread only.
class NDefinitionApplicator
{
public:
	// Appends the callback (no duplicate test). The engine's table is registered first.
	static void AddCreationCallback(NComponentCreationCallback callback);

	// The first non-null answer of the callbacks in registration order (null entries skipped; a
	// callback added meanwhile is reached), or null when none answers the tag.
	static NDefinedComponent* GetComponent(NEntity* entity, NHashedString tag);

	// Per definition, in order: a creation pass asking for every block's component, then a
	// configuration pass handing each block to its component (ApplyDefinitionData, not from
	// save). A name without a file contributes nothing.
	static void ApplyDefinitions(NEntity* entity, const NUtilVector<NHashedString>& definitions);

	static NUtilVector<NComponentCreationCallback> CreationCallbacks;
};
