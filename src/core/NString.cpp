#include "core/NString.h"

#include <cstdlib>
#include <cstring>

#include "core/NAscii.h"
#include "core/NCore.h"
#include "core/NMathUtil.h"
#include "core/NVector.h"

char NString::text_null[1] = {0};

namespace
{
bool IsWhite(unsigned char c)
{
	return (c >= 9 && c <= 13) || c == 32;
}

unsigned char UpperAscii(unsigned char c)
{
	return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

constexpr unsigned char ZeroCode[NString::ImageCodeBytes - 1] = {};

// Length of a zero-terminated text. With a limit (limit >= 0) the caller vouches for the first limit bytes (a
// fixed-size field, a text of known length) and nothing at or past them is read: an image code that fits
// inside the limit is stepped over whole (its bytes may be zero); one that the limit cuts is damaged text (a
// field whose last bytes begin a code), which ends at the first zero byte after its 0x7F, or at the limit.
// Without a limit only the bytes up to the first zero byte are known to be there, and a code is whole only
// when its bytes are: the text ends at that zero, also inside a code, so no byte past it is read. A code's
// ids and reserved bytes hold zeros, so a text that carries codes is measured with its length.
int MeasureBounded(const char* text, int limit)
{
	if (limit < 0)
		return static_cast<int>(std::strlen(text));
	const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
	int i = 0;
	while (i < limit && t[i] != 0)
	{
		if (t[i] != NString::ImageCodeByte)
		{
			++i;
			continue;
		}
		if (limit - i < NString::ImageCodeBytes)
		{
			int end = i + 1;
			while (end < limit && t[end] != 0)
				++end;
			return end;
		}
		// Inside a bound (a fixed-size field), a 0x7F followed by twelve zero bytes is taken as the text's
		// last byte and the field's zero padding rather than a code naming id 0 for set and glyph.
		if (std::memcmp(t + i + 1, ZeroCode, NString::ImageCodeBytes - 1) == 0)
			return i + 1;
		i += NString::ImageCodeBytes;
	}
	return i;
}

// Whether a zero-terminated text known only by its pointer is n bytes long; reads at most n + 1 bytes and
// nothing past its zero byte.
bool HasLength(const char* text, int n)
{
	return strnlen(text, static_cast<size_t>(n) + 1) == static_cast<size_t>(n);
}

// Zero bytes after every text this file allocates. A reader that walks a text by its pointer and steps
// over an image code whole (the font's) lands on these zeros rather than past the end of the array when
// the text's last bytes begin a cut code (damaged input); well-formed texts never look at them.
constexpr int TextSlackBytes = NString::ImageCodeBytes - 1;

// New zero-filled array for n bytes of text, its zero byte and the slack.
char* NewText(int n)
{
	return new char[static_cast<size_t>(n < 0 ? 0 : n) + 1 + TextSlackBytes]();
}

// New array of n bytes of text, a zero byte and the slack.
char* CopyBytes(const char* text, int n)
{
	if (n < 0)
		n = 0;
	char* out = NewText(n);
	if (n > 0)
		std::memcpy(out, text, static_cast<size_t>(n));
	out[n] = 0;
	return out;
}

// Bytes of the character that starts at pos, never reaching past len. An image code with fewer than
// 12 bytes after its 0x7F inside the length (a code cut by Left, Right or Mid) counts as one byte.
int CharBytes(const unsigned char* t, int pos, int len)
{
	const unsigned char b = t[pos];
	if (b == NString::ImageCodeByte)
		return (len - pos >= NString::ImageCodeBytes) ? NString::ImageCodeBytes : 1;
	if (b < 0x80)
		return 1;
	int n = 1;
	while (pos + n < len && t[pos + n] >= 0x80 && t[pos + n] <= 0xBF)
		++n;
	return n;
}

bool BytesEqualIgnoringCase(const char* a, const char* b, int n)
{
	for (int i = 0; i < n; ++i)
	{
		if (NAsciiToLower(a[i]) != NAsciiToLower(b[i]))
			return false;
	}
	return true;
}

// Decimal reading with an optional sign, stopping at the first other byte; wraps like 32-bit arithmetic.
int32_t ReadDecimal(const char* text)
{
	const char* p = text;
	bool negative = false;
	if (*p == '-' || *p == '+')
	{
		negative = *p == '-';
		++p;
	}
	uint32_t value = 0;
	while (*p >= '0' && *p <= '9')
	{
		value = value * 10u + static_cast<uint32_t>(*p - '0');
		++p;
	}
	return static_cast<int32_t>(negative ? 0u - value : value);
}

const char* const TrueWords[] = {"true", "t", "yes", "y", "on"};
const char* const FalseWords[] = {"false", "f", "no", "n", "off"};

void PutInt32LE(char* out, int32_t value)
{
	const uint32_t v = static_cast<uint32_t>(value);
	out[0] = static_cast<char>(v & 0xFF);
	out[1] = static_cast<char>((v >> 8) & 0xFF);
	out[2] = static_cast<char>((v >> 16) & 0xFF);
	out[3] = static_cast<char>((v >> 24) & 0xFF);
}
} // namespace

// -- text module functions --

char* StringCopy(const char* text, int n)
{
	if (text == nullptr)
		return nullptr;
	return CopyBytes(text, MeasureBounded(text, n < 0 ? -1 : n));
}

char* StringCopy(char* text, int n)
{
	return StringCopy(static_cast<const char*>(text), n);
}

char* StringCat(const char* text1, int n1, const char* text2, int n2)
{
	if (text1 == nullptr || text2 == nullptr)
		return nullptr;
	if (n1 < 0)
		n1 = 0;
	if (n2 < 0)
		n2 = 0;
	char* out = NewText(n1 + n2);
	if (n1 > 0)
		std::memcpy(out, text1, static_cast<size_t>(n1));
	if (n2 > 0)
		std::memcpy(out + n1, text2, static_cast<size_t>(n2));
	out[n1 + n2] = 0;
	return out;
}

char* StringCat(const char* text1, const char* text2)
{
	if (text1 == nullptr || text2 == nullptr)
		return nullptr;
	return StringCat(text1, NString::StrLen(text1), text2, NString::StrLen(text2));
}

bool StringToBool(const char* text)
{
	if (text == nullptr)
		return false;
	for (const char* word : TrueWords)
	{
		if (NAsciiEqualNoCase(text, word))
			return true;
	}
	for (const char* word : FalseWords)
	{
		if (NAsciiEqualNoCase(text, word))
			return false;
	}
	return ReadDecimal(text) != 0;
}

// -- statics --

int NString::StrLenBounded(const char* text, int bound)
{
	return MeasureBounded(text, bound);
}

void NString::SafeStringDelete(const char* text)
{
	if (text != nullptr && text != text_null)
		delete[] text;
}

// -- construction --

NString::NString() : TextPtr(text_null), ByteLength(0), PercLength(0), CharClass(0) {}

NString::NString(const char* text, int n) : TextPtr(text_null), ByteLength(0), PercLength(0), CharClass(0)
{
	if (text == nullptr)
		return;
	const int length = MeasureBounded(text, n < 0 ? -1 : n);
	Adopt(CopyBytes(text, length), length);
}

NString::NString(const NString& other) : TextPtr(text_null), ByteLength(0), PercLength(0), CharClass(0)
{
	*this = other;
}

NString::NString(const NHashedString& hashed) : NString(hashed.getString(), -1) {}

NString::~NString()
{
	free();
}

NString& NString::operator=(const NString& other)
{
	if (&other == this)
		return *this;
	if (other.TextPtr == nullptr)
	{
		free();
		CharClass = other.CharClass;
		return *this;
	}
	char* copy = CopyBytes(other.TextPtr, other.ByteLength);
	SafeStringDelete(TextPtr);
	TextPtr = copy;
	ByteLength = other.ByteLength;
	PercLength = other.PercLength;
	CharClass = other.CharClass;
	return *this;
}

NString& NString::AssignText(const char* text, int n)
{
	if (text == nullptr)
	{
		SafeStringDelete(TextPtr);
		init_empty();
		return *this;
	}
	// The text may point into this string's own buffer: copy before freeing.
	const int length = MeasureBounded(text, n < 0 ? -1 : n);
	Adopt(CopyBytes(text, length), length);
	return *this;
}

NString& NString::operator=(const NHashedString& hashed)
{
	return *this = hashed.getString();
}

void NString::free()
{
	SafeStringDelete(TextPtr);
	TextPtr = nullptr;
	ByteLength = -1;
	PercLength = -1;
}

void NString::init_empty()
{
	TextPtr = text_null;
	ByteLength = 0;
	PercLength = 0;
	CharClass = 0;
}

int NString::Copy(char*& out) const
{
	SafeStringDelete(out);
	out = TextPtr != nullptr ? CopyBytes(TextPtr, ByteLength) : nullptr;
	return ByteLength;
}

void NString::Adopt(char* buffer, int32_t byteLength)
{
	SafeStringDelete(TextPtr);
	TextPtr = buffer;
	ByteLength = byteLength;
	CharClass = 0;
	UpdatePercLength();
}

void NString::Append(const char* text, int32_t n)
{
	const int32_t own = ByteLength > 0 ? ByteLength : 0;
	char* joined = StringCat(TextPtr != nullptr ? TextPtr : text_null, own, text, n);
	const int32_t keptClass = CharClass;
	Adopt(joined, own + (n > 0 ? n : 0));
	CharClass = keptClass;
}

void NString::UpdatePercLength()
{
	PercLength = CalcPercLen(-1);
}

// -- concatenation --

NString NString::operator+(const NString& other) const
{
	NString result;
	if (other.TextPtr == nullptr)
	{
		result = *this;
		result.CharClass = 0;
		return result;
	}
	const int32_t own = ByteLength > 0 ? ByteLength : 0;
	result.Adopt(StringCat(TextPtr != nullptr ? TextPtr : text_null, own, other.TextPtr, other.ByteLength),
	             own + other.ByteLength);
	return result;
}

NString NString::operator+(const char* text) const
{
	if (text == nullptr)
	{
		NString result(*this);
		result.CharClass = 0;
		return result;
	}
	return *this + NString(text);
}

NString NString::operator+(const NHashedString& hashed) const
{
	return *this + hashed.getString();
}

NString& NString::operator+=(const NString& other)
{
	if (other.TextPtr == nullptr)
		return *this;
	// Appending a string to itself: take the length before the buffer is replaced.
	if (&other == this)
	{
		const NString copy(other);
		Append(copy.TextPtr, copy.ByteLength);
		return *this;
	}
	Append(other.TextPtr, other.ByteLength);
	return *this;
}

NString& NString::operator+=(const char* text)
{
	if (text == nullptr)
		return *this;
	const NString piece(text);
	Append(piece.TextPtr, piece.ByteLength);
	return *this;
}

NString& NString::operator+=(const NHashedString& hashed)
{
	return *this += hashed.getString();
}

// -- comparison --

bool NString::operator==(const NString& other) const
{
	const int32_t a = ByteLength > 0 ? ByteLength : 0;
	const int32_t b = other.ByteLength > 0 ? other.ByteLength : 0;
	return a == b && (a == 0 || std::memcmp(TextPtr, other.TextPtr, static_cast<size_t>(a)) == 0);
}

bool NString::operator==(const char* text) const
{
	if (text == nullptr)
		return ByteLength == 0;
	const int32_t own = ByteLength > 0 ? ByteLength : 0;
	return HasLength(text, own) && (own == 0 || std::memcmp(TextPtr, text, static_cast<size_t>(own)) == 0);
}

bool NString::operator==(const NHashedString& hashed) const
{
	return *this == hashed.getString();
}

bool NString::operator!=(const NString& other) const
{
	return !(*this == other);
}

bool NString::operator!=(const char* text) const
{
	if (text == nullptr)
		return ByteLength != 0;
	return !(*this == text);
}

bool NString::operator!=(const NHashedString& hashed) const
{
	return *this != hashed.getString();
}

bool NString::operator^(const NString& other) const
{
	const int32_t a = ByteLength > 0 ? ByteLength : 0;
	const int32_t b = other.ByteLength > 0 ? other.ByteLength : 0;
	return a == b && BytesEqualIgnoringCase(TextPtr, other.TextPtr, a);
}

bool NString::operator^(const char* text) const
{
	if (text == nullptr)
		return ByteLength == 0;
	const int32_t own = ByteLength > 0 ? ByteLength : 0;
	return HasLength(text, own) && BytesEqualIgnoringCase(TextPtr, text, own);
}

bool NString::operator^(const NHashedString& hashed) const
{
	return *this ^ hashed.getString();
}

bool NString::operator<(const NString& other) const
{
	const int32_t a = ByteLength > 0 ? ByteLength : 0;
	const int32_t b = other.ByteLength > 0 ? other.ByteLength : 0;
	const int32_t n = a < b ? a : b;
	const int c = n > 0 ? std::memcmp(TextPtr, other.TextPtr, static_cast<size_t>(n)) : 0;
	return c != 0 ? c < 0 : a < b;
}

// -- cutting and searching --

NString NString::Left(int n) const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	if (n < 0)
		n = len + n;
	if (n < 0)
		n = 0;
	if (n > len)
		n = len;
	NString result;
	result.Adopt(CopyBytes(TextPtr, n), n);
	return result;
}

