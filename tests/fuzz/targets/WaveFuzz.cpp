// Wave sounds, opened by name through the stream sources as the audio manager loads them; no audio
// device is opened.
#include "FuzzSupport.h"
#include "audio/NWaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.wav");
	NWaveFile wave;
	(void)wave.InitFromFile("input.wav");
	return 0;
}
