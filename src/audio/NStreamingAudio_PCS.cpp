/*
 * Renders note sequences into one mono 16-bit ring as a square wave. Tunes are kept sorted by
 * rising priority and each refill renders them in that order over the same slots, so the last one
 * to write a slot is heard. Each tune carries its note, phase, clock and write position from one
 * refill to the next. List changes and refills take the same lock.
 */
#include "audio/NStreamingAudio_PCS.h"

#include <cmath>
#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/QeskAudioMixer.h"
#include "core/NSort.h"

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kSamplePeriod = 2.2675737e-05f;
} // namespace

NStreamingAudio_PCS::NStreamingAudio_PCS()
{
	// Holds cycles per output sample, one semitone per entry: entry 57 is 440 / 44100, about
	// 0.00998, and entry 69 is twice that.
	for (int k = 0; k < 108; ++k)
		stepTable[k] = static_cast<float>(std::pow(1.0594630943592953, k - 57) * 440.0 / 44100.0);
	NPCSTune idle;
	NPCSParser::ParsePlayString(NString("1R"), idle);
	idle.loop = true;
	idle.priority = 0;
	PlayTune(idle);
}

NStreamingAudio_PCS::~NStreamingAudio_PCS()
{
	delete[] sampleRing;
	sampleRing = nullptr;
	playingTunes.free();
}

int NStreamingAudio_PCS::SortTunes(const NPCSTune_Playing* a, const NPCSTune_Playing* b, void* /*userData*/)
{
	return a->tune.priority - b->tune.priority;
}

void NStreamingAudio_PCS::PlayTune(const NPCSTune& tune)
{
	// The renderer reads the current note: a tune without notes is not played.
	if (tune.notes.Count == 0)
		return;
	NStreamingAssetLock lock;
	NPCSTune_Playing playing;
	playing.tune = tune;
	const uint32_t length = GetBuffer() != nullptr ? GetBuffer()->size : 0;
	int64_t hold = -1;
	for (uint32_t i = 0; i < playingTunes.Count; ++i)
	{
		const NPCSTune_Playing& other = playingTunes.Data[i];
		// A tune of higher priority may already have rendered ahead. The new tune's first refill
		// must not write over those slots, so the furthest such position is kept.
		if (other.tune.priority <= tune.priority || other.writePosition == -1)
			continue;
		// Offsets before the last play position have wrapped and are unwrapped for comparing: in a
		// ring of 1000 bytes played up to 800, offset 100 counts as 1100, beats 900, and is stored
		// as 100.
		int64_t position = other.writePosition;
		if (position < static_cast<int64_t>(lastPlayPosition))
			position += length;
		if (position > hold)
			hold = position;
	}
	playing.holdPosition = hold >= 0 && length > 0 ? static_cast<int32_t>(hold % length) : -1;
	playingTunes.push(playing);
	if (playingTunes.Count > 1)
		QuickSort(playingTunes.Data, playingTunes.Count, SortTunes, nullptr);
}

void NStreamingAudio_PCS::ClearTunes()
{
	// PlayTune takes this lock again below, so it has to allow nesting on one thread.
	NStreamingAssetLock lock;
	playingTunes.clear();
	NPCSTune idle;
	NPCSParser::ParsePlayString(NString("1R"), idle);
	idle.loop = true;
	idle.priority = 0;
	PlayTune(idle);
}

void NStreamingAudio_PCS::MsT_InitStream() {}

void NStreamingAudio_PCS::MsT_DeinitStream() {}

void NStreamingAudio_PCS::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (data != nullptr)
		std::memset(data, 0, length);
}

