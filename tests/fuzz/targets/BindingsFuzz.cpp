// Control binding files, loaded from disk into the control configuration.
#include "FuzzSupport.h"
#include "input/NControlConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	const std::string path = fuzzsupport::WriteInput(data, size, "input.txt");
	NControlConfig::GetInstance()->LoadControlFile(path.c_str());
	NControlConfig::DestroyInstance();
	return 0;
}
