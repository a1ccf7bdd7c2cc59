#pragma once

// Locale-free ASCII character helpers: file names, keys and hashes fold case the same way
// whatever the user's locale, and bytes outside 'A'..'Z' pass unchanged.

// 'A'..'Z' to 'a'..'z'; every other byte as it is.
constexpr char NAsciiToLower(char c)
{
	return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The value of a hexadecimal digit ('0'..'9', 'a'..'f', 'A'..'F'), or -1 for any other byte.
constexpr int NAsciiHexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Compares two zero-terminated texts byte by byte with 'A'..'Z' folded to 'a'..'z' (the locale plays
// no part; every other byte compares as it is, unsigned): below zero when a sorts first, zero when the
// texts are equal ignoring case, above zero otherwise. A null pointer reads as the empty text.
constexpr int NAsciiCompareNoCase(const char* a, const char* b)
{
	if (a == nullptr)
		a = "";
	if (b == nullptr)
		b = "";
	for (;; ++a, ++b)
	{
		const int x = static_cast<unsigned char>(NAsciiToLower(*a));
		const int y = static_cast<unsigned char>(NAsciiToLower(*b));
		if (x != y || x == 0)
			return x - y;
	}
}

// Whether the two texts are equal ignoring ASCII case (null reads as the empty text).
constexpr bool NAsciiEqualNoCase(const char* a, const char* b)
{
	return NAsciiCompareNoCase(a, b) == 0;
}

// Whether text begins with prefix ignoring ASCII case; every text begins with the empty prefix (null
// reads as the empty text).
constexpr bool NAsciiBeginsWithNoCase(const char* text, const char* prefix)
{
	if (text == nullptr)
		text = "";
	if (prefix == nullptr)
		return true;
	for (; *prefix != 0; ++prefix, ++text)
	{
		if (NAsciiToLower(*text) != NAsciiToLower(*prefix))
			return false;
	}
	return true;
}
