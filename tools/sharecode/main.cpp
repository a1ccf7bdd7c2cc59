// sharecode: the share codes of the developer console on the command line.
//   sharecode pack <hex>     packs a random word w and (value XOR w) and prints "Base 32 string: <code>"
//   sharecode unpack <code>  reads such a code back and prints "Recovered value: 0x<value>"
//   sharecode testpack       round trip of the single field 0xdeadbeef, printing both lines
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/NBaseCodes.h"
#include "core/NBitPacker.h"
#include "core/NMathUtil.h"
#include "core/NMersenne.h"
#include "core/NString.h"

namespace
{
// Packs the fields (each 32 bits wide), swaps every word to most-significant byte first and returns the
// Base32 text of the bits rounded up to whole words.
NString MakeCode(const uint32_t* values, int count)
{
	NBitPackerSignature record;
	for (int i = 0; i < count; ++i)
		record.Data.push(NBitPackerDatum(values[i], 32));
	NPackedBits bits;
	NBitPacker().PackBits(bits, record);
	bits.EndianSwapBits();
	const int rounded = (bits.GetBitLength() + 31) / 32 * 32;
	unsigned char* text = nullptr;
	int textBits = 0;
	(void)Base32Encode(reinterpret_cast<unsigned char*>(bits.GetBits()), rounded, text, textBits);
	const NString code(reinterpret_cast<const char*>(text));
	delete[] text;
	return code;
}

// Decodes a code into count 32-bit fields and prints their XOR.
void PrintRecovered(const char* code, int count)
{
	const size_t length = std::strlen(code);
	unsigned char* text = new unsigned char[length + 1];
	std::memcpy(text, code, length + 1);
	unsigned char* data = nullptr;
	int dataBits = 0;
	(void)Base32Decode(text, 8 * static_cast<int>(length), data, dataBits);
	NPackedBits bits(data, dataBits);
	bits.EndianSwapBits();
	NBitPackerSignature record;
	for (int i = 0; i < count; ++i)
		record.Data.push(NBitPackerDatum(0, 32));
	NBitPacker().UnpackBits(bits, record);
	uint32_t value = 0;
	for (uint32_t i = 0; i < record.Data.Count; ++i)
		value ^= record.Data.Data[i].Value;
	std::printf("Recovered value: 0x%08x\n", value);
	delete[] text;
	delete[] data;
}

int Usage()
{
	std::fprintf(stderr, "usage: sharecode pack <hex value> | unpack <code> | testpack\n");
	return 2;
}
} // namespace

int main(int argc, char** argv)
{
	if (argc == 2 && std::strcmp(argv[1], "testpack") == 0)
	{
		const uint32_t value = 0xdeadbeefu;
		const NString code = MakeCode(&value, 1);
		std::printf("Base 32 string: %s\n", code.getString());
		PrintRecovered(code.getString(), 1);
		return 0;
	}
	if (argc == 3 && std::strcmp(argv[1], "pack") == 0)
	{
		const uint32_t value = static_cast<uint32_t>(atox(argv[2]));
		NMersenne twister;
		const uint32_t word = twister.Extract();
		const uint32_t fields[2] = {word, value ^ word};
		std::printf("Base 32 string: %s\n", MakeCode(fields, 2).getString());
		return 0;
	}
	if (argc == 3 && std::strcmp(argv[1], "unpack") == 0)
	{
		PrintRecovered(argv[2], 2);
		return 0;
	}
	return Usage();
}
