// The console's memory file, "ConsoleMemory.txt", loaded into a console whose lines are already full.
#include <cstdio>
#include <cstring>

#include "FuzzSupport.h"
#include "app/NGameConsole.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = fuzzsupport::WriteInput(data, size, "ConsoleMemory.txt");
	static NGameConsole console;
	for (int j = 0; j < NGameConsole::kLines; ++j)
		std::snprintf(console.MemoryLines[j], sizeof(console.MemoryLines[j]), "line %d", j);
	console.LoadMemory(path.c_str());
	// Every line must still end inside its buffer.
	for (const auto& line : console.MemoryLines)
	{
		if (std::memchr(line, '\0', sizeof(line)) == nullptr)
			__builtin_trap();
	}
	return 0;
}
