#include "audio/NStreamingAudio_NMS.h"

#include <cmath>
#include <cstring>

#include "audio/NAudioEffect.h"
#include "audio/NAudioMgr.h"
#include "audio/NSoundAsset.h"
#include "audio/QeskAudioMixer.h"
#include "core/NTimer.h"

namespace
{

constexpr float kRowPeriod = 0.0166667f;
constexpr float kSamplePeriod = 2.2675737e-05f;
constexpr float kVolumeGlide = 0.07256236f;
constexpr float kGoldenRatio = 1.618034f;
constexpr float kTriangleWeight = 0.00012155099f;
constexpr float kNoiseWeight = 0.00008169267f;

// The chip's non-linear mix of the two pulse channels (p = p1 + p2, 0 to 30).
constexpr float PulseMix(float p)
{
	return p != 0.0f ? 95.88f / (8128.0f / p + 100.0f) : 0.0f;
}

// The chip's non-linear mix of the triangle and noise channels (tn = t x triangle weight + n x noise weight).
constexpr float TriangleNoiseMix(float tn)
{
	return tn != 0.0f ? 159.79f / (1.0f / tn + 100.0f) : 0.0f;
}

// The mix of all four channels at full volume is about 0.505, so it would use only half of the sample
// range once centred, and every tune would sound 6 dB below the other sounds; this gain makes the
// loudest the channels can sound together fill the range.
constexpr float kChipMixGain =
    1.0f / (0.8f * (PulseMix(30.0f) + TriangleNoiseMix(15.0f * kTriangleWeight + 15.0f * kNoiseWeight)));
// The ring's 16-bit sample for a float sample of -1 to 1 (clamped).
int16_t ToSample(float x)
{
	const float v = (x + 1.0f) * 0.5f;
	double scaled = std::trunc(static_cast<double>(v) * 65535.0) - 32768.0;
	if (!(scaled >= -32768.0))
		scaled = -32768.0;
	else if (scaled > 32767.0)
		scaled = 32767.0;
	return static_cast<int16_t>(scaled);
}

// A reverb delay shorter than one sample has no line, so the chain stops there.
constexpr float kMinReverbDelayMs = 1000.0f / 44100.0f;

} // namespace

NStreamingAudio_NMS::NStreamingAudio_NMS()
{
	PlayTune(NM2Tune(), gNullStr, NMSTuneUsage_None);
}

NStreamingAudio_NMS::~NStreamingAudio_NMS()
{
	DeinitEffectsChain();
	delete[] floatRing;
	floatRing = nullptr;
	delete[] sampleRing;
	sampleRing = nullptr;
	playingTunes.free();
}

void NStreamingAudio_NMS::GetTunesPlaying(NUtilVector<NM2Tune_Playing>& out)
{
	NStreamingAssetLock lock;
	out = playingTunes;
}

void NStreamingAudio_NMS::PlayTune(const NM2Tune& tune, const NHashedString& name, const NMSTuneUsage& usage)
{
	NStreamingAssetLock lock;
	if (name != gNullStr && IsTunePlaying(name))
		return;
	NM2Tune_Playing playing;
	playing.tune = tune;
	// The renderer reads rows by position: a tune always has a row and a loop point inside them.
	playing.tune.Sanitize();
	playing.name = name;
	playing.usage = usage;
	playingTunes.push(playing);
}

void NStreamingAudio_NMS::ClearTunes()
{
	NStreamingAssetLock lock;
	playingTunes.clear();
	PlayTune(NM2Tune(), gNullStr, NMSTuneUsage_None);
}

bool NStreamingAudio_NMS::IsTunePlaying(const NHashedString& name)
{
	NStreamingAssetLock lock;
	for (uint32_t i = 0; i < playingTunes.Count; ++i)
	{
		if (playingTunes.Data[i].name == name)
			return true;
	}
	return false;
}

void NStreamingAudio_NMS::StopTune(const NHashedString& name)
{
	NStreamingAssetLock lock;
	for (uint32_t i = playingTunes.Count; i > 0; --i)
	{
		if (playingTunes.Data[i - 1].name == name)
			playingTunes.erase(i - 1, 1);
	}
}

void NStreamingAudio_NMS::MsT_InitStream() {}

void NStreamingAudio_NMS::MsT_DeinitStream() {}

void NStreamingAudio_NMS::MsT_InitialBufferFill(void* data, uint32_t length)
{
	if (data != nullptr)
		std::memset(data, 0, length);
}

