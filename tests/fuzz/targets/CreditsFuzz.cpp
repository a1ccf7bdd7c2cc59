// The credits ("Credits.ndd", a cooked definition): read by name through the definition manager and the
// stream sources by the credits roll as the options menu builds it, then laid out as a draw does.
#include "FuzzSupport.h"
#include "data/NDefMgr.h"
#include "frontend/CreditsMenu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "Credits.ndd");
	{
		CreditsMenu roll(false);
		(void)roll.DrawSections(0.0f);
	}
	// The manager keeps the tree it read; the next input is a new file.
	NDefMgr::DestroyInstance();
	return 0;
}
