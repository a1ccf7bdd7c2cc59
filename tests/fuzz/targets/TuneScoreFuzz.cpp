// Tune scores (content/game/music/*.txt as tools/tunewriter reads them): parsed, and a score that reads is
// written as a multi-synth tune and loaded back by name through the stream sources as the game loads it.
#include <string>

#include "FuzzSupport.h"
#include "audio/NM2Tune.h"
#include "tunewriter/TuneScore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	const std::string text(reinterpret_cast<const char*>(data), size);
	tunewriter::TuneRows rows;
	std::string error;
	if (!tunewriter::ParseScore(text, rows, error))
	{
		if (error.rfind("line ", 0) != 0)
			__builtin_trap(); // a refusal names its line
		return 0;
	}
	if (!tunewriter::WriteNM2(fuzzsupport::Folder() + "/score.nm2", rows))
		return 0;
	const NM2Tune tune("score.nm2");
	const uint32_t rowCount = static_cast<uint32_t>(rows.Words.size() / 4);
	// Every written row is read back, and the loop point lies in the tune as written.
	if (rowCount > 0 && (tune.rows.Count != rowCount || tune.loop != rows.bLoop || tune.loopPoint != rows.LoopPoint))
		__builtin_trap();
	return 0;
}
