// Share codes: base-32 text decoded and unpacked into 32-bit fields, as a typed code is read back.
// The first byte chooses how many fields the record asks for.
#include <vector>

#include "FuzzSupport.h"
#include "core/NBaseCodes.h"
#include "core/NBitPacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > 4096)
		return 0;
	const int fields = data[0] % 16;
	std::vector<unsigned char> text(data + 1, data + size);
	text.push_back(0);
	unsigned char* decoded = nullptr;
	int decodedBits = 0;
	(void)Base32Decode(text.data(), 8 * static_cast<int>(size - 1), decoded, decodedBits);
	NPackedBits bits(decoded, decodedBits);
	bits.EndianSwapBits();
	NBitPackerSignature record;
	for (int i = 0; i < fields; ++i)
		record.Data.push(NBitPackerDatum(0, 32));
	NBitPacker().UnpackBits(bits, record);
	delete[] decoded;
	return 0;
}
