#include "audio/NStreamingAudio_File.h"

#include <cstring>

#include "audio/NAudioMgr.h"
#include "audio/NOggVorbisFile.h"
#include "audio/NSoundAsset.h"
#include "audio/NWaveFile.h"
#include "audio/QeskAudioMixer.h"

// How a file voice ends. A refill writes the span behind the play cursor, which is heard only
// after the cursor has gone once round the ring; so when the sound ends inside a refill (or the
// whole sound fits in the ring), the ring keeps playing one more lap, refilled with silence, and
// the voice halts only then, with both cursors at 0. The next pass puts the start of the sound
// back into the ring, ready for the next play.

namespace
{

// Marks the sound as ended: the ring plays on for one lap counted from 'from'.
void BeginEnding(NStreamingAudio& voice, uint32_t from)
{
	QeskAudioBuffer* buffer = voice.GetBuffer();
	voice.ending = true;
	voice.endTrackPosition = from;
	voice.endRemaining = buffer != nullptr ? buffer->size : 0;
}

// Refills the part of the ring the mixer has played since the last refill, once more than
// StreamUpdatePercent of the ring has been played. fill(region, length) returns true when the
// sound ended inside that region; an ended voice writes silence.
template <typename Fill> void RefillPlayedSpan(NStreamingAudio& voice, Fill fill)
{
	QeskAudioBuffer* buffer = voice.GetBuffer();
	if (buffer == nullptr || buffer->size == 0)
		return;
	uint32_t play = 0;
	uint32_t write = 0;
	buffer->GetCurrentPosition(&play, &write);
	const uint32_t length = buffer->size;
	const uint32_t played = RingDistance(voice.lastPlayPosition, play, length);
	const uint32_t threshold = static_cast<uint32_t>(length * NAudioMgr::GetInstance()->streamUpdatePercent);
	if (played <= threshold)
		return;
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0;
	uint32_t secondLength = 0;
	buffer->Lock(voice.lastPlayPosition, played, &first, &firstLength, &second, &secondLength, 0);
	void* regions[2] = {first, second};
	const uint32_t lengths[2] = {firstLength, secondLength};
	for (int r = 0; r < 2; ++r)
	{
		if (regions[r] == nullptr || lengths[r] == 0)
			continue;
		if (voice.ending)
			std::memset(regions[r], 0, lengths[r]);
		else if (fill(static_cast<char*>(regions[r]), static_cast<int32_t>(lengths[r])))
			BeginEnding(voice, play);
	}
	buffer->Unlock(first, firstLength, second, secondLength);
	voice.lastPlayPosition = play;
}

// While ending: halts the voice with both cursors at 0 once the cursor has gone round the ring
// past the end of the sound. Returns true when it halted.
bool TrackEnding(NStreamingAudio& voice)
{
	QeskAudioBuffer* buffer = voice.GetBuffer();
	if (!voice.ending || buffer == nullptr || buffer->size == 0)
		return false;
	uint32_t play = 0;
	uint32_t write = 0;
	buffer->GetCurrentPosition(&play, &write);
	const uint32_t travelled = RingDistance(voice.endTrackPosition, play, buffer->size);
	voice.endTrackPosition = play;
	if (travelled < voice.endRemaining)
	{
		voice.endRemaining -= travelled;
		return false;
	}
	voice.endRemaining = 0;
	voice.MsT_Pause();
	buffer->SetCurrentPosition(0);
	voice.lastPlayPosition = 0;
	return true;
}

// A halted voice whose sound has ended puts the start of the sound back into its ring, once.
void ResetAfterEnding(NStreamingAudio& voice)
{
	QeskAudioBuffer* buffer = voice.GetBuffer();
	if (!voice.ending || voice.bEndReset || buffer == nullptr)
		return;
	uint32_t play = 0;
	uint32_t write = 0;
	buffer->GetCurrentPosition(&play, &write);
	if (play == 0 && write == 0)
	{
		voice.MsT_Stop();
		// A sound that fits in the ring has ended again inside that fill; it now rests.
		if (voice.ending)
			voice.bEndReset = true;
	}
}

// After a whole-ring fill from the start: a sound that ended inside it plays the ring one lap.
void AfterInitialFill(NStreamingAudio& voice, bool bEnded)
{
	if (voice.asset != nullptr)
		voice.asset->bPreFillHitEnd = bEnded;
	if (bEnded)
		BeginEnding(voice, 0);
}

// True while the ring holds, from its start, the whole sound followed by silence and has not
// been played yet: a looping play must first fill the ring with the sound repeated.
bool NeedsLoopPrime(NStreamingAudio& voice)
{
	NSoundAsset* asset = voice.asset;
	QeskAudioBuffer* buffer = voice.GetBuffer();
	if (asset == nullptr || buffer == nullptr || buffer->size == 0 || !asset->bPreFillHitEnd || asset->bLoadFailed)
		return false;
	uint32_t play = 0;
	uint32_t write = 0;
	buffer->GetCurrentPosition(&play, &write);
	return play == 0 && write == 0 && voice.lastPlayPosition == 0 && voice.Stopped();
}

// Fills the whole ring through fill(region, length), which wraps the sound; the voice no longer ends.
template <typename Fill> void PrimeLoop(NStreamingAudio& voice, Fill fill)
{
	QeskAudioBuffer* buffer = voice.GetBuffer();
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0;
	uint32_t secondLength = 0;
	buffer->Lock(0, 0, &first, &firstLength, &second, &secondLength, QESKLOCK_ENTIREBUFFER);
	if (first != nullptr && firstLength > 0)
		fill(static_cast<char*>(first), static_cast<int32_t>(firstLength));
	buffer->Unlock(first, firstLength, second, secondLength);
	voice.asset->bPreFillHitEnd = false;
	voice.ending = false;
	voice.endRemaining = 0;
}

} // namespace