NString NString::Right(int n) const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	if (n < 0)
		n = len + n;
	if (n < 0)
		n = 0;
	if (n > len)
		n = len;
	NString result;
	result.Adopt(CopyBytes(TextPtr + (len - n), n), n);
	return result;
}

NString NString::Mid(unsigned start, unsigned count) const
{
	const unsigned len = ByteLength > 0 ? static_cast<unsigned>(ByteLength) : 0u;
	NString result;
	if (start >= len)
		return result;
	if (count > len - start)
		count = len - start;
	result.Adopt(CopyBytes(TextPtr + start, static_cast<int>(count)), static_cast<int32_t>(count));
	return result;
}

int NString::Find(const NString& needle, unsigned start) const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	const int n = needle.ByteLength > 0 ? needle.ByteLength : 0;
	if (n == 0 || start >= static_cast<unsigned>(len))
		return -1;
	for (int i = static_cast<int>(start); i + n <= len; ++i)
	{
		if (std::memcmp(TextPtr + i, needle.TextPtr, static_cast<size_t>(n)) == 0)
			return i;
	}
	return -1;
}

int NString::Split(const NString& separator, NUtilVector<NString>& pieces) const
{
	pieces.clear();
	const int n = separator.ByteLength > 0 ? separator.ByteLength : 0;
	if (n == 0)
		return 0;
	const int len = ByteLength > 0 ? ByteLength : 0;
	int begin = 0;
	for (;;)
	{
		const int at = begin < len ? Find(separator, static_cast<unsigned>(begin)) : -1;
		const int end = at < 0 ? len : at;
		pieces.push(Mid(static_cast<unsigned>(begin), static_cast<unsigned>(end - begin)));
		if (at < 0)
			break;
		begin = at + n;
	}
	return static_cast<int>(pieces.Count);
}

