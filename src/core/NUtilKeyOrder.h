#pragma once

// How map and set keys compare. The containers use only Equal and Less; the default forwards to the
// key type's == and <. A key type whose operators do not give the container order specialises this
// template beside its own declaration.
template <typename K> struct NUtilKeyOrder
{
	static bool Equal(const K& a, const K& b) { return a == b; }
	static bool Less(const K& a, const K& b) { return a < b; }
};
