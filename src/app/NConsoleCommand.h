#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

// A console command handler: the words of the line (the first is the command word) and a user
// pointer (null from the console).
using ConsoleCommandCallback = void (*)(NUtilVector<char*>& words, void* userData);

// What the command registry keeps per name.
struct ConsoleCommandData
{
	ConsoleCommandCallback callback = nullptr;
	// The usage text given at registration, empty for a command without arguments.
	NHashedString usage;
	// Offered by autocomplete only while DevMode is on; runs whenever typed in full.
	bool devOnly = false;
};

// One autocomplete candidate.
struct ConsoleCommandMatch
{
	NHashedString name;
	NHashedString usage;
	// Where the typed word was found in the name (0 for a prefix).
	int32_t offset = 0;
};
