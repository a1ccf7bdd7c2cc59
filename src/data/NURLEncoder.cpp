#include "data/NURLEncoder.h"

#include <cstring>

const NURLEncEntry URLEncTable[35] = {
    {' ', "%20"},  {'!', "%21"}, {'"', "%22"}, {'#', "%23"}, {'$', "%24"},  {'%', "%25"},  {'&', "%26"},
    {'\'', "%27"}, {'(', "%28"}, {')', "%29"}, {'*', "%2A"}, {'+', "%2B"},  {',', "%2C"},  {'-', "%2D"},
    {'.', "%2E"},  {'/', "%2F"}, {':', "%3A"}, {';', "%3B"}, {'=', "%3D"},  {'?', "%3F"},  {'@', "%40"},
    {'[', "%5B"},  {']', "%5D"}, {'<', "%3C"}, {'>', "%3E"}, {'\\', "%5C"}, {'^', "%5E"},  {'_', "%5F"},
    {'`', "%60"},  {'{', "%7B"}, {'|', "%7C"}, {'}', "%7D"}, {'~', "%7E"},  {'\r', "%0D"}, {'\n', "%0A"},
};

namespace
{

constexpr int TableSize = static_cast<int>(sizeof(URLEncTable) / sizeof(URLEncTable[0]));

// The table entry of a byte, or null.
const NURLEncEntry* FindByCharacter(char c)
{
	for (int i = 0; i < TableSize; ++i)
		if (URLEncTable[i].Character == c)
			return &URLEncTable[i];
	return nullptr;
}

// The first entry whose escape is the three bytes at text[i], or null; never reads at or past length.
const NURLEncEntry* FindEscapeAt(const char* text, int i, int length)
{
	if (text[i] != '%' || length - i < 3)
		return nullptr;
	for (int e = 0; e < TableSize; ++e)
		if (text[i + 1] == URLEncTable[e].Escape[1] && text[i + 2] == URLEncTable[e].Escape[2])
			return &URLEncTable[e];
	return nullptr;
}

// Appends the encoded bytes of text to out. The encoded length is passed on, so no byte of the text is
// taken as the start of an inline image code.
void AppendEncoded(const NString& text, NString& out)
{
	char* encoded = nullptr;
	int encodedLength = 0;
	NURLEncoder::Encode(text.getString(), text.GetLength(), encoded, encodedLength);
	out += NString(encoded, encodedLength);
	delete[] encoded;
}

char* EmptyText()
{
	char* out = new char[1];
	out[0] = 0;
	return out;
}

} // namespace

int NURLEncoder::Encode(const char* text, int length, char*& out, int& outLength)
{
	if (text == nullptr || length <= 0)
	{
		out = EmptyText();
		outLength = 0;
		return outLength;
	}
	outLength = length;
	for (int i = 0; i < length; ++i)
		if (FindByCharacter(text[i]) != nullptr)
			outLength += 2;

	out = new char[outLength + 1];
	int o = 0;
	for (int i = 0; i < length; ++i)
	{
		const NURLEncEntry* entry = FindByCharacter(text[i]);
		if (entry != nullptr)
		{
			std::memcpy(out + o, entry->Escape, 3);
			o += 3;
		}
		else
			out[o++] = text[i];
	}
	out[o] = 0;
	return outLength;
}

int NURLEncoder::Decode(const char* text, int length, char*& out, int& outLength)
{
	if (text == nullptr || length <= 0)
	{
		out = EmptyText();
		outLength = 0;
		return outLength;
	}
	// The size comes from the decoding itself: a '%' that starts no escape is copied as it is, so counting
	// two bytes off for every '%' would undersize the buffer.
	outLength = 0;
	for (int i = 0; i < length; ++outLength)
		i += FindEscapeAt(text, i, length) != nullptr ? 3 : 1;

	out = new char[outLength + 1];
	int o = 0;
	for (int i = 0; i < length;)
	{
		const NURLEncEntry* entry = FindEscapeAt(text, i, length);
		if (entry != nullptr)
		{
			out[o++] = entry->Character;
			i += 3;
		}
		else
			out[o++] = text[i++];
	}
	out[o] = 0;
	return outLength;
}

void NURLEncoder::AllocURLEncodedPOSTData(NUtilMap<NString, NString> fields, NString& out)
{
	out = "";
	bool bFirst = true;
	for (NUtilMapIter<NString, NString> it(fields); it.IsValid(); it.next())
	{
		if (!bFirst)
			out += "&";
		bFirst = false;
		AppendEncoded(it.GetKey(), out);
		out += "=";
		AppendEncoded(it.GetValue(), out);
	}
}