void NStreamingAudio_NMS::MsT_PassMsg(uint32_t word)
{
	if ((word & 0xC0000000u) != 0)
		return;
	InitEffectsChain(static_cast<float>((word >> 20) & 0x3FFu), static_cast<float>((word >> 12) & 0xFFu),
	                 static_cast<float>((word >> 8) & 0xFu) / 15.0f, static_cast<float>((word >> 4) & 0xFu) / 15.0f,
	                 static_cast<float>(word & 0xFu));
}

void NStreamingAudio_NMS::DeinitEffectsChain()
{
	for (uint32_t i = 0; i < effects.Count; ++i)
		delete effects.Data[i];
	effects.clear();
}

void NStreamingAudio_NMS::InitEffectsChain(float highDelay, float lowDelay, float dryMix, float wetMix,
                                           float attenSpeed)
{
	DeinitEffectsChain();
	effects.push(new NDCBias(0.005f, 1.0f));
	effects.push(new NFIRFilter(FilterType_LowPass, 14000.0f));
	effects.push(new NFIRFilter(FilterType_HighPass, 90.0f));
	if (highDelay > 0.0f && highDelay >= lowDelay && wetMix > 0.0f)
	{
		float delay = highDelay;
		do
		{
			effects.push(new NReverbLink(delay, dryMix, wetMix, attenSpeed));
			delay = delay / kGoldenRatio;
		} while (delay >= lowDelay && delay >= kMinReverbDelayMs);
	}
}

namespace
{

// Moves the tune into the row its clock has reached, looping or finishing at its end; false once
// the tune has finished.
bool EnterClockRow(NM2Tune_Playing& tune)
{
	const int32_t rowCount = static_cast<int32_t>(tune.tune.rows.Count);
	if (rowCount <= 0)
	{
		tune.finished = true;
		return false;
	}
	while (tune.rowTime > kRowPeriod)
	{
		tune.rowTime -= kRowPeriod;
		tune.row += 1;
		tune.elapsed += kRowPeriod;
		if (tune.row >= rowCount)
		{
			if (!tune.tune.loop)
			{
				tune.finished = true;
				return false;
			}
			float whole = 0.0f;
			const float fraction = std::modf(tune.tune.loopPoint, &whole);
			int32_t row = static_cast<int32_t>(whole);
			if (row < 0 || row >= rowCount)
				row = 0;
			tune.row = row;
			tune.rowTime += fraction * kRowPeriod;
		}
	}
	return true;
}

// One sample's advance of an oscillator's phase, kept in [0, 1); cycles counts each wrap.
float StepPhase(float phase, float step, uint32_t& cycles)
{
	phase += step;
	while (phase >= 1.0f)
	{
		phase -= 1.0f;
		++cycles;
	}
	return phase;
}

// True when every channel of the tune sounds nothing in this row and will go on sounding nothing
// while the row lasts: its volume is 0 and the row's target does not raise it, so each channel's
// output is exactly +0.0 (a finite phase keeps the wave's value finite).
bool IsVoiceSilent(const NM2Tune_Playing& tune, const NM2Datum& datum)
{
	for (int c = 0; c < 4; ++c)
	{
		if (!(tune.volume[c] == 0.0f && datum.channels[c].volume <= 0.0f && std::isfinite(tune.phase[c]) &&
		      std::isfinite(datum.channels[c].step)))
			return false;
	}
	return true;
}

} // namespace

void NStreamingAudio_NMS::AdvanceNoise(uint32_t cycles, bool shortMode)
{
	noiseMode = shortMode;
	for (uint32_t k = 0; k < cycles; ++k)
	{
		const uint16_t feedback =
		    static_cast<uint16_t>((noiseRegister & 1u) ^ ((noiseRegister >> (noiseMode ? 6 : 1)) & 1u));
		noiseRegister = static_cast<uint16_t>((feedback << 14) | ((noiseRegister >> 1) & 0x3FFFu));
	}
}

float NStreamingAudio_NMS::UsageScale(float value, NMSTuneUsage usage)
{
	NAudioMgr* audio = NAudioMgr::GetInstance();
	if (usage == NMSTuneUsage_Music)
		value *= audio->musicVolume;
	else if (usage == NMSTuneUsage_Sound)
		value *= audio->soundVolume;
	return value;
}