NString NString::Replace(const NString& search, const NString& replacement) const
{
	NUtilVector<NString> pieces;
	Split(search, pieces);
	NString result;
	for (uint32_t i = 0; i < pieces.Count; ++i)
	{
		if (i > 0)
			result += replacement;
		result += pieces.Data[i];
	}
	return result;
}

NString NString::Trimmed() const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	int begin = 0;
	int end = len;
	while (begin < end && IsWhite(static_cast<unsigned char>(TextPtr[begin])))
		++begin;
	while (end > begin && IsWhite(static_cast<unsigned char>(TextPtr[end - 1])))
		--end;
	return Mid(static_cast<unsigned>(begin), static_cast<unsigned>(end - begin));
}

bool NString::NeedsTrimming() const
{
	if (ByteLength <= 0)
		return false;
	return IsWhite(static_cast<unsigned char>(TextPtr[0])) ||
	       IsWhite(static_cast<unsigned char>(TextPtr[ByteLength - 1]));
}

// -- case and filtering; these walk the text up to its first zero byte --

NString NString::GetLower() const
{
	NString result(TextPtr, TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0);
	for (int i = 0; i < result.ByteLength; ++i)
		result.TextPtr[i] = NAsciiToLower(result.TextPtr[i]);
	return result;
}

NString NString::GetUpper() const
{
	NString result(TextPtr, TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0);
	for (int i = 0; i < result.ByteLength; ++i)
		result.TextPtr[i] = static_cast<char>(UpperAscii(static_cast<unsigned char>(result.TextPtr[i])));
	return result;
}

