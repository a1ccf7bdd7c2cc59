/*
 * Holds the scrambled credentials and rebuilds them in the caller's buffer, repeating the key
 * phrase as needed.
 */
#include "PatcherCredentials.h"

#include <cstring>

const char* const PatcherKeyPhrase = "Lanterns over Varnholt keep the ferry lit until dawn!!";
const char* const PatcherScrambledUser = "\x5b\x24\x36\x32\x2a\x3e\x2a\x7e\x75\x3c\x24";
const char* const PatcherScrambledPassword = "\x5c\x50\x79\x79\x33\x3d\x3c\x3d\x2d\x24\x65\x3c";

void RebuildCredential(const char* scrambled, char (&out)[256])
{
	// Leaves an empty string for null input and a closing zero after the longest copy.
	std::memset(out, 0, sizeof(out));
	if (scrambled == nullptr)
		return;
	std::strncpy(out, scrambled, sizeof(out) - 1);
	const size_t keyLength = std::strlen(PatcherKeyPhrase);
	// Measured before the loop, because a rebuilt byte may itself be zero.
	const size_t length = std::strlen(out);
	for (size_t j = 0; j < length; ++j)
	{
		const unsigned char byte = static_cast<unsigned char>(out[j]);
		const unsigned char key = static_cast<unsigned char>(PatcherKeyPhrase[j % keyLength]);
		// The subtraction comes before the XOR and wraps: 0x10 becomes 0xF0.
		out[j] = static_cast<char>(static_cast<unsigned char>(byte - 32) ^ key);
	}
}
