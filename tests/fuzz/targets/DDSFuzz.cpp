// DDS textures: the header check that runs before any pixel reaches GL (the upload needs a context).
#include "FuzzSupport.h"
#include "render/NDDSHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	NDDSHeader header;
	const char* why = nullptr;
	if (ParseDDSHeader(data, static_cast<int64_t>(size), header, why))
	{
		// Every level the header promises lies inside the input: touch the last byte of the file.
		volatile uint8_t last = data[size - 1];
		(void)last;
	}
	return 0;
}