bool NString::IsUpper() const
{
	for (const char* p = TextPtr; p != nullptr && *p != 0; ++p)
	{
		if (*p >= 'a' && *p <= 'z')
			return false;
	}
	return true;
}

bool NString::IsLower() const
{
	for (const char* p = TextPtr; p != nullptr && *p != 0; ++p)
	{
		if (*p >= 'A' && *p <= 'Z')
			return false;
	}
	return true;
}

NString NString::GetStrippedNonalphanumeric() const
{
	const int len = TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0;
	char* out = NewText(len);
	int n = 0;
	for (int i = 0; i < len; ++i)
	{
		const char c = TextPtr[i];
		if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
			out[n++] = c;
	}
	out[n] = 0;
	NString result;
	result.Adopt(out, n);
	return result;
}

NString NString::GetStripped(NString set) const
{
	const int len = TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0;
	const int setLen = set.ByteLength > 0 ? set.ByteLength : 0;
	char* out = NewText(len);
	int n = 0;
	for (int i = 0; i < len; ++i)
	{
		if (setLen == 0 || std::memchr(set.TextPtr, TextPtr[i], static_cast<size_t>(setLen)) == nullptr)
			out[n++] = TextPtr[i];
	}
	out[n] = 0;
	NString result;
	result.Adopt(out, n);
	return result;
}

