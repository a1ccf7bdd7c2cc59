/*
 * Builds WAVE, Ogg Vorbis and tune files as byte strings in memory, decodes Ogg back to samples,
 * and swaps process-wide singletons for the life of an object. The file builders share no state:
 * their result is meant to be written to a folder that StreamFolder serves, then loaded through
 * the audio manager. Mix then pulls output straight from the mixer callback, without a device.
 * StreamFolder, LoggingCore and FreshAudio change global state in their constructors and undo or
 * clear it in their destructors, so their scopes decide what a test sees.
 */
#include "AudioTestSupport.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include "audio/NAudioMgr.h"
#include "audio/NStreamingAudioMgr.h"
#include "audio/QeskAudioMixer.h"
#include "core/NLogger.h"
#include "core/NTimer.h"
#include "data/NStreamMgr.h"
#include "support/Bytes.h"

namespace audiotest
{

namespace
{

using testsupport::PutU16;
using testsupport::PutU32;

// A read cursor over a borrowed string, which must outlive the decoder. The position stays between
// 0 and the string's size, because MemRead clamps and MemSeek refuses targets outside it.
struct MemoryOgg
{
	const std::string* bytes = nullptr;
	size_t position = 0;
};

// Follows fread: a request past the end is cut to what is left, so 4096 bytes asked with 100
// remaining gives 100, and the next call gives 0, which the decoder takes as end of file.
size_t MemRead(void* ptr, size_t size, size_t count, void* source)
{
	MemoryOgg* m = static_cast<MemoryOgg*>(source);
	size_t want = size * count;
	if (m->position + want > m->bytes->size())
		want = m->bytes->size() - m->position;
	std::memcpy(ptr, m->bytes->data() + m->position, want);
	m->position += want;
	return size == 0 ? 0 : want / size;
}

int MemSeek(void* source, ogg_int64_t offset, int whence)
{
	MemoryOgg* m = static_cast<MemoryOgg*>(source);
	int64_t base = whence == SEEK_SET   ? 0
	               : whence == SEEK_CUR ? static_cast<int64_t>(m->position)
	                                    : static_cast<int64_t>(m->bytes->size());
	const int64_t target = base + offset;
	// A target equal to the size is allowed, since vorbisfile seeks to the end to learn the
	// length.
	if (target < 0 || target > static_cast<int64_t>(m->bytes->size()))
		return -1;
	m->position = static_cast<size_t>(target);
	return 0;
}

long MemTell(void* source)
{
	return static_cast<long>(static_cast<MemoryOgg*>(source)->position);
}

} // namespace

// The cast does not clamp, so amplitude must stay within the 16-bit range.
std::vector<int16_t> Sine(int count, double frequency, double amplitude, double phase, int rate)
{
	std::vector<int16_t> out(static_cast<size_t>(count));
	for (int i = 0; i < count; ++i)
		out[static_cast<size_t>(i)] =
		    static_cast<int16_t>(std::lround(amplitude * std::sin(phase + 2.0 * M_PI * frequency * i / rate)));
	return out;
}

std::string WaveBytes(const std::vector<uint8_t>& samples, const WaveLayout& layout)
{
	std::string body;
	PutU32(body, 0x45564157); // "WAVE"
	if (layout.listBeforeFmt)
	{
		body += "LIST";
		// Six bytes, the length of "INFOab"; being even, it needs no RIFF pad byte.
		PutU32(body, 6);
		body += "INFOab";
	}
	body += "fmt ";
	PutU32(body, static_cast<uint32_t>(16 + layout.fmtExtraBytes));
	PutU16(body, 1);
	PutU16(body, static_cast<uint16_t>(layout.channels));
	PutU32(body, static_cast<uint32_t>(layout.rate));
	// Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and 4.
	PutU32(body, static_cast<uint32_t>(layout.rate * layout.channels * layout.bits / 8));
	PutU16(body, static_cast<uint16_t>(layout.channels * layout.bits / 8));
	PutU16(body, static_cast<uint16_t>(layout.bits));
	for (int i = 0; i < layout.fmtExtraBytes; ++i)
		body.push_back(static_cast<char>(0x5A));
	if (!layout.omitData)
	{
		body += "data";
		// Only this field takes the declared size. The real samples still follow and the RIFF size
		// below counts the real body, so a test can make the header disagree with the content.
		PutU32(body, static_cast<uint32_t>(layout.declaredDataSize >= 0 ? layout.declaredDataSize
		                                                                : static_cast<int64_t>(samples.size())));
		body.append(reinterpret_cast<const char*>(samples.data()), samples.size());
	}
	if (layout.trailingChunk)
	{
		body += "junk";
		PutU32(body, 8);
		body += "\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F";
	}
	std::string out = "RIFF";
	PutU32(out, static_cast<uint32_t>(body.size()));
	return out + body;
}

// Writes each sample low byte first, so -2 becomes FE FF. The layout's bits are passed on
// unchanged and must be 16 for the header to match.
std::string WaveBytes16(const std::vector<int16_t>& samples, const WaveLayout& layout)
{
	std::vector<uint8_t> bytes(samples.size() * 2);
	for (size_t i = 0; i < samples.size(); ++i)
	{
		bytes[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) & 0xFF);
		bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
	}
	return WaveBytes(bytes, layout);
}

