// A cooked "SessionEvents.ndd": the fuzzed bytes are read by the definition manager as the session events'
// file, and a succession component holding previous events under names the content and the fixtures use
// applies them to a character, its effects run through a recording action callback. Each input starts
// from a fresh manager, so the file is read again.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/NEntity.h"
#include "core/NString.h"
#include "data/NDefMgr.h"
#include "entity/NLogicCore.h"
#include "objects/SuccessionComponent.h"

namespace
{
uint32_t gActions = 0;

bool Record(const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	++gActions;
	return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = []
	{
		fuzzsupport::UseFolderAsStreamSource();
		NString::SeedStandardSymbols();
		NLogicApplicator::AddActionCallback(&Record);
		return true;
	}();
	(void)ready;
	fuzzsupport::WriteInput(data, size, "SessionEvents.ndd");
	NDefMgr::DestroyInstance();
	NEntity character(EEnforcement_None);
	SuccessionComponent succession(EEnforcement_None);
	for (const char* name : {"RunEnded", "Won", "Either", "Silent", "Bare", ""})
		succession.AddEvent(NHashedString(name, false), 3);
	succession.Cycle((size & 1) != 0);
	succession.ApplyEffects(character.GetHandle(), false);
	succession.bPreviousSuccess = !succession.bPreviousSuccess;
	succession.ApplyEffects(character.GetHandle(), true);
	NDefMgr::DestroyInstance();
	return 0;
}
