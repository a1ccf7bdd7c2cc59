#pragma once

// A saved integer key read whole: its text must be an optional sign and decimal digits, blanks around
// them aside, of a number within the key's range. Read as a plain int, "7x" would count as 7 and
// "4294967919" as 623. Main thread only.
#include <cstdint>

#include "core/NString.h"

// A saved integer key as its Dev Error line names it, the verb that name takes ("is", "are") and the
// range of its values.
struct WholeKey
{
	const char* Name;
	const char* Verb;
	int32_t Least;
	int32_t Most;
};

// Reads the key's text (null when the node lacks the key) into value. Anything but a whole number from
// the key's least to its most leaves value alone, gives one Dev Error line, "<owner> lacks its <key>",
// "<owner>'s <key> "7x" is not a whole number" or "<owner>'s <key> 4294967919 is not from <least> to
// <most>", then "; <outcome>.", and returns false.
[[nodiscard]] bool ReadWholeKey(const NString* text, const WholeKey& key, const char* owner, const char* outcome,
                                int32_t& value);
