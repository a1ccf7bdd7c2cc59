#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

// New array (caller frees with delete[]) of the text measured within its first n bytes (StrLenBounded; n < 0:
// up to its first zero byte) and a zero byte; null for a null text. Nothing at or past byte n is read.
char* StringCopy(const char* text, int n);
char* StringCopy(char* text, int n);
// New array of text1's first n1 bytes, text2's first n2 bytes and a zero byte (a length of 0 or less copies
// nothing of that text); null when either text is null.
char* StringCat(const char* text1, int n1, const char* text2, int n2);
// StringCat of both whole texts (lengths by NString::StrLen).
char* StringCat(const char* text1, const char* text2);
// Reads a boolean word: "true", "t", "yes", "y", "on" give true and "false", "f", "no", "n", "off" false
// (whole text, any case); anything else is read as a decimal integer, true when not 0. Null reads false.
bool StringToBool(const char* text);

// What the string's pointer overloads take: a pointer to text or null, but not an array (arrays have their
// own overloads, which measure within the array).
template <typename T>
inline constexpr bool IsTextPointer =
    std::is_convertible_v<T, const char*> && !std::is_array_v<std::remove_reference_t<T>>;

// The engine's owned UTF-8 text. A 0x7F byte begins a 13-byte inline image code: 0x7F, the glyph-set name
// id and the glyph name id (signed 32-bit little-endian each), a no-override byte and three zero bytes.
// The 12 bytes after 0x7F are binary and may hold zero bytes: a length count steps over a code whole when
// the code's bytes are known to be there (inside the string's length, a fixed-size array or a given count).
// A text known only by its pointer ends at its first zero byte, inside a code too, so no measure reads past
// the zero that ends a damaged text; a text that carries codes is passed with its length. The byte length
// counts a code as 13; the perceived length counts one character per byte below 0x80, per UTF-8 sequence
// and per image code. Cutting and searching work on byte positions. Every text array made here (the
// string's own, StringCopy's, StringCat's) has 12 zero bytes after its zero byte, so a reader that steps
// over a code cut short at its end by pointer stays inside the array.
class NString
{
public:
	static constexpr unsigned char ImageCodeByte = 0x7F;
	static constexpr int ImageCodeBytes = 13;

	// The empty string.
	NString();
	// A copy of the text measured within its first n bytes (StrLenBounded; n < 0: up to its first zero byte);
	// a null text gives the empty string.
	NString(const char* text, int n);
	// A copy of the whole zero-terminated text; a null text gives the empty string.
	template <typename T, std::enable_if_t<IsTextPointer<T>, int> = 0>
	NString(T&& text) : NString(static_cast<const char*>(text), -1)
	{
	}
	// A copy of the text in a fixed-size array (a name field read from a file, a literal), measured within
	// the array: a field whose last bytes begin an image code is never read past its end.
	template <size_t N> NString(const char (&field)[N]) : NString(static_cast<const char*>(field), static_cast<int>(N))
	{
	}
	NString(const NString& other);
	// A copy of the hashed string's text.
	NString(const NHashedString& hashed);
	virtual ~NString();

	NString& operator=(const NString& other);
	template <typename T, std::enable_if_t<IsTextPointer<T>, int> = 0> NString& operator=(T&& text)
	{
		return AssignText(static_cast<const char*>(text), -1);
	}
	// Measured within the array, as the array constructor.
	template <size_t N> NString& operator=(const char (&field)[N])
	{
		return AssignText(static_cast<const char*>(field), static_cast<int>(N));
	}
	NString& operator=(const NHashedString& hashed);

	// Frees the buffer (unless shared); the text becomes null and both lengths -1.
	void free();
	// Points the string at the shared empty text without freeing anything (for raw, never-built storage).
	void init_empty();
	// Frees what out holds (unless null or shared), stores a new copy of the text in it (null when this
	// string holds no text; caller frees with delete[]) and returns the byte length.
	int Copy(char*& out) const;

