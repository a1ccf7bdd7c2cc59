// The intro's scene pages ("Intro.ndd", a cooked definition): read by name through the definition
// manager and the stream sources by the intro sequence itself, as the game builds it after the
// maker-logo splash, and timed from their texts.
#include "FuzzSupport.h"
#include "data/NDefMgr.h"
#include "sequences/TavrinIntroSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "Intro.ndd");
	{
		const TavrinIntroSequence intro(true);
		(void)intro.timeLimit;
	}
	// The manager keeps the tree it read; the next input is a new file.
	NDefMgr::DestroyInstance();
	return 0;
}
