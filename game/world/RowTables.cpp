/*
 * Holds four static tables that map names to entity classes, component handlers, script verbs and
 * script questions. Add fills them from an area's rows, and the create and run methods look a name
 * up and call what they find. A name belongs to the first row that claims it, so the order of the
 * Add calls decides between duplicates.
 */
#include "world/RowTables.h"

#include "core/NEntity.h"
#include "core/NLog.h"

NUtilVector<const NEntityTableRow*> RowTables::Entities;
NUtilMap<NComponentTableRow::Handler, NHashedString> RowTables::Components;
NUtilMap<ScriptVerb, NHashedString> RowTables::Verbs;
NUtilMap<ScriptQuestion, NHashedString> RowTables::Questions;

namespace
{
// Enters the function under name unless the name is taken; kind names the name and table the table
// in the refusal.
template <class Function>
void Enter(NUtilMap<Function, NHashedString>& table, const char* name, Function function, const char* kind,
           const char* tableName)
{
	// A null name is passed over without a log line.
	if (name == nullptr)
		return;
	const NHashedString key(name, false);
	if (table.exists(key))
	{
		NLogDevErrorf("%s \"%s\" is in the game's %s table twice; the first row keeps it", kind, name, tableName);
		return;
	}
	table.insert(function, key);
}
} // namespace

void RowTables::Add(const AreaRows& rows)
{
	for (const NEntityTableRow* row : rows.Entities)
	{
		const NHashedString name(row->ClassName, false);
		bool taken = false;
		for (uint32_t i = 0; i < Entities.Count && !taken; ++i)
			taken = NHashedString(Entities.Data[i]->ClassName, false) == name;
		if (taken)
		{
			NLogDevErrorf("entity class \"%s\" is in the game's entity table twice; the first row keeps it",
			              row->ClassName);
			continue;
		}
		// The table keeps the pointer, not a copy, so the row must outlive its stay here, up to
		// Clear.
		Entities.push(row);
	}
	// Each tag is entered on its own: if one of a row's two tags is taken, the other still leads
	// to the row's handler.
	for (const NComponentTableRow* row : rows.Components)
		for (const char* tag : row->Tags)
			Enter(Components, tag, row->Make, "component tag", "creation");
	for (const ScriptVerbRow& row : rows.Verbs)
		Enter(Verbs, row.Keyword, row.Function, "action keyword", "action");
	for (const ScriptQuestionRow& row : rows.Questions)
		Enter(Questions, row.Keyword, row.Function, "query keyword", "query");
}

void RowTables::Clear()
{
	Entities.clear();
	Components.clear();
	Verbs.clear();
	Questions.clear();
}

bool RowTables::IsEmpty()
{
	return Entities.Count == 0 && Components.Count == 0 && Verbs.Count == 0 && Questions.Count == 0;
}

NEntity* RowTables::CreateEntity(NHashedString className)
{
	for (uint32_t i = 0; i < Entities.Count; ++i)
	{
		if (NHashedString(Entities.Data[i]->ClassName, false) == className)
			return Entities.Data[i]->Make();
	}
	return nullptr;
}

NDefinedComponent* RowTables::CreateComponent(NEntity* entity, NHashedString tag)
{
	if (entity == nullptr)
		return nullptr;
	// The lookup gives a pointer to the stored handler, null for an unknown tag.
	const NComponentTableRow::Handler* handler = Components(tag);
	return handler != nullptr ? (*handler)(entity) : nullptr;
}

bool RowTables::RunVerb(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	const ScriptVerb* function = Verbs(verb);
	// Two cases count as unknown: no entry, and an entry whose function is null, which Enter lets
	// in because it checks only names. False therefore means that nothing ran.
	if (function == nullptr || *function == nullptr)
		return false;
	(*function)(tokens, self, other);
	return true;
}

bool RowTables::RunQuestion(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                            NHandle other)
{
	const ScriptQuestion* function = Questions(verb);
	if (function == nullptr || *function == nullptr)
		return false;
	// Written only when a function was found; on a false return the caller's result is unchanged
	// and is no answer.
	result = (*function)(tokens, self, other);
	return true;
}
