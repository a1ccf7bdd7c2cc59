#pragma once

// The rows one area of the game adds to the engine's tables: its entity classes, its components by
// definition tag, its script verbs and its script questions. Each area exports its lists from one
// file of its own (CombatRows(), ObjectsRows(), …); the game joins them in a fixed order
// (game/tables) and a test registers the one area it needs (RowTables). The lists are static: the
// spans point at arrays that live as long as the program.
#include <span>

#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"

// A script verb: the line's tokens (token 0 the keyword, argument n token n, the count including the
// keyword), the self handle (the entity or component the line runs for) and the other party of the
// event; either handle may be empty.
using ScriptVerb = void (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
// A script question, with the tokens and handles of a verb; its answer.
using ScriptQuestion = bool (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

struct ScriptVerbRow
{
	const char* Keyword = nullptr;
	ScriptVerb Function = nullptr;
};

struct ScriptQuestionRow
{
	const char* Keyword = nullptr;
	ScriptQuestion Function = nullptr;
};

struct AreaRows
{
	// In the order the class names are tried.
	std::span<const NEntityTableRow* const> Entities;
	std::span<const NComponentTableRow* const> Components;
	std::span<const ScriptVerbRow> Verbs;
	std::span<const ScriptQuestionRow> Questions;
};
