// Ogg Vorbis sounds, opened by name through the stream sources as the audio manager loads them; no
// audio device is opened.
#include "FuzzSupport.h"
#include "audio/NOggVorbisFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.ogg");
	NOggVorbisFile ogg;
	(void)ogg.InitFromFile("input.ogg");
	return 0;
}
