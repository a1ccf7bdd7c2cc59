/*
 * Checks sound buffers through their own lock, volume, pan and position calls, and then through
 * the samples the mixer produces for them. A typical mixer test fills a TestBuffer with known
 * samples, starts it with Play, pulls interleaved stereo output from audiotest::Mix and compares
 * exact sample values. Created buffers sit in the static ActiveBuffers list that the mixer reads,
 * so one left behind would be heard in later tests and break the empty-list check. Buffers made
 * without TestBuffer therefore need their own Release call.
 */
#include "audio/QeskAudioMixer.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace
{

// Same field order as TestBuffer::format: channels, bits per sample, rate.
int32_t gMono16[3] = {1, 16, 44100};

// A listed buffer of 16-bit samples in the given format; released with the object.
struct TestBuffer
{
	TestBuffer(const std::vector<int16_t>& samples, int channels, int rate)
	{
		format[0] = channels;
		format[1] = 16;
		format[2] = rate;
		QeskAudioBufferDesc desc;
		// The size is in bytes, two per sample: 100 samples make a buffer of 200.
		desc.size = static_cast<uint32_t>(samples.size() * 2);
		desc.format = format;
		buffer = QeskAudioBuffer::CreateFromDesc(desc);
		// An empty vector may return a null data pointer, which memcpy must not be given even for
		// zero bytes.
		if (!samples.empty())
			std::memcpy(buffer->data, samples.data(), samples.size() * 2);
	}
	~TestBuffer() { QeskAudioBuffer::Release(buffer); }
	int32_t format[3] = {};
	QeskAudioBuffer* buffer = nullptr;
};

// Sample i holds i + 1, so a value names its position and no sample can be mistaken for silence.
std::vector<int16_t> Ramp(int count)
{
	std::vector<int16_t> out(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		out[static_cast<size_t>(i)] = static_cast<int16_t>(i + 1);
	return out;
}

} // namespace

TEST(QeskAudioBufferTest, LockSplitsRangesThatWrapAndRespectsFlags)
{
	struct Case
	{
		const char* name;
		uint32_t offset, count, flags, writePosition;
		uint32_t firstOffset, firstLength, secondLength;
	};
	// The buffer is 4096 bytes long. A range from 3000 of 2000 bytes gets 4096 - 3000 = 1096 bytes
	// first and the other 904 from the start. A count of 9000 is cut to 4096, so from 4000 it
	// splits into 96 and 4000. Offset 4100 becomes 4100 - 4096 = 4.
	const Case cases[] = {
	    {"wrapping range", 3000, 2000, 0, 0, 3000, 1096, 904},
	    {"whole buffer flag", 0, 10, QESKLOCK_ENTIREBUFFER, 0, 0, 4096, 0},
	    {"from write cursor", 0, 100, QESKLOCK_FROMWRITECURSOR, 4000, 4000, 96, 4},
	    {"inside", 100, 200, 0, 0, 100, 200, 0},
	    {"more than twice the size is clamped to one buffer", 4000, 9000, 0, 0, 4000, 96, 4000},
	    {"offset past the end wraps", 4100, 10, 0, 0, 4, 10, 0},
	};
	std::vector<int16_t> silence(2048, 0);
	for (const Case& c : cases)
	{
		TestBuffer b(silence, 1, 44100);
		b.buffer->writePosition = c.writePosition;
		void* first = nullptr;
		void* second = nullptr;
		// 77 is no expected length, so a length that Lock leaves unwritten fails the comparison.
		uint32_t firstLength = 77, secondLength = 77;
		b.buffer->Lock(c.offset, c.count, &first, &firstLength, &second, &secondLength, c.flags);
		EXPECT_EQ(first, b.buffer->data + c.firstOffset) << c.name;
		EXPECT_EQ(firstLength, c.firstLength) << c.name;
		EXPECT_EQ(secondLength, c.secondLength) << c.name;
		// Without a wrap the second pointer must be null; with one it must be the start of the
		// data.
		EXPECT_EQ(second, c.secondLength > 0 ? static_cast<void*>(b.buffer->data) : nullptr) << c.name;
		b.buffer->Unlock(first, firstLength, second, secondLength);
	}
}

TEST(QeskAudioBufferTest, SecondLockBeforeUnlockLeavesOutValuesAlone)
{
	TestBuffer b(std::vector<int16_t>(100, 0), 1, 44100);
	void* first = nullptr;
	void* second = nullptr;
	uint32_t firstLength = 0, secondLength = 0;
	b.buffer->Lock(0, 10, &first, &firstLength, &second, &secondLength, 0);
	// Marker values that a real lock would overwrite; finding them intact shows that the second
	// call was refused.
	void* again = reinterpret_cast<void*>(0x1);
	uint32_t againLength = 1234;
	b.buffer->Lock(0, 10, &again, &againLength, &second, &secondLength, 0);
	EXPECT_EQ(again, reinterpret_cast<void*>(0x1));
	EXPECT_EQ(againLength, 1234u);
	b.buffer->Unlock(first, firstLength, second, secondLength);
}

TEST(QeskAudioBufferTest, VolumePanClampAndPositions)
{
	TestBuffer b(std::vector<int16_t>(100, 0), 1, 44100);
	// Volume is held within 0 to 1, and NaN must end at the lower limit instead of being stored.
	const struct
	{
		float in, volume;
	} volumes[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}, {std::nanf(""), 0.0f}};
	for (const auto& v : volumes)
	{
		b.buffer->SetVolume(v.in);
		EXPECT_FLOAT_EQ(b.buffer->volume, v.volume) << v.in;
	}
	// Pan is held within -1 to 1; NaN again lands on the lower limit, here -1.
	const struct
	{
		float in, pan;
	} pans[] = {{-3.0f, -1.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}, {std::nanf(""), -1.0f}};
	for (const auto& p : pans)
	{
		b.buffer->SetPan(p.in);
		EXPECT_FLOAT_EQ(b.buffer->pan, p.pan) << p.in;
	}
	// Both cursors start away from zero and apart, so the zeros read back can only come from
	// SetCurrentPosition moving the two of them.
	b.buffer->playPosition = 10;
	b.buffer->writePosition = 20;
	b.buffer->SetCurrentPosition(0);
	uint32_t play = 9, write = 9;
	b.buffer->GetCurrentPosition(&play, &write);
	EXPECT_EQ(play, 0u);
	EXPECT_EQ(write, 0u);
}

