#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

// The engine's query words: one map from the word (any case) to its handler. The rows of words
// that drive a component are written beside that component and added by the row fillers, which the
// layer above installs before the first query. Main thread only.
class NDefaultQueryCallbacks
{
public:
	// A query word's handler: tokens is the whole text, the word at index 0; returns the answer.
	using Handler = bool (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// Adds rows to the map through AddRow; run by TryInitMap.
	using RowFiller = void (*)();

	// The query callback: true when the verb is a word of the map, its answer in result; false,
	// result untouched, otherwise.
	static bool DefaultQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                         NHandle other);
	// Fills the map when it is empty: the words of this layer, then every row filler's.
	static void TryInitMap();
	// Adds a row; false, the map unchanged, when the word is there already.
	static bool AddRow(const char* word, Handler handler);

	// "data": the comparison of the whole text, so its left operand is the value named data.
	static bool Que_Data(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "foundtarget" entity: whether the entity token names an entity; false without it.
	static bool Que_FoundTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	static NUtilMap<Handler, NHashedString> TagMap;
	static NUtilVector<RowFiller> RowFillers;
};