NString NString::StripLineComments()
{
	const int len = TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0;
	char* out = NewText(len);
	int n = 0;
	for (int i = 0; i < len;)
	{
		if (TextPtr[i] == '/' && i + 1 < len && TextPtr[i + 1] == '/')
		{
			while (i < len && TextPtr[i] != '\n')
				++i;
			continue;
		}
		out[n++] = TextPtr[i++];
	}
	out[n] = 0;
	NString result;
	result.Adopt(out, n);
	return result;
}

NString NString::StripBlockComments()
{
	const int len = TextPtr != nullptr ? static_cast<int>(std::strlen(TextPtr)) : 0;
	char* out = NewText(len);
	int n = 0;
	for (int i = 0; i < len;)
	{
		if (TextPtr[i] == '/' && i + 1 < len && TextPtr[i + 1] == '*')
		{
			i += 2;
			while (i < len && !(TextPtr[i] == '*' && i + 1 < len && TextPtr[i + 1] == '/'))
				++i;
			i = i < len ? i + 2 : len;
			continue;
		}
		out[n++] = TextPtr[i++];
	}
	out[n] = 0;
	NString result;
	result.Adopt(out, n);
	return result;
}

// -- markup and characters --

NString NString::ResolveMarkup(const NString& text)
{
	NUtilVector<NString> pieces;
	text.Split(NString("<img>"), pieces);
	NString result;
	for (uint32_t i = 0; i < pieces.Count; ++i)
	{
		if ((i & 1) == 0)
		{
			result += pieces.Data[i];
			continue;
		}
		NUtilVector<NString> fields;
		pieces.Data[i].Split(NString(":"), fields);
		const NHashedString setName = fields.Count >= 1 ? fields.Data[0].GetHashed(false) : gNullStr;
		// A reference without a colon names no glyph: the glyph id is gNullStr's.
		const NHashedString glyphName = fields.Count >= 2 ? fields.Data[1].GetHashed(false) : gNullStr;
		const bool bNoOverride = fields.Count >= 3 && (fields.Data[2] ^ "no");
		char code[ImageCodeBytes] = {};
		code[0] = static_cast<char>(ImageCodeByte);
		PutInt32LE(code + 1, setName.getID());
		PutInt32LE(code + 5, glyphName.getID());
		code[9] = bNoOverride ? 1 : 0;
		result.Append(code, ImageCodeBytes);
	}
	return result;
}

NString NString::ResolveEscapeChars(const NString& text)
{
	const int len = text.ByteLength > 0 ? text.ByteLength : 0;
	char* out = NewText(len);
	int n = 0;
	for (int i = 0; i < len; ++i)
	{
		if (text.TextPtr[i] == '\\' && i + 1 < len && text.TextPtr[i + 1] == 'n')
		{
			out[n++] = '\n';
			++i;
		}
		else
			out[n++] = text.TextPtr[i];
	}
	out[n] = 0;
	NString result;
	result.Adopt(out, n);
	return result;
}

