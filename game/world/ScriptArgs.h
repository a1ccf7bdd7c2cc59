#pragma once

// The argument rules every script verb and question of the game shares. A verb whose arguments are
// missing, whose token names nothing or whose entity lacks the component it drives does nothing and
// writes nothing; its table still answers true for it. Static members only; main thread only.
#include <cstdint>

#include "core/NEntity.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/GenericData.h"

class ScriptArgs
{
public:
	// Whether the line has argument n.
	static bool HasArg(const NUtilVector<NString>& tokens, uint32_t n) { return tokens.Count > n; }
	// The entity that argument n names as an entity token ("Self", "Other", "Player", "World", a
	// named handle value or a tag); null when the argument is missing or names nothing.
	static NEntity* ResolveEntityArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// The component of class T that belongs with the object the handle names (the object itself, its
	// entity's, or the one of its owner); null when none.
	template <class T> static T* ResolveHandle(NHandle handle) { return Resolve<T>(handle.Get()); }
	// Argument n hashed (without regard to case); the null name when it is missing.
	static NHashedString HashedArg(const NUtilVector<NString>& tokens, uint32_t n);
	// Argument n in the value form (a literal or a named value of the self, the other or the player);
	// a value of type None when the argument is missing.
	static GenericData ValueArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// The text of argument n's value: the text of a text value, else (a number, a boolean, a handle)
	// the empty text; empty when the argument is missing.
	static NString ValueTextArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// Whether argument n is the word, compared without regard to case; false when it is missing.
	static bool ArgIs(const NUtilVector<NString>& tokens, uint32_t n, const char* word)
	{
		return HasArg(tokens, n) && (tokens.Data[n] ^ word);
	}
	// The current player entity (null: none).
	static NEntity* GetPlayer();
};
