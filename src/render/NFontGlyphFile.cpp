/*
 * Decodes a font's glyph table from a byte reader. The first four bytes choose between two record
 * layouts, after which the count, the header words and the records are read in that order.
 * Everything goes into a local result that replaces the caller's only once the last read has
 * succeeded.
 */
#include "render/NFontGlyphFile.h"

#include "data/NBinaryReader.h"

bool ReadFontGlyphFile(NBinaryReader& file, NFontGlyphFile& out)
{
	uint32_t first = 0, second = 0;
	bool legacy = true;
	if (file.ReadU32LE(first) && file.ReadU32LE(second))
	{
		if (first == FontGlyphFileMagic)
			legacy = false;
		else if (!file.Back(8))
			return false;
	}
	else
	{
		// Too short for magic and version: only a legacy header could start here.
		if (!file.Back(file.Tell()))
			return false;
	}

	uint32_t count = 0;
	NFontGlyphFile result;
	if (!file.ReadU32LE(count))
		return false;
	for (int i = 0; i < 14; ++i)
		if (!file.ReadI32LE(result.HeaderWords[i]))
			return false;

	// The count is checked against the bytes left before anything is sized from it.
	const int64_t recordSize = legacy ? 29 : 30;
	const int32_t signedCount = (int32_t)count;
	// A count of 0, or one that turns negative as signed, succeeds with no records.
	if (signedCount >= 1)
	{
		// A current record takes 2 + 4 + 16 + 8 = 30 bytes, so 100 of them need 3000; the 64-bit
		// product cannot overflow.
		if ((int64_t)signedCount * recordSize > file.Remaining())
			return false;
		result.Records.resize((size_t)signedCount);
		for (NFontGlyphRecord& record : result.Records)
		{
			uint32_t width = 0;
			int32_t pre = 0, post = 0;
			bool ok;
			if (legacy)
			{
				uint8_t code = 0;
				ok = file.ReadU8(code);
				record.Code = code;
			}
			else
				ok = file.ReadU16LE(record.Code);
			ok = ok && file.ReadU32LE(width) && file.ReadF32LE(record.Mapping.U0) &&
			     file.ReadF32LE(record.Mapping.V0) && file.ReadF32LE(record.Mapping.U1) &&
			     file.ReadF32LE(record.Mapping.V1) && file.ReadI32LE(pre) && file.ReadI32LE(post);
			if (!ok)
				return false;
			record.Mapping.Width = (float)width;
			record.Mapping.PreSpacing = (float)pre;
			record.Mapping.PostSpacing = (float)post;
		}
	}
	out = std::move(result);
	return true;
}
