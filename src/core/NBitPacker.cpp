/*
 * Packs the fields of a record into a string of 32-bit words and reads them back. PackBits empties
 * the string and appends each field through PushData; UnpackBits walks the field widths through
 * RetrieveData, so both records must list equal widths in equal order. The word count stays at the
 * bit length divided by 32, rounded up, which PushData relies on to find the last word.
 */
#include "core/NBitPacker.h"

namespace
{
uint32_t LowBits(uint32_t value, int width)
{
	// Shifting a 32-bit value by 32 is undefined in C++, so full width is handled apart.
	return width >= 32 ? value : (value & ((1u << width) - 1u));
}
} // namespace

NPackedBits::NPackedBits(unsigned char* bytes, int bits)
{
	if (bits <= 0)
		return;
	const uint32_t words = (static_cast<uint32_t>(bits) + 31u) / 32u;
	Words.setSize(words);
	for (uint32_t i = 0; i < words; ++i)
		Words.Data[i] = 0;
	// The bytes go into the words in memory order, as the word array is read back by the encoder.
	unsigned char* target = reinterpret_cast<unsigned char*>(Words.Data);
	const int wholeBytes = bits / 8;
	for (int i = 0; i < wholeBytes; ++i)
		target[i] = bytes[i];
	BitLength = bits;
}

int NPackedBits::GetPosition() const
{
	return BitLength % 32;
}

int NPackedBits::GetCapacity() const
{
	return static_cast<int>(Words.Count) * 32;
}

void NPackedBits::PushData(const NBitPackerDatum& datum)
{
	const int w = datum.Width;
	if (w < 1 || w > 32)
		return;
	const int p = BitLength;
	const int o = p % 32;
	// Masking keeps a value that is wider than its field out of the fields before it.
	const uint32_t value = LowBits(datum.Value, w);
	while (static_cast<int64_t>(Words.Count) * 32 < static_cast<int64_t>(p) + w)
		Words.push(0u);
	uint32_t& last = Words.Data[Words.Count - 1];
	if (o + w <= 32)
		last |= value << (32 - o - w);
	else
	{
		// The field straddles two words: with o 30 and w 5, the upper 2 bits (value >> 3) end the
		// earlier word and the lower 3 (value << 29) start the last.
		Words.Data[Words.Count - 2] |= value >> (o + w - 32);
		last |= value << (64 - o - w);
	}
	BitLength = p + w;
}

void NPackedBits::RetrieveData(NBitPackerDatum& datum, int& position) const
{
	const int w = datum.Width;
	if (w < 1 || w > 32 || position < 0)
	{
		datum.Value = 0;
		return;
	}
	const uint32_t i = static_cast<uint32_t>(position / 32);
	const int o = position % 32;
	const uint32_t first = i < Words.Count ? Words.Data[i] : 0u;
	uint32_t value;
	if (o + w <= 32)
		value = first >> (32 - o - w);
	else
	{
		const uint32_t second = i + 1 < Words.Count ? Words.Data[i + 1] : 0u;
		value = (first << (o + w - 32)) | (second >> (64 - o - w));
	}
	// The shifted word can still hold bits of earlier fields above this one, so they are cut off.
	datum.Value = LowBits(value, w);
	position += w;
}

void NPackedBits::EndianSwapBits()
{
	for (uint32_t i = 0; i < Words.Count; ++i)
	{
		const uint32_t v = Words.Data[i];
		Words.Data[i] = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
	}
}

void NPackedBits::Reset()
{
	Words.clear();
	BitLength = 0;
}

void NBitPacker::PackBits(NPackedBits& bits, const NBitPackerSignature& record)
{
	bits.Reset();
	for (uint32_t i = 0; i < record.Data.Count; ++i)
		bits.PushData(record.Data.Data[i]);
}

void NBitPacker::UnpackBits(const NPackedBits& bits, NBitPackerSignature& record)
{
	int position = 0;
	for (uint32_t i = 0; i < record.Data.Count; ++i)
		bits.RetrieveData(record.Data.Data[i], position);
}