void NStreamingAudio_NMS::MixVoice(NM2Tune_Playing& tune, const NM2Datum& datum, float* out)
{
	float output[4] = {};
	uint32_t noiseCycles = 0;
	const bool bNoiseBit = (noiseRegister & 0x4000u) != 0;
	for (int c = 0; c < 4; ++c)
	{
		const NM2SingleDatum& d = datum.channels[c];
		uint32_t cycles = 0;
		const float phase = StepPhase(tune.phase[c], d.step, cycles);
		if (c == 3)
			noiseCycles = cycles;
		float value = 0.0f;
		if (c < 2)
			value = phase >= d.duty ? 1.0f : 0.0f;
		else if (c == 2)
		{
			const float f = phase - std::floor(phase);
			value = std::floor(std::fabs(f - 0.5f) * 2.0f * 15.999f) * 0.06666667f;
		}
		else
			value = bNoiseBit ? 1.0f : 0.0f;
		float delta = d.volume - tune.volume[c];
		if (delta > kVolumeGlide)
			delta = kVolumeGlide;
		else if (delta < -kVolumeGlide)
			delta = -kVolumeGlide;
		float v = tune.volume[c] + delta;
		if (v <= 0.0f)
			v = 0.0f;
		else if (v > 15.0f)
			v = 15.0f;
		output[c] = value * v;
		tune.phase[c] = phase;
		tune.volume[c] = v;
	}
	AdvanceNoise(noiseCycles, datum.channels[3].flag);
	const float tn = output[2] * kTriangleWeight + output[3] * kNoiseWeight;
	const float value = (PulseMix(output[0] + output[1]) + TriangleNoiseMix(tn)) * 0.8f * kChipMixGain;
	*out += UsageScale(value, tune.usage);
}

void NStreamingAudio_NMS::GetNMSBufferValueForTune(NM2Tune_Playing& tune, float* out)
{
	tune.rowTime += kSamplePeriod;
	if (tune.finished || !EnterClockRow(tune))
		return;
	MixVoice(tune, tune.tune.rows.Data[tune.row], out);
}

void NStreamingAudio_NMS::RenderTune(NM2Tune_Playing& tune, float* out, uint32_t count)
{
	uint32_t k = 0;
	while (k < count)
	{
		tune.rowTime += kSamplePeriod;
		if (tune.finished || !EnterClockRow(tune))
		{
			++k;
			continue;
		}
		const NM2Datum& datum = tune.tune.rows.Data[tune.row];
		if (!IsVoiceSilent(tune, datum))
		{
			MixVoice(tune, datum, &out[k]);
			++k;
			continue;
		}
		// Every channel stays at volume 0 until the row ends, so each sample adds the mix of four
		// silent channels, and only the oscillators and the noise register still move. The mix is the
		// very expression the full path computes, so the ring gets the same bits.
		const float silence = UsageScale((PulseMix(0.0f) + TriangleNoiseMix(0.0f)) * 0.8f * kChipMixGain, tune.usage);
		for (int c = 0; c < 4; ++c)
			tune.volume[c] = 0.0f;
		for (;;)
		{
			uint32_t noiseCycles = 0;
			for (int c = 0; c < 3; ++c)
			{
				uint32_t cycles = 0;
				tune.phase[c] = StepPhase(tune.phase[c], datum.channels[c].step, cycles);
			}
			tune.phase[3] = StepPhase(tune.phase[3], datum.channels[3].step, noiseCycles);
			AdvanceNoise(noiseCycles, datum.channels[3].flag);
			out[k] += silence;
			++k;
			// The next sample stays here while the tune's clock stays inside this row; the clock's
			// step is taken once, by whichever path renders that sample.
			if (k == count || tune.rowTime + kSamplePeriod > kRowPeriod)
				break;
			tune.rowTime += kSamplePeriod;
		}
	}
}

void NStreamingAudio_NMS::FillNMSBuffer(uint32_t play, uint32_t write, uint32_t length)
{
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr || buffer->size < 2 || floatRing == nullptr)
		return;
	const uint32_t ringBytes = buffer->size;
	const uint32_t slots = ringBytes / 2;
	const uint32_t bytesPerSecond = asset != nullptr ? asset->BytesPerSecond() : 88200u;
	uint32_t delay =
	    static_cast<uint32_t>(NAudioMgr::GetInstance()->streamWriteDelay * static_cast<float>(bytesPerSecond / 2));
	delay &= ~1u;
	const uint32_t endSlot = ((write + length) % ringBytes) / 2 % slots;
	const uint32_t playSlot = (play / 2) % slots;
	for (uint32_t i = 0; i < playingTunes.Count; ++i)
	{
		NM2Tune_Playing& tune = playingTunes.Data[i];
		if (tune.writePosition < 0)
			tune.writePosition = static_cast<int32_t>((write + delay) % ringBytes);
		uint32_t slot = (static_cast<uint32_t>(tune.writePosition) / 2) % slots;
		// Rendered in runs that end where the ring wraps, at the write end or at the play cursor.
		while (slot != endSlot && slot != playSlot)
		{
			uint32_t stop = slots;
			if (endSlot > slot && endSlot < stop)
				stop = endSlot;
			if (playSlot > slot && playSlot < stop)
				stop = playSlot;
			RenderTune(tune, &floatRing[slot], stop - slot);
			slot = stop % slots;
		}
		tune.writePosition = static_cast<int32_t>(slot * 2);
	}
}