void NStreamingAudio_PCS::FillPCSBuffer(NPCSTune_Playing& tune, uint32_t play, uint32_t start, uint32_t length)
{
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr || buffer->size < 2 || sampleRing == nullptr || tune.tune.notes.Count == 0)
		return;
	const uint32_t ringBytes = buffer->size;
	const uint32_t slots = ringBytes / 2;
	const bool bFirstRefill = tune.writePosition == -1;
	if (bFirstRefill)
		tune.writePosition = static_cast<int32_t>(start);
	const uint32_t endSlot = ((start + length) % ringBytes) / 2 % slots;
	const uint32_t playSlot = (play / 2) % slots;
	bool bHolding = bFirstRefill && tune.holdPosition != -1;
	const uint32_t holdSlot = bHolding ? (static_cast<uint32_t>(tune.holdPosition) / 2) % slots : 0;
	uint32_t slot = (static_cast<uint32_t>(tune.writePosition) / 2) % slots;
	while (slot != endSlot && slot != playSlot)
	{
		// While holding, the tune's clock and phase still advance; just the store is skipped.
		if (bHolding && slot == holdSlot)
			bHolding = false;
		if (tune.note < 0 || tune.note >= static_cast<int32_t>(tune.tune.notes.Count))
			tune.note = 0;
		const NPCSDatum& datum = tune.tune.notes.Data[tune.note];
		const int16_t square = std::cos(tune.phase) > 0.0f ? static_cast<int16_t>(0x1FFF) : static_cast<int16_t>(-8193);
		int16_t value = 0;
		// With fraction 0.75 and duration 0.2 s, the last 0.05 s of the note is silent. Rests and
		// these gaps write zeros, which also mute tunes of lower priority.
		if (datum.note >= 0 && tune.time < datum.fraction * datum.duration)
			value = square;
		if (!bHolding)
			sampleRing[slot] = value;
		if (datum.note >= 0)
		{
			const int32_t index = datum.note > 107 ? 107 : datum.note;
			tune.phase += stepTable[index] * kTwoPi;
			while (tune.phase > kTwoPi)
				tune.phase -= kTwoPi;
		}
		tune.time += kSamplePeriod;
		slot = (slot + 1) % slots;
		bool bStop = false;
		for (;;)
		{
			const NPCSDatum& current = tune.tune.notes.Data[tune.note];
			// A note is never shorter than one sample, so the clock always moves on.
			const float duration = current.duration > kPCSMinNoteSeconds ? current.duration : kPCSMinNoteSeconds;
			if (!(tune.time > duration))
				break;
			// The excess carries into the next note, so rounding to whole samples does not add up
			// over a tune.
			tune.time -= duration;
			tune.note += 1;
			if (tune.note >= static_cast<int32_t>(tune.tune.notes.Count))
			{
				if (tune.tune.loop)
					tune.note = 0;
				else
				{
					// Staying on the last note keeps the index valid until the next refill removes
					// the tune. The slots after this one keep what lower-priority tunes wrote.
					tune.note = static_cast<int32_t>(tune.tune.notes.Count) - 1;
					tune.finished = true;
					bStop = true;
					break;
				}
			}
		}
		if (bStop)
			break;
	}
	tune.writePosition = static_cast<int32_t>(slot * 2);
}

void NStreamingAudio_PCS::MsT_UpdateStream(NStreamHealth& health)
{
	NStreamingAudio::MsT_UpdateStream(health);
	NStreamingAssetLock lock;
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr || buffer->size < 2 || sampleRing == nullptr)
		return;
	const uint32_t ringBytes = buffer->size;
	uint32_t play = 0;
	uint32_t write = 0;
	if (Stopped())
	{
		buffer->GetCurrentPosition(&play, &write);
		if (ending && play == 0 && write == 0)
			MsT_Stop();
		return;
	}
	buffer->GetCurrentPosition(&play, &write);
	const uint32_t played = RingDistance(lastPlayPosition, play, ringBytes);
	const uint32_t unsafe = RingDistance(play, write, ringBytes);
	// Asks for twice what was played, 2000 bytes after 1000, but no more than the ring outside the
	// play-to-write span. Clearing the low bit keeps whole 16-bit samples.
	uint32_t want = 2 * played;
	if (want > ringBytes - unsafe)
		want = ringBytes - unsafe;
	want &= ~1u;
	const uint32_t threshold = static_cast<uint32_t>(ringBytes * NAudioMgr::GetInstance()->streamUpdatePercent);
	if (want <= threshold)
		return;
	const uint32_t start = (write % ringBytes) & ~1u;
	// Runs backwards so that an erase does not shift entries still to be checked.
	for (uint32_t i = playingTunes.Count; i > 0; --i)
	{
		if (playingTunes.Data[i - 1].finished)
			playingTunes.erase(i - 1, 1);
	}
	for (uint32_t i = 0; i < playingTunes.Count; ++i)
		FillPCSBuffer(playingTunes.Data[i], play, start, want);
	CopyRingToBuffer(sampleRing, start, want);
}
