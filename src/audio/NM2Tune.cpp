#include "audio/NM2Tune.h"

#include <cmath>
#include <cstring>

#include "core/NLog.h"
#include "data/NBinaryReader.h"
#include "data/NStreamMgr.h"

namespace
{

constexpr double kSemitone = 1.0594630943592953;

bool IsVersionAtLeast(uint32_t major, uint32_t minor, uint32_t requiredMajor, uint32_t requiredMinor)
{
	return major > requiredMajor || (major == requiredMajor && minor >= requiredMinor);
}

} // namespace

NM2SingleDatum::NM2SingleDatum(uint32_t word)
{
	const double fraction = static_cast<double>(word & 0xFFFFu) / 65536.0;
	const double note = static_cast<double>((word >> 16) & 0xFFu);
	step = static_cast<float>(std::pow(kSemitone, note + fraction - 69.0) * 440.0 / 44100.0);
	volume = static_cast<float>((word >> 24) & 0xFu);
	const uint32_t dutyIndex = (word >> 28) & 3u;
	const bool bit30 = (word & 0x40000000u) != 0;
	const bool bit31 = (word & 0x80000000u) != 0;
	if (bit31)
	{
		duty = 0.5f;
		flag = bit30 && dutyIndex != 0;
	}
	else
	{
		static const float kDuties[4] = {0.125f, 0.25f, 0.5f, 0.75f};
		duty = kDuties[dutyIndex];
		flag = false;
	}
}

NM2Datum::NM2Datum(const uint32_t* words)
{
	for (int c = 0; c < 4; ++c)
		channels[c] = NM2SingleDatum(words[c]);
}

NM2Tune::NM2Tune()
{
	rows.push(NM2Datum());
}

NM2Tune::~NM2Tune()
{
	rows.free();
}

void NM2Tune::Sanitize()
{
	if (rows.Count == 0)
		rows.push(NM2Datum());
	// The renderer continues at the loop point's row: a point before the tune (or not a number)
	// becomes its start, one past its end the start of its last row.
	if (!(loopPoint >= 0.0f))
		loopPoint = 0.0f;
	if (loopPoint >= static_cast<float>(rows.Count))
		loopPoint = static_cast<float>(rows.Count - 1);
}

NM2Tune::NM2Tune(const char* path)
{
	// The reader stops at the file's own end, even inside a pack whose handle runs on.
	NBinaryReader file;
	if (path == nullptr || !file.Open(path, NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS))
	{
		NLogDevErrorf("could not open the tune \"%s\"; it plays as silence", path != nullptr ? path : "(null)");
		Sanitize();
		return;
	}
	// Fields the file is too short for read as 0.
	uint32_t header[6] = {};
	for (int i = 0; i < 6; ++i)
	{
		if (!file.ReadU32LE(header[i]))
			header[i] = 0;
	}
	const uint32_t major = header[1];
	const uint32_t minor = header[2];
	const uint32_t rowSize = header[4];
	const uint32_t dataSize = header[5];
	if (IsVersionAtLeast(major, minor, 1, 1))
	{
		uint8_t loopByte = 1;
		if (file.ReadU8(loopByte))
			loop = loopByte != 0;
	}
	uint32_t loopBits = 0;
	if (!file.ReadU32LE(loopBits))
		loopBits = 0;
	std::memcpy(&loopPoint, &loopBits, sizeof(loopPoint));
	if (rowSize == 0)
	{
		NLogDevErrorf("the tune \"%s\" has a row size of 0; it plays as silence", path);
		rows.clear();
		loop = true;
		loopPoint = 0.0f;
	}
	else
	{
		// Signed division as the sizes are stored, widened so that no pair of sizes can overflow it.
		int64_t rowCount =
		    static_cast<int64_t>(static_cast<int32_t>(dataSize)) / static_cast<int64_t>(static_cast<int32_t>(rowSize));
		// Only the rows the file actually holds are read.
		if (rowCount > file.Remaining() / 16)
			rowCount = file.Remaining() / 16;
		for (int64_t r = 0; r < rowCount; ++r)
		{
			uint32_t words[4] = {};
			for (int c = 0; c < 4; ++c)
			{
				if (!file.ReadU32LE(words[c]))
					words[c] = 0;
			}
			rows.push(NM2Datum(words));
		}
	}
	Sanitize();
}