TEST(QeskAudioMixerTest, EmptyListWritesSilence)
{
	ASSERT_EQ(QeskAudioMixer::ActiveBuffers.Count, 0u);
	// 2048 samples fill the 4096 bytes passed below; the 123s would show any part that the
	// callback skipped.
	std::vector<int16_t> out(2048, 123);
	QeskAudioMixer::MixerFunc(nullptr, reinterpret_cast<uint8_t*>(out.data()), 4096);
	for (int16_t s : out)
		ASSERT_EQ(s, 0);
}

TEST(QeskAudioMixerTest, MonoPlaysOnBothSidesWithPanLoweringOnlyTheFarSide)
{
	TestBuffer b(std::vector<int16_t>(4096, 10000), 1, 44100);
	b.buffer->SetVolume(0.5f);
	b.buffer->SetPan(-0.5f);
	b.buffer->Play(false);
	const std::vector<int16_t> out = audiotest::Mix(1024);
	// 10000 at volume 0.5 gives 5000 on the left; pan -0.5 leaves the right side half of that,
	// 2500.
	EXPECT_EQ(out[0], 5000);
	EXPECT_EQ(out[1], 2500);
	b.buffer->SetPan(0.25f);
	const std::vector<int16_t> out2 = audiotest::Mix(1024);
	// Pan 0.25 now lowers the left side: 5000 * 0.75 = 3750, while the right returns to 5000.
	EXPECT_EQ(out2[0], 3750);
	EXPECT_EQ(out2[1], 5000);
	// A mono 16-bit buffer moves on by half the callback's byte length.
	uint32_t play = 0, write = 0;
	// Each Mix(1024) is 4096 bytes of stereo output, so the mono buffer advances 2048 per call.
	// After two calls the write cursor is at 4096 and the play cursor one callback behind it.
	b.buffer->GetCurrentPosition(&play, &write);
	EXPECT_EQ(play, 2048u);
	EXPECT_EQ(write, 4096u);
}

TEST(QeskAudioMixerTest, TwoFullScaleVoicesClipInsteadOfWrapping)
{
	TestBuffer a(std::vector<int16_t>(4096, 32767), 1, 44100);
	TestBuffer b(std::vector<int16_t>(4096, 32767), 1, 44100);
	TestBuffer c(std::vector<int16_t>(4096, -32768), 2, 44100);
	TestBuffer d(std::vector<int16_t>(4096, -32768), 2, 44100);
	a.buffer->Play(false);
	b.buffer->Play(false);
	std::vector<int16_t> out = audiotest::Mix(16);
	// 32767 + 32767 = 65534, which would read as -2 if it were cut to 16 bits.
	EXPECT_EQ(out[0], 32767);
	EXPECT_EQ(out[1], 32767);
	// The positive pair must be silent before the negative pair plays, or the sums would nearly
	// cancel and never reach the lower limit.
	a.buffer->Stop();
	b.buffer->Stop();
	c.buffer->Play(false);
	d.buffer->Play(false);
	out = audiotest::Mix(16);
	EXPECT_EQ(out[0], -32768);
	EXPECT_EQ(out[1], -32768);
}