	// The text (never freed by the caller); null after free().
	const char* getString() const { return TextPtr; }
	// Bytes before the terminating zero, image codes counted as 13; -1 after free().
	int32_t GetLength() const { return ByteLength; }
	// Characters as a reader sees them; -1 after free().
	int32_t GetPercLength() const { return PercLength; }
	// 0 not determined, 1 every byte below 0x80, 2 some byte of 0x80 or above (set by ResolveAll).
	int32_t GetCharClass() const { return CharClass; }
	// True when the byte length is 0 or less.
	bool IsEmpty() const { return ByteLength <= 0; }

	// Joined copies (class 0); a null text gives a copy.
	NString operator+(const NString& other) const;
	NString operator+(const char* text) const;
	NString operator+(const NHashedString& hashed) const;
	// Appends in place (a null text changes nothing); keeps the class.
	NString& operator+=(const NString& other);
	NString& operator+=(const char* text);
	NString& operator+=(const NHashedString& hashed);

	// Byte-wise equality; a null text equals a string of byte length 0.
	bool operator==(const NString& other) const;
	bool operator==(const NHashedString& hashed) const;
	bool operator==(const char* text) const;
	bool operator!=(const NString& other) const;
	bool operator!=(const NHashedString& hashed) const;
	bool operator!=(const char* text) const;
	// Equality ignoring ASCII letter case; a null text equals a string of byte length 0.
	bool operator^(const NString& other) const;
	bool operator^(const NHashedString& hashed) const;
	bool operator^(const char* text) const;
	// Byte comparison (unsigned bytes, then the shorter first): the order of string keys.
	bool operator<(const NString& other) const;

	// The first n bytes; negative n means byte length + n; clamped to 0..byte length.
	NString Left(int n) const;
	// The last n bytes, same rules.
	NString Right(int n) const;
	// Up to count bytes from start; a start past the end gives the empty string.
	NString Mid(unsigned start, unsigned count) const;
	// Byte index of the first occurrence at or after start; -1 when none, start at or past the end, or an
	// empty needle.
	int Find(const NString& needle, unsigned start) const;
	// Empties pieces, then appends the pieces between non-overlapping separators; returns the piece count.
	// An empty separator gives no pieces.
	int Split(const NString& separator, NUtilVector<NString>& pieces) const;
	// The pieces split by search, joined with replacement between them.
	NString Replace(const NString& search, const NString& replacement) const;
	// Copy without leading and trailing white space (bytes 9 to 13 and 32).
	NString Trimmed() const;
	// True when the first or last byte is such white space (false when empty).
	bool NeedsTrimming() const;

	// Copies with ASCII letters mapped (up to the first zero byte).
	NString GetLower() const;
	NString GetUpper() const;
	// True when no byte is a lower-case (IsUpper) or upper-case (IsLower) ASCII letter.
	bool IsUpper() const;
	bool IsLower() const;
	// Copy keeping only '0'..'9', 'A'..'Z', 'a'..'z' and '_'.
	NString GetStrippedNonalphanumeric() const;
	// Copy without every byte found in set.
	NString GetStripped(NString set) const;
	// Copy without every "//" span up to (not including) the next line feed, or to the end.
	NString StripLineComments();
	// Copy without every "/*" ... "*/" span (not nested); an unterminated comment removes the rest.
	NString StripBlockComments();

	// The text with each "<img>set:glyph[:no]<img>" reference turned into an image code.
	static NString ResolveMarkup(const NString& text);
	// The text with each backslash + 'n' turned into a line feed.
	static NString ResolveEscapeChars(const NString& text);
	// Sets the character class: 2 at the first byte of 0x80 or above, else 1.
	void ResolveAll();
	// Perceived length of the first n bytes (n < 0 or past the end: all); a character starting before
	// byte n counts whole.
	int CalcPercLen(int n) const;
	// Byte length of the first count perceived characters (count < 0 or past the perceived length: all).
	int PercToRealLen(int count) const;
	// The hashed string of the text (case-sensitive when set); gNullStr when there is no text.
	NHashedString GetHashed(bool bCaseSensitive = false) const;

