#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"

class NDefinedComponent;
class NEntity;

// The engine's component-creation callback: definition tags to the components of the engine.
// Each component class writes its own row (its CreationRow); the table lists the rows and fills
// the tag map from them once, on first use. Main thread only.
class NDefaultCreationCallbacks
{
public:
	// Fills TagMap from every row when it is empty; a tag already taken is refused with a
	// "Dev Error: " line and keeps its first handler.
	static void TryInitMap();
	// The entity's component for the tag (made when absent), or null for a tag the table lacks.
	static NDefinedComponent* DefaultCreation(NEntity* entity, NHashedString tag);

	// The number of component classes and of tags the table holds.
	static constexpr uint32_t ClassCount = 49;
	static constexpr uint32_t TagCount = 68;

	static NUtilMap<NComponentTableRow::Handler, NHashedString> TagMap;
};