void NString::ResolveAll()
{
	CharClass = 1;
	for (int i = 0; i < ByteLength; ++i)
	{
		if (static_cast<unsigned char>(TextPtr[i]) >= 0x80)
		{
			CharClass = 2;
			return;
		}
	}
}

int NString::CalcPercLen(int n) const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	if (n < 0 || n > len)
		n = len;
	const unsigned char* t = reinterpret_cast<const unsigned char*>(TextPtr);
	int count = 0;
	for (int pos = 0; pos < n; pos += CharBytes(t, pos, len))
		++count;
	return count;
}

int NString::PercToRealLen(int count) const
{
	const int len = ByteLength > 0 ? ByteLength : 0;
	if (count < 0 || count > PercLength)
		return len;
	const unsigned char* t = reinterpret_cast<const unsigned char*>(TextPtr);
	int pos = 0;
	for (int i = 0; i < count && pos < len; ++i)
		pos += CharBytes(t, pos, len);
	return pos;
}

NHashedString NString::GetHashed(bool bCaseSensitive) const
{
	if (TextPtr == nullptr)
		return gNullStr;
	return NHashedString(TextPtr, bCaseSensitive);
}

// -- readers --

int32_t NString::GetInt() const
{
	if (NeedsTrimming())
		return Trimmed().GetInt();
	return TextPtr != nullptr ? ReadDecimal(TextPtr) : 0;
}

float NString::GetFloat() const
{
	if (NeedsTrimming())
		return Trimmed().GetFloat();
	return TextPtr != nullptr ? static_cast<float>(std::strtod(TextPtr, nullptr)) : 0.0f;
}

float NString::GetPercent() const
{
	if (NeedsTrimming())
		return Trimmed().GetPercent();
	const float value = GetFloat();
	if (ByteLength > 0 && TextPtr[ByteLength - 1] == '%')
		return value / 100.0f;
	return value;
}

bool NString::GetBool() const
{
	if (NeedsTrimming())
		return Trimmed().GetBool();
	return TextPtr != nullptr && StringToBool(TextPtr);
}

int32_t NString::GetHex() const
{
	if (NeedsTrimming())
		return Trimmed().GetHex();
	return TextPtr != nullptr ? atox(TextPtr) : 0;
}

NVec4 NString::GetVector() const
{
	if (NeedsTrimming())
		return Trimmed().GetVector();
	return atov(TextPtr);
}

// -- UTF-8 --

uint16_t NUTF8Helper::GetCodePoint(const unsigned char* text, int* count)
{
	if (count != nullptr)
		*count = 0;
	if (text == nullptr)
		return 0;
	NCore* core = NCore::GetInstance();
	if (core != nullptr && !core->IsUTF8())
	{
		if (count != nullptr)
			*count = 1;
		return text[0];
	}
	const unsigned char b0 = text[0];
	int needed;
	if (b0 < 0x80)
		needed = 1;
	else if ((b0 & 0xE0) == 0xC0)
		needed = 2;
	else if ((b0 & 0xF0) == 0xE0)
		needed = 3;
	else if ((b0 & 0xF8) == 0xF0)
		needed = 4;
	else
		return 0;
	// A zero byte ends the text: never read past it, even inside a sequence its first byte announces.
	for (int i = 1; i < needed; ++i)
	{
		if (text[i] == 0)
		{
			if (count != nullptr)
				*count = i;
			return 0;
		}
	}
	if (count != nullptr)
		*count = needed;
	switch (needed)
	{
	case 1:
		return b0;
	case 2:
		return static_cast<uint16_t>(((b0 & 0x1F) << 6) | (text[1] & 0x3F));
	case 3:
		return static_cast<uint16_t>(((b0 & 0x0F) << 12) | ((text[1] & 0x3F) << 6) | (text[2] & 0x3F));
	default:
		return static_cast<uint16_t>(((text[1] & 0x0F) << 12) | ((text[2] & 0x3F) << 6) | (text[3] & 0x3F));
	}
}