std::string OggBytes(const std::vector<int16_t>& samples, int channels, int rate, int serial)
{
	vorbis_info vi;
	vorbis_info_init(&vi);
	vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
	vorbis_comment vc;
	vorbis_comment_init(&vc);
	vorbis_comment_add_tag(&vc, "TITLE", "generated tone");
	vorbis_dsp_state vd;
	vorbis_block vb;
	vorbis_analysis_init(&vd, &vi);
	vorbis_block_init(&vd, &vb);
	ogg_stream_state os;
	ogg_stream_init(&os, serial);
	ogg_packet header, comments, code;
	vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
	ogg_stream_packetin(&os, &header);
	ogg_stream_packetin(&os, &comments);
	ogg_stream_packetin(&os, &code);
	std::string out;
	ogg_page page;
	// Flushing forces the three header packets out now, so that audio data begins on a fresh page,
	// as Vorbis requires.
	while (ogg_stream_flush(&os, &page) != 0)
	{
		out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
		out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
	}
	const size_t frames = samples.size() / static_cast<size_t>(channels);
	size_t done = 0;
	bool bEnd = false;
	while (!bEnd)
	{
		// 3000 frames go in as 1024, 1024 and 952; the following chunk of 0 tells the encoder that
		// the input has ended, which makes it mark its last packet as end of stream.
		const size_t chunk = frames - done < 1024 ? frames - done : 1024;
		if (chunk == 0)
			vorbis_analysis_wrote(&vd, 0);
		else
		{
			float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
			for (size_t i = 0; i < chunk; ++i)
				for (int c = 0; c < channels; ++c)
					buffer[c][i] =
					    samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
			vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
			done += chunk;
		}
		while (vorbis_analysis_blockout(&vd, &vb) == 1)
		{
			vorbis_analysis(&vb, nullptr);
			vorbis_bitrate_addblock(&vb);
			ogg_packet packet;
			while (vorbis_bitrate_flushpacket(&vd, &packet) != 0)
			{
				ogg_stream_packetin(&os, &packet);
				// Pageout gives a page only once enough data has gathered or the stream ends, so
				// many packets produce none.
				while (ogg_stream_pageout(&os, &page) != 0)
				{
					out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
					out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
					if (ogg_page_eos(&page))
						bEnd = true;
				}
			}
		}
		if (chunk == 0)
			bEnd = true;
	}
	// The block and the encoder state refer to the info structure, so that is cleared last.
	ogg_stream_clear(&os);
	vorbis_block_clear(&vb);
	vorbis_dsp_clear(&vd);
	vorbis_comment_clear(&vc);
	vorbis_info_clear(&vi);
	return out;
}

