#pragma once

#include "core/NString.h"
#include "core/NUtilMap.h"

// One form-encoding table entry: a byte and its three-character escape ('%' and two upper-case hex digits).
struct NURLEncEntry
{
	char Character;
	const char* Escape;
};

// The 35 bytes that form bodies escape, in table order: space, the punctuation of RFC 3986 and a few more
// (unreserved '-', '.', '_' and '~' included), then carriage return and line feed. Letters, digits and every
// other byte are copied as they are; space becomes %20, never '+'.
extern const NURLEncEntry URLEncTable[35];

// URL encoding of form bodies ("application/x-www-form-urlencoded").
class NURLEncoder
{
public:
	// Writes text with every table byte replaced by its escape into out, a new zero-terminated array
	// (delete[] by the caller) of outLength + 1 bytes; returns outLength. A length of 0 or less, or a null
	// text, gives the empty text.
	static int Encode(const char* text, int length, char*& out, int& outLength);
	// The reverse: '%' followed by a table escape (upper-case hex digits only) becomes its byte; any other
	// '%' and every other byte are copied. out is a new zero-terminated array of outLength + 1 bytes
	// (delete[] by the caller); returns outLength. A length of 0 or less, or a null text, gives the empty text.
	static int Decode(const char* text, int length, char*& out, int& outLength);
	// out becomes "key=value" pairs joined by '&', in ascending key order, keys and values encoded.
	static void AllocURLEncodedPOSTData(NUtilMap<NString, NString> fields, NString& out);
};
