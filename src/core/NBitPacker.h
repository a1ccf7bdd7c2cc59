#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

// One field of a packed record: its value and its width in bits (1 to 32).
struct NBitPackerDatum
{
	uint32_t Value = 0;
	int32_t Width = 0;

	NBitPackerDatum() = default;
	NBitPackerDatum(uint32_t value, int32_t width) : Value(value), Width(width) {}
};

// The ordered fields of a record; the list order is the order of the fields in the bit string.
class NBitPackerSignature
{
public:
	virtual ~NBitPackerSignature() = default;

	NUtilVector<NBitPackerDatum> Data;
};

// A bit string: 32-bit words filled from the most significant bit of word 0 downwards, then into word 1,
// and so on, with the number of bits written.
class NPackedBits
{
public:
	NPackedBits() = default;
	// ceil(bits / 32) words holding the first bits / 8 whole bytes in memory order, the rest zero; the bit
	// length is bits.
	NPackedBits(unsigned char* bytes, int bits);
	virtual ~NPackedBits() = default;

	// Bits used in the last word: the bit length modulo 32.
	int GetPosition() const;
	// Word count x 32.
	int GetCapacity() const;
	// Number of bits written.
	int GetBitLength() const { return BitLength; }
	// The word storage (read as bytes by the Base32 encoder); null while there are no words.
	uint32_t* GetBits() { return Words.Data; }
	const uint32_t* GetBits() const { return Words.Data; }

	// Appends the field at the bit length. Only the field's low Width bits are written, so a wider value
	// never spills into earlier fields. A width outside 1..32 appends nothing.
	void PushData(const NBitPackerDatum& datum);
	// Reads the field's width in bits at position into its value and advances position. Bits past the
	// stored words read as 0. A width outside 1..32 reads 0 and leaves position as it is.
	void RetrieveData(NBitPackerDatum& datum, int& position) const;
	// Reverses the byte order of every word.
	void EndianSwapBits();
	// Empties the string: no words, bit length 0.
	void Reset();

private:
	NUtilVector<uint32_t> Words;
	int32_t BitLength = 0;
};

// The record operations of the share codes.
class NBitPacker
{
public:
	virtual ~NBitPacker() = default;

	// Empties bits, then appends every field of the record in order.
	void PackBits(NPackedBits& bits, const NBitPackerSignature& record);
	// Reads every field of the record in order from bit position 0.
	void UnpackBits(const NPackedBits& bits, NBitPackerSignature& record);
};
