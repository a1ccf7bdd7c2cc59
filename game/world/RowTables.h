#pragma once

// The game's rows behind the engine's tables: the lists the areas export (AreaRows), added in order
// into one table per kind, and the four functions the engine's lists call. The game adds every
// area's lists (game/tables, in a fixed order); a test adds only the areas it links. A name already
// taken (a class name, a component tag, a verb's or a question's keyword, compared without regard to
// case) is refused with a "Dev Error: " line and the first row keeps it. A table without a row for a
// name answers as the engine's list expects of a name that is not its own (null or false), so the
// next table is asked. Static members only; main thread only.
#include "base/AreaRows.h"
#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

class NDefinedComponent;
class NEntity;

class RowTables
{
public:
	// Adds the lists of one area after the ones added before.
	static void Add(const AreaRows& rows);
	// Empties every table.
	static void Clear();
	// Whether no area has been added.
	static bool IsEmpty();

	// A new object of the class named (null: no row for it).
	static NEntity* CreateEntity(NHashedString className);
	// The entity's component for the definition tag (null: no row for it, or no entity).
	static NDefinedComponent* CreateComponent(NEntity* entity, NHashedString tag);
	// True when verb is a keyword of the rows (its function has run), false otherwise.
	static bool RunVerb(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// True, with the answer in result, when verb is a question's keyword; false otherwise, result
	// untouched (the engine then reads the line as a comparison).
	static bool RunQuestion(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                        NHandle other);

	// The rows by name, as added.
	static NUtilVector<const NEntityTableRow*> Entities;
	static NUtilMap<NComponentTableRow::Handler, NHashedString> Components;
	static NUtilMap<ScriptVerb, NHashedString> Verbs;
	static NUtilMap<ScriptQuestion, NHashedString> Questions;
};
