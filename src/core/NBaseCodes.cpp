/*
 * Converts bytes to Base32 or Base64 text and back, using two symbol tables indexed by value.
 * Base32 works bit by bit: Base32Encode pulls five-bit groups through TryClaim, and Base32Decode
 * looks each character up with DecodeBase32Char and sets the matching bits. Base64 works on whole
 * groups of three bytes and four characters. The decoders keep no count of the original length, so
 * their output can end in extra zero bytes.
 */
#include "core/NBaseCodes.h"

#include <cstring>

const char Base32Table[33] = "0123456789BCDFGHJKLMNPQRSTVWXYZ-";
const char Base64Table[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool TryClaim(unsigned char* data, int dataBits, int position, int width, unsigned char& value)
{
	// Only whole bytes of the data are read; anything past them is zero.
	const int wholeBytes = dataBits / 8;
	unsigned int result = 0;
	for (int i = 0; i < width; ++i)
	{
		const int bit = position + i;
		const int byte = bit / 8;
		unsigned int b = 0;
		if (bit >= 0 && byte < wholeBytes)
			b = (data[byte] >> (7 - bit % 8)) & 1u;
		result = (result << 1) | b;
	}
	value = static_cast<unsigned char>(result);
	return result < 32;
}

void DecodeBase32Char(unsigned char& c)
{
	unsigned char upper = c;
	if (upper >= 'a' && upper <= 'z')
		upper = static_cast<unsigned char>(upper - 32);
	for (unsigned char i = 0; i < 32; ++i)
	{
		if (static_cast<unsigned char>(Base32Table[i]) == upper)
		{
			c = i;
			return;
		}
	}
	c = 0;
}

int Base32Encode(unsigned char* data, int bits, unsigned char*& text, int& textBits)
{
	if (bits <= 0)
	{
		text = new unsigned char[1];
		text[0] = 0;
		textBits = 0;
		return 0;
	}
	// Rounds up so that leftover bits get a symbol: the byte 0xFF has 8 bits and gives two, 31 for
	// 11111 and 28 for 11100, which is "-X".
	const int count = (bits + 4) / 5;
	text = new unsigned char[count + 1];
	int n = 0;
	for (int position = 0; position < bits; position += 5)
	{
		unsigned char value = 0;
		(void)TryClaim(data, bits, position, 5, value);
		text[n++] = static_cast<unsigned char>(Base32Table[value & 31]);
	}
	text[n] = 0;
	textBits = 8 * n;
	return 0;
}

int Base32Decode(unsigned char* text, int textBits, unsigned char*& data, int& dataBits)
{
	const int n = textBits / 8;
	if (n < 1)
	{
		data = new unsigned char[1];
		data[0] = 0;
		dataBits = 0;
		return 0;
	}
	// Rounding up makes room for each bit written: "-X" holds 10 bits and gives two bytes, 0xFF
	// and 0x00, with dataBits 16.
	const int bytes = (5 * n + 7) / 8;
	data = new unsigned char[bytes];
	// The loop below only sets one bits, so the array must start out zero.
	std::memset(data, 0, static_cast<size_t>(bytes));
	for (int i = 0; i < n; ++i)
	{
		unsigned char value = text[i];
		DecodeBase32Char(value);
		for (int b = 0; b < 5; ++b)
		{
			if ((value >> (4 - b)) & 1u)
			{
				const int bit = 5 * i + b;
				data[bit / 8] = static_cast<unsigned char>(data[bit / 8] | (0x80u >> (bit % 8)));
			}
		}
	}
	dataBits = 8 * bytes;
	return 0;
}

bool Base64Encode(unsigned char* data, unsigned int n, unsigned char*& text, unsigned int& textLength)
{
	textLength = 4 * ((n + 2) / 3);
	text = new unsigned char[textLength + 1];
	unsigned int out = 0;
	for (unsigned int i = 0; i < n; i += 3)
	{
		// left is at least 1 here; absent bytes count as zero in the group and their symbols
		// become '='. The single byte 0x4D gives 19, 16 and two pads, "TQ==".
		const unsigned int left = n - i;
		const unsigned int b0 = data[i];
		const unsigned int b1 = left > 1 ? data[i + 1] : 0u;
		const unsigned int b2 = left > 2 ? data[i + 2] : 0u;
		const unsigned int group = (b0 << 16) | (b1 << 8) | b2;
		text[out++] = static_cast<unsigned char>(Base64Table[(group >> 18) & 63]);
		text[out++] = static_cast<unsigned char>(Base64Table[(group >> 12) & 63]);
		text[out++] = left > 1 ? static_cast<unsigned char>(Base64Table[(group >> 6) & 63]) : '=';
		text[out++] = left > 2 ? static_cast<unsigned char>(Base64Table[group & 63]) : '=';
	}
	text[out] = 0;
	return true;
}

namespace
{
unsigned int Base64Value(unsigned char c)
{
	if (c >= 'A' && c <= 'Z')
		return c - 'A';
	if (c >= 'a' && c <= 'z')
		return c - 'a' + 26u;
	if (c >= '0' && c <= '9')
		return c - '0' + 52u;
	if (c == '+')
		return 62;
	if (c == '/')
		return 63;
	return 0;
}
} // namespace

bool Base64Decode(unsigned char* text, unsigned int n, unsigned char*& data, unsigned int& dataLength)
{
	const unsigned int groups = (n + 3) / 4;
	dataLength = 3 * groups;
	data = new unsigned char[dataLength + 1];
	std::memset(data, 0, dataLength + 1);
	for (unsigned int g = 0; g < groups; ++g)
	{
		unsigned int v[4];
		for (unsigned int k = 0; k < 4; ++k)
		{
			const unsigned int at = 4 * g + k;
			v[k] = at < n ? Base64Value(text[at]) : 0u;
		}
		// Six-bit values are regrouped into bytes: "TQ==" reads as 19, 16, 0, 0 and gives 0x4D, 0,
		// 0 with dataLength 3.
		data[3 * g] = static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4));
		data[3 * g + 1] = static_cast<unsigned char>(((v[1] & 15u) << 4) | (v[2] >> 2));
		data[3 * g + 2] = static_cast<unsigned char>(((v[2] & 3u) << 6) | v[3]);
	}
	return true;
}