	// Readers of the trimmed text.
	int32_t GetInt() const;   // decimal with optional sign, up to the first other byte; 0 without digits
	float GetFloat() const;   // standard decimal or exponent notation
	float GetPercent() const; // as GetFloat; divided by 100 when the last byte is '%'
	bool GetBool() const;     // StringToBool
	int32_t GetHex() const;   // hexadecimal digits (atox)
	NVec4 GetVector() const;  // up to four reals separated by blanks (atov); missing ones 0

	// Cuts the text into words, numbers, quoted strings, entities and table symbols; empties tokens first.
	// Returns the number of chunks (runs between unquoted white space, the empty ones included).
	int Tokenize(NUtilVector<NString>& tokens) const;
	// Appends the tokens of one chunk (this string, holding no white space outside quotes).
	void HandleTokenChunk(NUtilVector<NString>& tokens) const;
	// Token readers: each appends one token read at the cursor and leaves the cursor after it. The text
	// must be writable; a reader may place a zero byte while it copies and restores it.
	static void HandleTokenWord(char*& cursor, NUtilVector<NString>& tokens);
	static void HandleTokenNumber(char*& cursor, NUtilVector<NString>& tokens);
	static void HandleTokenString(char*& cursor, NUtilVector<NString>& tokens);
	static void HandleTokenEntity(char*& cursor, NUtilVector<NString>& tokens);
	// Appends the longest table symbol at the cursor, or skips one byte when none matches.
	static void HandleTokenSymbol(char*& cursor, NUtilVector<NString>& tokens);
	// Replaces the symbol table by the 49 standard operator symbols, longest first.
	static void SeedStandardSymbols();
	// Replaces the symbol table by a copy of the list (with its minimum capacity and no-shrink flag), sorted.
	static void SeedSymbols(NUtilVector<NString> symbols);
	// Sort order of the symbol table: second's byte length minus first's.
	static int SortSymbols(const NString* a, const NString* b, void* userData);
	// The operator symbols, longest first. Written at start-up only; read without a lock.
	static NUtilVector<NString> Symbols;

	// Byte length of a zero-terminated text known only by its pointer: the bytes before its first zero byte
	// (an image code holding a zero byte is cut there; measure a text with codes within its length). The
	// text must not be null.
	template <typename T, std::enable_if_t<IsTextPointer<T>, int> = 0> static int StrLen(T&& text)
	{
		return StrLenBounded(static_cast<const char*>(text), -1);
	}
	// The same for a text in a fixed-size array, never reading past the array.
	template <size_t N> static int StrLen(const char (&field)[N])
	{
		return StrLenBounded(static_cast<const char*>(field), static_cast<int>(N));
	}
	// Byte length of a text whose first bound bytes are there (bound < 0: as the pointer StrLen); nothing at
	// or past the bound is read. A code inside the bound counts 13; one the bound cuts ends the text at its
	// first zero byte after the 0x7F, or at the bound; a 0x7F followed by 12 zero bytes ends the text after
	// the 0x7F (a field's zero padding).
	static int StrLenBounded(const char* text, int bound);
	// Frees a text array unless it is null or text_null.
	static void SafeStringDelete(const char* text);
	// The shared empty text; never freed.
	static char text_null[1];

private:
	// Replaces the text by a copy of the text measured as the constructor does; null empties it.
	NString& AssignText(const char* text, int n);
	// Takes ownership of buffer (byteLength bytes and a zero byte) as the new text.
	void Adopt(char* buffer, int32_t byteLength);
	void Append(const char* text, int32_t n);
	void UpdatePercLength();

	char* TextPtr;
	int32_t ByteLength;
	int32_t PercLength;
	int32_t CharClass;
};

// Decodes one UTF-8 character for the font.
class NUTF8Helper
{
public:
	// The character's code (low 16 bits of a four-byte sequence); the bytes used go to count when it is not
	// null. An invalid first byte gives code 0 and count 0. A zero byte where a continuation byte belongs ends
	// the read: code 0, count the bytes before that zero byte. Without UTF-8 (NCore::IsUTF8 false) the code
	// is the byte and the count 1. A null pointer gives 0.
	static uint16_t GetCodePoint(const unsigned char* text, int* count);
};
