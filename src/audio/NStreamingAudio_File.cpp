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

// A voice's first step on the music thread: a sound wholly in the pre-fill has nothing more to
// read, so the ring plays one lap; otherwise the asset's file is opened again by its path.
FILE* OpenStreamedFile(NStreamingAudio& voice, const NSoundAsset& asset)
{
	if (asset.bPreFillHitEnd)
	{
		BeginEnding(voice, 0);
		voice.bEndReset = true;
	}
	if (asset.bLoadFailed || asset.path == nullptr)
		return nullptr;
	return std::fopen(asset.path, "rb");
}

} // namespace

NStreamingAudio_Ogg::~NStreamingAudio_Ogg()
{
	if (file != nullptr)
		std::fclose(file);
	file = nullptr;
}

void NStreamingAudio_Ogg::MsT_InitStream()
{
	reader = static_cast<NOggVorbisFile*>(asset);
	if (reader == nullptr)
		return;
	file = OpenStreamedFile(*this, *reader);
	if (file == nullptr)
		return;
	std::fseek(file, reader->sourceOffset, SEEK_SET);
	if (!reader->StreamFromFileLocation(file))
		return;
	const int32_t frameBytes = reader->channels * 2;
	if (frameBytes > 0 && !reader->bPreFillHitEnd)
		ov_pcm_seek(&reader->decoder, reader->BufferLen_Bytes() / static_cast<uint32_t>(frameBytes));
}

void NStreamingAudio_Ogg::MsT_DeinitStream()
{
	if (file != nullptr)
		std::fclose(file);
	file = nullptr;
	if (reader != nullptr)
		reader->ClearBuffer();
}

void NStreamingAudio_Ogg::MsT_UpdateStream(NStreamHealth& health)
{
	NStreamingAudio::MsT_UpdateStream(health);
	if (Stopped())
	{
		ResetAfterEnding(*this);
		return;
	}
	if (TrackEnding(*this))
		return;
	if (reader == nullptr)
		reader = static_cast<NOggVorbisFile*>(asset);
	NOggVorbisFile* ogg = reader;
	const bool bStopAtEnd = stopAtEnd;
	RefillPlayedSpan(*this, [ogg, bStopAtEnd](char* region, int32_t length)
	                 { return ogg != nullptr ? ogg->FillBuffer(region, length, bStopAtEnd) : false; });
}

void NStreamingAudio_Ogg::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (reader == nullptr)
		reader = static_cast<NOggVorbisFile*>(asset);
	if (reader == nullptr)
		return;
	AfterInitialFill(*this, reader->FillBuffer(static_cast<char*>(data), static_cast<int32_t>(length), stopAtEnd));
}

void NStreamingAudio_Ogg::MsT_Play(bool loop, bool once)
{
	bEndReset = false;
	if (loop && !once && reader != nullptr && reader->bDecoderOpen && NeedsLoopPrime(*this))
	{
		NOggVorbisFile* ogg = reader;
		PrimeLoop(*this,
		          [ogg](char* region, int32_t length)
		          {
			          ov_raw_seek(&ogg->decoder, 0);
			          ogg->FillBuffer(region, length, false);
		          });
	}
	NStreamingAudio::MsT_Play(loop, once);
}

NStreamingAudio_Wave::~NStreamingAudio_Wave()
{
	if (file != nullptr)
		std::fclose(file);
	file = nullptr;
}

void NStreamingAudio_Wave::MsT_InitStream()
{
	reader = static_cast<NWaveFile*>(asset);
	if (reader == nullptr)
		return;
	file = OpenStreamedFile(*this, *reader);
	if (file == nullptr)
		return;
	// Continue at the first byte the pre-fill did not cover; for a sound shorter than the ring
	// that is the data start again (the reader rewound at the end).
	int64_t position = static_cast<int64_t>(reader->dataStart) + reader->BufferLen_Bytes();
	const int64_t dataEnd = static_cast<int64_t>(reader->dataStart) + reader->dataLength;
	if (position >= dataEnd)
		position = reader->dataStart;
	std::fseek(file, static_cast<long>(position), SEEK_SET);
}

void NStreamingAudio_Wave::MsT_DeinitStream()
{
	if (file != nullptr)
		std::fclose(file);
	file = nullptr;
}

void NStreamingAudio_Wave::MsT_UpdateStream(NStreamHealth& health)
{
	NStreamingAudio::MsT_UpdateStream(health);
	if (Stopped())
	{
		ResetAfterEnding(*this);
		return;
	}
	if (TrackEnding(*this))
		return;
	if (reader == nullptr)
		reader = static_cast<NWaveFile*>(asset);
	NWaveFile* wave = reader;
	FILE* handle = file;
	const bool bStopAtEnd = stopAtEnd;
	RefillPlayedSpan(*this, [wave, handle, bStopAtEnd](char* region, int32_t length)
	                 { return wave != nullptr ? wave->FillBuffer(region, length, bStopAtEnd, handle) : false; });
}

void NStreamingAudio_Wave::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (reader == nullptr)
		reader = static_cast<NWaveFile*>(asset);
	if (reader == nullptr)
		return;
	if (file != nullptr)
		std::fseek(file, reader->dataStart, SEEK_SET);
	AfterInitialFill(*this,
	                 reader->FillBuffer(static_cast<char*>(data), static_cast<int32_t>(length), stopAtEnd, file));
}

void NStreamingAudio_Wave::MsT_Play(bool loop, bool once)
{
	bEndReset = false;
	if (loop && !once && reader != nullptr && file != nullptr && NeedsLoopPrime(*this))
	{
		NWaveFile* wave = reader;
		FILE* handle = file;
		PrimeLoop(*this,
		          [wave, handle](char* region, int32_t length)
		          {
			          std::fseek(handle, wave->dataStart, SEEK_SET);
			          wave->FillBuffer(region, length, false, handle);
		          });
	}
	NStreamingAudio::MsT_Play(loop, once);
}
