#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/NCore.h"

namespace audiotest
{

// count mono 16-bit samples of a sine (amplitude, frequency, starting phase in radians).
std::vector<int16_t> Sine(int count, double frequency, double amplitude, double phase = 0.0, int rate = 44100);

// The bytes of a RIFF/WAVE file around the sample bytes. Optional extra chunks: one before "fmt "
// (a "LIST"), extra bytes in a longer "fmt " chunk, and a chunk after "data".
struct WaveLayout
{
	int channels = 1;
	int bits = 16;
	int rate = 44100;
	bool listBeforeFmt = false;
	int fmtExtraBytes = 0;
	bool trailingChunk = false;
	bool omitData = false;
	// The data chunk's size field; -1 for the real size.
	int64_t declaredDataSize = -1;
};
std::string WaveBytes(const std::vector<uint8_t>& samples, const WaveLayout& layout = WaveLayout());
std::string WaveBytes16(const std::vector<int16_t>& samples, const WaveLayout& layout = WaveLayout());

// A multi-synth data word: semitone fraction, note (69 = 440 Hz), volume, duty index, noise bits.
uint32_t TuneWord(uint32_t note, uint32_t volume, uint32_t dutyIndex, uint32_t high = 0, uint32_t fraction = 0);
// A ".nm2" file: the header, the loop byte for versions from 1.1, the loop point and the rows.
std::string TuneBytes(uint32_t major, uint32_t minor, uint32_t rowSize, uint32_t dataSize, bool loop, float loopPoint,
                      const std::vector<uint32_t>& words);

// An Ogg Vorbis file of the mono or interleaved stereo samples, encoded by libvorbisenc. Files
// joined into a chain need links of different serial numbers.
std::string OggBytes(const std::vector<int16_t>& samples, int channels, int rate, int serial = 12345);
// Every sample the decoder gives for the file's bytes.
std::vector<int16_t> DecodeOgg(const std::string& bytes);

// A folder stream source for the life of the object (and nothing else searched before it).
class StreamFolder
{
public:
	explicit StreamFolder(const std::string& folder);
	~StreamFolder();

private:
	std::string Folder;
};

// Installs a core whose logging switch is on, and a fresh logger, for the life of the object.
class LoggingCore : public NCore
{
public:
	LoggingCore();
	~LoggingCore() override;
	bool DoLogging() override { return true; }

private:
	NCore* Previous = nullptr;
};

// Runs the mixer callback for frames output frames; returns interleaved stereo samples.
std::vector<int16_t> Mix(int frames);

// A fresh audio manager with default settings and no device; destroyed (and the streaming lists
// emptied) with the object.
class FreshAudio
{
public:
	FreshAudio();
	~FreshAudio();
};

} // namespace audiotest