// Returns an empty vector when the bytes do not open as Ogg Vorbis.
std::vector<int16_t> DecodeOgg(const std::string& bytes)
{
	MemoryOgg source;
	source.bytes = &bytes;
	OggVorbis_File file;
	ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
	std::vector<int16_t> out;
	if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
		return out;
	char buffer[4096];
	int section = 0;
	for (;;)
	{
		// Asks for little-endian, 2-byte, signed samples. Both the end (0) and a decoding error
		// (negative) stop the loop, keeping what was decoded before.
		const long n = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
		if (n <= 0)
			break;
		const size_t old = out.size();
		out.resize(old + static_cast<size_t>(n) / 2);
		std::memcpy(out.data() + old, buffer, static_cast<size_t>(n) & ~static_cast<size_t>(1));
	}
	ov_clear(&file);
	return out;
}

StreamFolder::StreamFolder(const std::string& folder) : Folder(folder)
{
	NStreamMgr::GetInstance()->CloseAllSources();
	NStreamMgr::GetInstance()->AddSourceFolder(folder.c_str());
}

// Closes every source, including ones added by others during this object's life.
StreamFolder::~StreamFolder()
{
	NStreamMgr::GetInstance()->CloseAllSources();
}

// The old logger is deleted so that none made under the previous core lives on. Nested objects
// must end in reverse order, as each restores the core it found.
LoggingCore::LoggingCore()
{
	Previous = NCore::Instance;
	NCore::Instance = this;
	delete NLogger::Instance;
	NLogger::Instance = nullptr;
}

LoggingCore::~LoggingCore()
{
	delete NLogger::Instance;
	NLogger::Instance = nullptr;
	NCore::Instance = Previous;
}

// Fraction fills bits 0-15, note 16-23, volume 24-27, duty 28-29 and high 30-31. Nothing is
// masked, so a value too large spills into its neighbour. Note 69, volume 15, duty 2 gives
// 0x2F450000.
uint32_t TuneWord(uint32_t note, uint32_t volume, uint32_t dutyIndex, uint32_t high, uint32_t fraction)
{
	return fraction | (note << 16) | (volume << 24) | (dutyIndex << 28) | (high << 30);
}

// Row size and data size are written as given, not worked out from words, so the caller must keep
// them consistent.
std::string TuneBytes(uint32_t major, uint32_t minor, uint32_t rowSize, uint32_t dataSize, bool loop, float loopPoint,
                      const std::vector<uint32_t>& words)
{
	std::string out;
	PutU32(out, 0x324D4E2E);
	PutU32(out, major);
	PutU32(out, minor);
	PutU32(out, 0);
	PutU32(out, rowSize);
	PutU32(out, dataSize);
	if (major > 1 || (major == 1 && minor >= 1))
		out.push_back(loop ? 1 : 0);
	uint32_t bits = 0;
	// Stores the float's bit pattern, so 1.0 is written as 0x3F800000.
	std::memcpy(&bits, &loopPoint, 4);
	PutU32(out, bits);
	for (uint32_t w : words)
		PutU32(out, w);
	return out;
}

std::vector<int16_t> Mix(int frames)
{
	std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
	// The callback's length is in bytes: 2 channels of 2 bytes make 4 per frame, so 512 frames ask
	// for 2048.
	QeskAudioMixer::MixerFunc(nullptr, reinterpret_cast<uint8_t*>(out.data()), frames * 4);
	return out;
}

FreshAudio::FreshAudio()
{
	NAudioMgr::DestroyInstance();
	NStreamingAudioMgr::ResetState();
	if (gTimer->SecondsPerCount == 0.0)
		gTimer->init();
	gTimer->update();
	NAudioMgr::GetInstance();
}

FreshAudio::~FreshAudio()
{
	// Reads Instance rather than calling GetInstance, so a manager already destroyed is not asked
	// for again. Sounds are stopped and unloaded while the manager still exists.
	NAudioMgr* audio = NAudioMgr::Instance;
	if (audio != nullptr)
	{
		audio->StopAllSounds();
		audio->UnloadAllSounds();
		// Voices handed over without a running thread are released here.
		NStreamingAudioMgr::ServiceStreams();
	}
	NAudioMgr::DestroyInstance();
	NStreamingAudioMgr::ResetState();
}

} // namespace audiotest