void NStreamingAudio_NMS::ApplyEffectsToRing(uint32_t first, uint32_t count, AudioEffectState state)
{
	const uint32_t slots = GetBuffer()->size / 2;
	// The ring's samples go through the chain a block at a time, so a block of silence meeting effects
	// that hold no sound is passed over whole.
	constexpr uint32_t kBlock = 256;
	float block[kBlock];
	uint32_t slot = first % slots;
	for (uint32_t done = 0; done < count;)
	{
		const uint32_t length = count - done < kBlock ? count - done : kBlock;
		for (uint32_t k = 0, s = slot; k < length; ++k, s = (s + 1) % slots)
			block[k] = floatRing[s];
		const bool silent = NAudioEffect::ApplyChain(effects.Data, effects.Count, block, length, state);
		if (state == AudioEffectState_LookAhead)
		{
			const int16_t silence = ToSample(0.0f);
			for (uint32_t k = 0, s = slot; k < length; ++k, s = (s + 1) % slots)
				sampleRing[s] = silent ? silence : ToSample(block[k]);
		}
		slot = (slot + length) % slots;
		done += length;
	}
}

void NStreamingAudio_NMS::MsT_UpdateStream(NStreamHealth& health)
{
	NTimer timer;
	timer.init();
	NStreamingAudio::MsT_UpdateStream(health);
	NStreamingAssetLock lock;
	QeskAudioBuffer* buffer = GetBuffer();
	if (buffer == nullptr || buffer->size < 2 || floatRing == nullptr || sampleRing == nullptr)
		return;
	const uint32_t ringBytes = buffer->size;
	const uint32_t slots = ringBytes / 2;
	uint32_t play = 0;
	uint32_t write = 0;
	if (Stopped())
	{
		buffer->GetCurrentPosition(&play, &write);
		if (ending && play == 0 && write == 0)
			MsT_Stop();
	}
	else
	{
		buffer->GetCurrentPosition(&play, &write);
		const uint32_t played = RingDistance(lastPlayPosition, play, ringBytes);
		const uint32_t unsafe = RingDistance(play, write, ringBytes);
		health.unsafeBytes = unsafe;
		uint32_t want = 2 * played;
		if (want > ringBytes - unsafe)
			want = ringBytes - unsafe;
		want &= ~1u;
		health.lockStepRatio =
		    previousRefillSize != 0 ? static_cast<float>(played) / static_cast<float>(previousRefillSize) : 0.0f;
		previousRefillSize = want;
		const uint32_t threshold = static_cast<uint32_t>(ringBytes * NAudioMgr::GetInstance()->streamUpdatePercent);
		if (want >= threshold && want > 0)
		{
			health.bytesWritten = want;
			for (uint32_t i = playingTunes.Count; i > 0; --i)
			{
				if (playingTunes.Data[i - 1].finished)
					playingTunes.erase(i - 1, 1);
			}
			// Commit the samples the mixer has taken: they pass through the committed effect
			// state once, and their float slots are emptied for the tunes' next lap.
			const uint32_t writeSlot = (write / 2) % slots;
			const uint32_t commitSlot = commitPosition % slots;
			const uint32_t committed =
			    writeSlot >= commitSlot ? writeSlot - commitSlot : slots - commitSlot + writeSlot;
			ApplyEffectsToRing(commitSlot, committed, AudioEffectState_Committed);
			for (uint32_t k = 0, s = commitSlot; k < committed; ++k, s = (s + 1) % slots)
				floatRing[s] = 0.0f;
			for (uint32_t e = 0; e < effects.Count; ++e)
				effects.Data[e]->Cycle();
			FillNMSBuffer(play, write, want);
			ApplyEffectsToRing(writeSlot, want / 2, AudioEffectState_LookAhead);
			commitPosition = writeSlot;
			CopyRingToBuffer(sampleRing, write & ~1u, want);
		}
	}
	timer.update();
	health.writeDuration = static_cast<float>(timer.DeltaSeconds);
}
