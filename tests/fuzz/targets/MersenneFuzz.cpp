// Mersenne generator state, read as saved by WriteToFile, then drawn from.
#include "FuzzSupport.h"
#include "core/NMersenne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FILE* file = fuzzsupport::OpenMemory(data, size);
	if (file == nullptr)
		return 0;
	NMersenne generator;
	if (generator.ReadFromFile(file))
	{
		for (int i = 0; i < 700; ++i)
			(void)generator.Extract();
	}
	std::fclose(file);
	return 0;
}
