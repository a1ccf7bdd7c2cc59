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
