#pragma once

// The game's callback tables, each joined behind the engine's default in its list at the end of
// start-up. The rows live with their areas (WorldRows(), ProcgenRows(), CombatRows(), ObjectsRows(),
// PlayerRows(), SequencesRows(), CrtRows(), FrontendRows()); the tables join the areas' lists in that
// order, then the rows of their own (the verbs that need the game itself), into the row tables
// (world/RowTables.h) the first time one of them is asked. A name already taken is refused with a
// "Dev Error: " line and the first row keeps it. A table without a row for a name answers as the list
// expects of a name that is not its own (null or false), so the next table is asked.
#include <span>

#include "base/AreaRows.h"
#include "components/DamageInstance.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "combat/TavrinDamageModifiers.h"
#include "crt/TavrinPostMaterialHandlers.h"
#include "tables/TavrinRenderPathHandlers.h"

class NDefinedComponent;
class NEntity;

class TavrinTables
{
public:
	// The areas' lists and the tables' own, in the order they are joined.
	static std::span<const AreaRows> Lists();
	// Joins Lists() into the row tables when they are empty.
	static void TryJoin();
};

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
};

// The game's script verbs, asked after the engine's table (world/ScriptArgs.h has the argument rules
// they share).
class TavrinActionCallbacks
{
public:
	// True when verb is one of the game's keywords (its function has run), false otherwise.
	static bool ExtendedAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                           NHandle other);
};

// The game's script questions, asked after the engine's table. A question whose argument, entity or
// component is missing answers false ("offscreen": true) and writes nothing.
class TavrinQueryCallbacks
{
public:
	// True, with the answer in result, when verb is one of the game's keywords; false otherwise, result
	// untouched (the engine then reads the line as a comparison).
	static bool ExtendedQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                          NHandle other);
};