TEST(QeskAudioMixerTest, NonLoopingBufferStopsInsideTheCallbackAndLoopingOneWraps)
{
	TestBuffer once(Ramp(100), 1, 44100);
	once.buffer->Play(false);
	std::vector<int16_t> out = audiotest::Mix(1024);
	// Output is interleaved, so frame 99 has its left sample at index 198; it is the ramp's last
	// value, 100.
	EXPECT_EQ(out[99 * 2], 100);
	EXPECT_EQ(out[100 * 2], 0) << "silent from the frame past its end";
	uint32_t status = 1;
	once.buffer->GetStatus(&status);
	EXPECT_EQ(status, 0u);
	EXPECT_EQ(once.buffer->playPosition, 0u);

	once.buffer->SetCurrentPosition(0);
	once.buffer->Play(true);
	out = audiotest::Mix(250);
	EXPECT_EQ(out[100 * 2], 1) << "wraps to its start";
	// Frame 249 reads source frame 249 - 200 = 49, whose value is 50.
	EXPECT_EQ(out[249 * 2], 50);
	once.buffer->GetStatus(&status);
	EXPECT_EQ(status, 1u);
}

TEST(QeskAudioMixerTest, HalfRateBufferPlaysEveryFrameAcrossCallbacks)
{
	// At 22050 Hz each frame is heard twice; the next callback must continue where this one's
	// reading ended, so nothing of the sound is skipped.
	TestBuffer b(Ramp(4096), 1, 22050);
	b.buffer->Play(false);
	std::vector<int16_t> heard;
	for (int call = 0; call < 4; ++call)
	{
		const std::vector<int16_t> out = audiotest::Mix(1024);
		for (size_t f = 0; f < 1024; ++f)
			heard.push_back(out[f * 2]);
	}
	// Four callbacks give 4096 output frames but use only 2048 source frames, so the end is not
	// reached. The second callback opens with output frame 1024, which must be 1024 / 2 + 1 = 513.
	for (size_t i = 0; i < heard.size(); ++i)
		ASSERT_EQ(heard[i], static_cast<int16_t>(i / 2 + 1)) << "frame " << i;
}

TEST(QeskAudioMixerTest, EmptyAndOddFormatBuffersContributeSilence)
{
	// A looping buffer of zero bytes has no frame to wrap to, so the mixer must get past it
	// without reading data.
	QeskAudioBufferDesc desc;
	desc.size = 0;
	desc.format = gMono16;
	QeskAudioBuffer* empty = QeskAudioBuffer::CreateFromDesc(desc);
	empty->Play(true);
	// Three channels is neither mono nor stereo; its samples of 1000 must not reach the output.
	TestBuffer odd(std::vector<int16_t>(64, 1000), 3, 44100);
	odd.buffer->Play(true);
	const std::vector<int16_t> out = audiotest::Mix(1024);
	for (int16_t s : out)
		ASSERT_EQ(s, 0);
	QeskAudioBuffer::Release(empty);
}

TEST(QeskAudioMixerTest, DuplicateCopiesDataAndStartsStopped)
{
	TestBuffer b(Ramp(10), 2, 32000);
	b.buffer->Play(true);
	b.buffer->SetVolume(0.3f);
	QeskAudioBuffer* copy = QeskAudioBuffer::CreateDuplicate(b.buffer);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->size, b.buffer->size);
	EXPECT_NE(copy->data, b.buffer->data);
	EXPECT_EQ(std::memcmp(copy->data, b.buffer->data, copy->size), 0);
	// Play state and volume start afresh in the duplicate, though the source is playing at 0.3;
	// the format and the samples are carried over.
	EXPECT_EQ(copy->status, 0);
	EXPECT_FLOAT_EQ(copy->volume, 1.0f);
	EXPECT_EQ(copy->channels, 2);
	EXPECT_EQ(copy->samplesPerSecond, 32000);
	// Taken while the copy is still listed, so its release must lower the count by exactly one.
	const uint32_t before = QeskAudioMixer::ActiveBuffers.Count;
	QeskAudioBuffer::Release(copy);
	EXPECT_EQ(QeskAudioMixer::ActiveBuffers.Count, before - 1);
	QeskAudioBuffer::Release(nullptr);
}
