// PC-speaker tunes: play strings parsed into notes.
#include "FuzzSupport.h"
#include "audio/NPCSParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const NString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
	NPCSTune tune;
	NPCSParser::ParsePlayString(text, tune);
	return 0;
}
