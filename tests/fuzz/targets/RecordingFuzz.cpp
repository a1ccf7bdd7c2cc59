// Input recordings (".nir"): their header looked at, then loaded from disk by the recorder.
#include "FuzzSupport.h"
#include "input/NInputRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	const std::string path = fuzzsupport::WriteInput(data, size, "input.nir");
	static_cast<void>(NInputRecorder::HasRecordingHeader(path.c_str()));
	NInputRecorder::GetInstance()->LoadFromDisk(path.c_str());
	NInputRecorder::DestroyInstance();
	return 0;
}
