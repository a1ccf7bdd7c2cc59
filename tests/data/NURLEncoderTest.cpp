/*
 * Checks URL encoding and decoding byte by byte, and the form body made from them. Encoded and
 * Decoded wrap the raw calls: they check that the returned length equals the one written out and
 * that a zero follows the bytes, free the buffer, and hand back a string. The tests then compare
 * strings for the escape table, for cut or odd input, and for key order.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NURLEncoder.h"

namespace
{

std::string Encoded(const std::string& text, int length)
{
	char* out = nullptr;
	int outLength = -1;
	const int result = NURLEncoder::Encode(text.data(), length, out, outLength);
	EXPECT_EQ(result, outLength);
	// The string is built from the length, not up to the terminator, so a zero byte inside the
	// output is kept and compared.
	std::string encoded(out, static_cast<size_t>(outLength));
	EXPECT_EQ(out[outLength], 0) << "zero-terminated";
	delete[] out;
	return encoded;
}

std::string Decoded(const std::string& text, int length)
{
	char* out = nullptr;
	int outLength = -1;
	const int result = NURLEncoder::Decode(text.data(), length, out, outLength);
	EXPECT_EQ(result, outLength);
	std::string decoded(out, static_cast<size_t>(outLength));
	EXPECT_EQ(out[outLength], 0) << "zero-terminated";
	delete[] out;
	return decoded;
}

} // namespace

TEST(NURLEncoder, TableEscapesItsBytesInOrder)
{
	const std::string bytes = " !\"#$%&'()*+,-./:;=?@[]<>\\^_`{|}~\r\n";
	const std::string escapes = "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C%2D%2E%2F%3A%3B%3D%3F%40%5B%5D%3C%3E%5C%5E%5F"
	                            "%60%7B%7C%7D%7E%0D%0A";
	ASSERT_EQ(sizeof(URLEncTable) / sizeof(URLEncTable[0]), 35u);
	// Each escape takes three characters, so entry i starts at i * 3: entry 1, '!', is compared
	// with characters 3 to 5, "%21".
	for (size_t i = 0; i < bytes.size(); ++i)
	{
		EXPECT_EQ(URLEncTable[i].Character, bytes[i]) << i;
		EXPECT_EQ(std::string(URLEncTable[i].Escape), escapes.substr(i * 3, 3)) << i;
	}
	EXPECT_EQ(Encoded(bytes, static_cast<int>(bytes.size())), escapes);
	EXPECT_EQ(Decoded(escapes, static_cast<int>(escapes.size())), bytes);
}

TEST(NURLEncoder, EncodeCases)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		int Length;
		std::string Expected;
	};
	const Case cases[] = {
	    {"space", "a b", 3, "a%20b"},
	    {"tilde", "~", 1, "%7E"},
	    {"tab copied", "a\tb", 3, "a\tb"},
	    {"letters and digits", "Az09", 4, "Az09"},
	    {"high bytes copied", "\xC3\xA9", 2, "\xC3\xA9"},
	    {"zero byte inside the length", std::string("a\0b", 3), 3, std::string("a\0b", 3)},
	    {"length cuts the text", "a b c", 3, "a%20b"},
	    {"empty", "", 0, ""},
	    {"negative length counts as 0", "abc", -5, ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Encoded(c.Text, c.Length), c.Expected) << c.Name;
}

TEST(NURLEncoder, DecodeStaysWithinItsBuffer)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		std::string Expected;
	};
	// An escape is decoded once: in "%2541" the "%25" becomes '%' and the digits 41 follow as they
	// are, so the result "%41" is not read again.
	const Case cases[] = {
	    {"escape", "a%20b", "a b"},
	    {"lower-case hex is no escape", "%7e", "%7e"},
	    {"percent not followed by an escape", "100%", "100%"},
	    {"percent before a non-table byte", "%41%41", "%41%41"},
	    {"percents in a row", "%%%", "%%%"},
	    {"escaped percent then digits", "%2541", "%41"},
	    {"percent one byte from the end", "x%2", "x%2"},
	    {"many lone percents", std::string(64, '%'), std::string(64, '%')},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Decoded(c.Text, static_cast<int>(c.Text.size())), c.Expected) << c.Name;
	EXPECT_EQ(Decoded("abc", -1), "");
	EXPECT_EQ(Decoded("a%20b", 2), "a%") << "an escape cut by the length is copied as it is";
}

TEST(NURLEncoder, FormBodyIsInKeyOrder)
{
	NUtilMap<NString, NString> fields;
	// The keys go in as context, then action, so a body that followed insertion order would fail.
	fields[NString("context")] = NString("a b");
	fields[NString("action")] = NString("go~");
	NString body;
	NURLEncoder::AllocURLEncodedPOSTData(fields, body);
	EXPECT_STREQ(body.getString(), "action=go%7E&context=a%20b");

	NUtilMap<NString, NString> one;
	one[NString("key")] = NString("");
	// body still holds the previous form, so this also shows that the call replaces the text
	// instead of adding to it.
	NURLEncoder::AllocURLEncodedPOSTData(one, body);
	EXPECT_STREQ(body.getString(), "key=") << "an empty value leaves the key and '='";

	NURLEncoder::AllocURLEncodedPOSTData(NUtilMap<NString, NString>(), body);
	EXPECT_STREQ(body.getString(), "");
}
