#pragma once

// Base32 share-code text and RFC 4648 Base64. Bits run most significant first within each byte; the first
// symbol takes the top bits of the first byte. Every output array is allocated here (new[]) and handed to
// the caller, who frees it with delete[].

// The 32 symbols in value order: the ten digits, the consonants B to Z, and '-' for 31.
extern const char Base32Table[33];
// The 64 symbols of RFC 4648 in value order; padding is '='.
extern const char Base64Table[65];

// Encodes bits of data (a whole number of bytes) as ceil(bits / 5) symbols; a last group running past the
// data reads zero bits. text gets a new zero-terminated array, textBits its length in bits (8 per
// character). bits of 0 or less give the empty text. Returns 0.
int Base32Encode(unsigned char* data, int bits, unsigned char*& text, int& textBits);
// Decodes textBits / 8 characters (lower-case letters read as upper case, other characters not in the
// table as 0) into (5n + 7) / 8 new zero-filled bytes; dataBits is 8 x that byte count. Returns 0.
int Base32Decode(unsigned char* text, int textBits, unsigned char*& data, int& dataBits);
// Reads width (at most 8) bits at bit position from data, most significant first; bits of a byte past the
// data's last whole byte read as 0. Returns true when the value is below 32.
bool TryClaim(unsigned char* data, int dataBits, int position, int width, unsigned char& value);
// Replaces one Base32 character by its value (0 when it is not in the table).
void DecodeBase32Char(unsigned char& c);

// RFC 4648 encoding of n bytes: 4 x ((n + 2) / 3) characters with '=' padding, zero-terminated. Returns true.
bool Base64Encode(unsigned char* data, unsigned int n, unsigned char*& text, unsigned int& textLength);
// Decodes n characters into 3 x ((n + 3) / 4) new zero-filled bytes and a zero byte; characters outside the
// alphabet, '=' included, read as 0, so padded groups still yield three bytes each and the length counts
// them; a short last group reads its missing characters as 0. Returns true.
bool Base64Decode(unsigned char* text, unsigned int n, unsigned char*& data, unsigned int& dataLength);