void NStreamingAudio_File::MsT_InitStream()
{
	if (!AdoptReader())
		return;
	// A sound wholly in the pre-fill has nothing more to read, so the ring plays one lap.
	if (asset->bPreFillHitEnd)
	{
		BeginEnding(*this, 0);
		bEndReset = true;
	}
	if (asset->bLoadFailed || asset->path == nullptr)
		return;
	if (!OpenReader())
		CloseReader();
}

void NStreamingAudio_File::MsT_DeinitStream()
{
	if (AdoptReader())
		CloseReader();
}

void NStreamingAudio_File::MsT_UpdateStream(NStreamHealth& health)
{
	NStreamingAudio::MsT_UpdateStream(health);
	if (Stopped())
	{
		ResetAfterEnding(*this);
		return;
	}
	if (TrackEnding(*this))
		return;
	const bool bHasReader = AdoptReader();
	const bool bStopAtEnd = stopAtEnd;
	RefillPlayedSpan(*this, [this, bHasReader, bStopAtEnd](char* region, int32_t length)
	                 { return bHasReader ? FillFromReader(region, length, bStopAtEnd) : false; });
}

void NStreamingAudio_File::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (!AdoptReader())
		return;
	AfterInitialFill(*this, FillFromReader(static_cast<char*>(data), static_cast<int32_t>(length), stopAtEnd));
}

void NStreamingAudio_File::MsT_Play(bool loop, bool once)
{
	bEndReset = false;
	if (loop && !once && AdoptReader() && ReaderOpen() && NeedsLoopPrime(*this))
	{
		PrimeLoop(*this,
		          [this](char* region, int32_t length)
		          {
			          RewindReader();
			          FillFromReader(region, length, false);
		          });
	}
	NStreamingAudio::MsT_Play(loop, once);
}

bool NStreamingAudio_Ogg::AdoptReader()
{
	if (reader == nullptr)
		reader = static_cast<NOggVorbisFile*>(asset);
	return reader != nullptr;
}

bool NStreamingAudio_Ogg::OpenReader()
{
	if (!reader->StreamFromFile())
		return false;
	const int32_t frameBytes = reader->channels * 2;
	if (frameBytes > 0 && !reader->bPreFillHitEnd)
		ov_pcm_seek(&reader->decoder, reader->BufferLen_Bytes() / static_cast<uint32_t>(frameBytes));
	return true;
}

void NStreamingAudio_Ogg::CloseReader()
{
	reader->CloseFile();
}

bool NStreamingAudio_Ogg::ReaderOpen() const
{
	return reader->bDecoderOpen;
}

void NStreamingAudio_Ogg::RewindReader()
{
	ov_raw_seek(&reader->decoder, 0);
}

bool NStreamingAudio_Ogg::FillFromReader(char* region, int32_t length, bool bStopAtEnd)
{
	return reader->FillBuffer(region, length, bStopAtEnd);
}

bool NStreamingAudio_Wave::AdoptReader()
{
	if (reader == nullptr)
		reader = static_cast<NWaveFile*>(asset);
	return reader != nullptr;
}

bool NStreamingAudio_Wave::OpenReader()
{
	NBinaryReader* file = reader->StreamFromFile();
	if (file == nullptr)
		return false;
	// Continue at the first byte the pre-fill did not cover; for a sound shorter than the ring
	// that is the data start again (the reader rewound at the end).
	int64_t position = static_cast<int64_t>(reader->dataStart) + reader->BufferLen_Bytes();
	const int64_t dataEnd = static_cast<int64_t>(reader->dataStart) + reader->dataLength;
	if (position >= dataEnd)
		position = reader->dataStart;
	return file->Seek(position);
}

void NStreamingAudio_Wave::CloseReader()
{
	reader->keptFile.Close();
}

bool NStreamingAudio_Wave::ReaderOpen() const
{
	return reader->keptFile.IsOpen();
}

void NStreamingAudio_Wave::RewindReader()
{
	if (reader->keptFile.IsOpen() && !reader->keptFile.Seek(reader->dataStart))
		reader->keptFile.Close();
}

bool NStreamingAudio_Wave::FillFromReader(char* region, int32_t length, bool bStopAtEnd)
{
	return reader->FillBuffer(region, length, bStopAtEnd, reader->keptFile);
}

void NStreamingAudio_Wave::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (AdoptReader())
		RewindReader();
	NStreamingAudio_File::MsT_InitialBufferFill(data, length);
}
