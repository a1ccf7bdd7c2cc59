/*
 * Answers query text by looking its word up in TagMap and running the handler found, which leaves
 * the comparison or the entity lookup to NLogicCore. DefaultQuery returns whether the word was
 * known and puts the answer itself in result, so a caller has to check the return value first. The
 * map is filled on the first query, and RowFillers has to be complete by then.
 */
#include "entity/NDefaultQueryCallbacks.h"

#include "core/NLog.h"
#include "entity/NLogicCore.h"

NUtilMap<NDefaultQueryCallbacks::Handler, NHashedString> NDefaultQueryCallbacks::TagMap;
NUtilVector<NDefaultQueryCallbacks::RowFiller> NDefaultQueryCallbacks::RowFillers;

bool NDefaultQueryCallbacks::DefaultQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens,
                                          NHandle self, NHandle other)
{
	TryInitMap();
	Handler* handler = TagMap(verb);
	if (handler == nullptr || *handler == nullptr)
		return false;
	result = (*handler)(tokens, self, other);
	return true;
}

void NDefaultQueryCallbacks::TryInitMap()
{
	// A row added through AddRow before this point would make the count non-zero and keep the two
	// built-in words out.
	if (TagMap.Count > 0)
		return;
	AddRow("data", Que_Data);
	AddRow("foundtarget", Que_FoundTarget);
	// Running last, a filler cannot replace a built-in word, because AddRow keeps the first row.
	for (uint32_t i = 0; i < RowFillers.Count; ++i)
	{
		if (RowFillers.Data[i] != nullptr)
			RowFillers.Data[i]();
	}
}

bool NDefaultQueryCallbacks::AddRow(const char* word, Handler handler)
{
	const NHashedString key(word, false);
	if (TagMap.exists(key))
	{
		NLogDevErrorf("query word \"%s\" is in the table twice; the first row is kept", word);
		return false;
	}
	TagMap.insert(handler, key);
	return true;
}

bool NDefaultQueryCallbacks::Que_Data(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	return NLogicCore::QueryOperator(tokens, self, other);
}

bool NDefaultQueryCallbacks::Que_FoundTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return false;
	return NLogicCore::ResolveEntityFromToken(NHashedString(tokens.Data[1].getString(), false), self, other) != nullptr;
}
