#pragma once

// The game's callback tables, each joined behind the engine's default in its list at the end of
// start-up. Rows arrive as the game's classes do; a table without a row for a name answers as the
// list expects of a name that is not its own (null or false), so the next table is asked.
#include "components/DamageInstance.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "core/NHandle.h"
#include "presentation/NRenderPathApplicator.h"
#include "tables/TavrinActionCallbacks.h"
#include "tables/TavrinDamageModifiers.h"
#include "tables/TavrinQueryCallbacks.h"
#include "tables/TavrinRenderPathHandlers.h"
#include "tables/TavrinPostMaterialHandlers.h"

class NDefFileNode;
class NDefinedComponent;
class NEntity;
class NPostMaterial;
class NRenderPathAsset;
class NString;

class TavrinEntityCreationCallbacks
{
public:
	// The game's entity classes by class name; null for a name that is not the game's.
	static NEntity* ExtendedEntityCreation(NHashedString className);
};

class TavrinCreationCallbacks
{
public:
	// The game's components by definition tag; null for a tag that is not the game's.
	static NDefinedComponent* ExtendedCreation(NEntity* entity, NHashedString tag);
	// Fills TagMap from the rows of the game's component classes when it is empty; a tag already
	// taken is refused with a "Dev Error: " line and the first row keeps it.
	static void TryInitMap();
	static NUtilMap<NComponentTableRow::Handler, NHashedString> TagMap;
};
