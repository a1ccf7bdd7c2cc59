/*
 * Checks a saved number's text for presence, then shape, then range; the first failed check logs
 * one line and returns before the caller's value is written.
 */
#include "world/WholeKey.h"

#include <cstdlib>

#include "core/NLog.h"

bool ReadWholeKey(const NString* text, const WholeKey& key, const char* owner, const char* outcome, int32_t& value)
{
	if (text == nullptr)
	{
		NLogDevErrorf("%s lacks its %s; %s.", owner, key.Name, outcome);
		return false;
	}
	// Named because number and digit point into its buffer until the end.
	const NString trimmed = text->Trimmed();
	const char* number = trimmed.getString() != nullptr ? trimmed.getString() : "";
	// A lone "-" leaves digit at the terminator, so it is refused like blank text.
	const char* digit = *number == '-' || *number == '+' ? number + 1 : number;
	bool whole = *digit != '\0';
	for (; whole && *digit != '\0'; ++digit)
		whole = *digit >= '0' && *digit <= '9';
	if (!whole)
	{
		NLogDevErrorf("%s's %s \"%s\" %s not a whole number; %s.", owner, key.Name,
		              text->getString() != nullptr ? text->getString() : "", key.Verb, outcome);
		return false;
	}
	// Past 64 bits strtoll gives its nearest end, which lies outside every 32-bit range.
	const long long read = std::strtoll(number, nullptr, 10);
	if (read < key.Least || read > key.Most)
	{
		// Prints the text, since read may be clamped.
		NLogDevErrorf("%s's %s %s %s not from %d to %d; %s.", owner, key.Name, number, key.Verb, key.Least, key.Most,
		              outcome);
		return false;
	}
	// Least and Most are 32-bit, so the cast loses nothing.
	value = static_cast<int32_t>(read);
	return true;
}
