#pragma once

// The game's build number, read from the "Version.ini" that the framework loads at start-up.
class TavrinVersion
{
public:
	// The "GameVersion" entry of section "Version" as a base-10 number: 0 when there is no version
	// file, no entry or no number; a number beyond the 32-bit range is clamped to it.
	static int GetChangelistNumber();
	// The same reading of one text (null gives 0).
	static int ParseChangelist(const char* text);
};
