#include "core/NStringMgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/NAscii.h"
#include "core/NUtilVector.h"
#include "core/NPlatform.h"

NStringMgr* NStringMgr::Instance = nullptr;
int NStringMgr::InitCount = 0;

namespace
{
// Zero bytes after the zero byte of every text Text makes.
constexpr int TextSlackBytes = NString::ImageCodeBytes - 1;

// Guards creation and deletion of the manager, which any thread's first Text may trigger.
constinit NMutex InstanceMutex;

// One thread's texts. Only its own thread touches it, so it needs no lock.
struct ThreadTextPool
{
	NUtilVector<char*> Buffers;

	~ThreadTextPool() { Release(); }

	void Release()
	{
		for (uint32_t i = 0; i < Buffers.Count; ++i)
			delete[] Buffers.Data[i];
		Buffers.clear();
	}
};

// The pool is reached through a plain pointer, so that a Text made while the thread's objects are being
// destroyed (a destructor that formats a message) finds no dead pool; such a late pool is not freed.
thread_local ThreadTextPool* ThreadPool = nullptr;

// Frees the thread's pool, with everything still in it, when the thread ends.
struct ThreadPoolReaper
{
	~ThreadPoolReaper()
	{
		delete ThreadPool;
		ThreadPool = nullptr;
	}
};

ThreadTextPool& GetThreadPool()
{
	if (ThreadPool == nullptr)
	{
		thread_local ThreadPoolReaper reaper;
		(void)reaper;
		ThreadPool = new ThreadTextPool;
	}
	return *ThreadPool;
}

void ReleaseThreadPool()
{
	if (ThreadPool != nullptr)
		ThreadPool->Release();
}
} // namespace

const char* Text(const char* format, ...)
{
	int length = 0;
	va_list args;
	va_start(args, format);
	if (format != nullptr)
	{
		va_list measure;
		va_copy(measure, args);
		length = std::vsnprintf(nullptr, 0, format, measure);
		va_end(measure);
		// A format the C library rejects gives the empty text rather than a negative allocation.
		if (length < 0)
			length = 0;
	}
	// Zero-filled, with the slack every text array of the core has after its zero byte: a "%s" argument
	// stops at the first zero byte of an image code, so a text may end in a cut code, and measuring it
	// again steps over the code's 12 bytes.
	char* buffer = new char[static_cast<size_t>(length) + 1 + TextSlackBytes]();
	if (length > 0)
		std::vsnprintf(buffer, static_cast<size_t>(length) + 1, format, args);
	va_end(args);

	NStringMgr::GetInstance();
	GetThreadPool().Buffers.push(buffer);
	return buffer;
}

NStringMgr::NStringMgr()
{
	++InitCount;
}

NStringMgr::~NStringMgr()
{
	ReleaseThreadPool();
}

NStringMgr* NStringMgr::GetInstance()
{
	NMutexLock guard(InstanceMutex);
	if (Instance == nullptr)
		Instance = new NStringMgr();
	return Instance;
}

void NStringMgr::DestroyInstance()
{
	NMutexLock guard(InstanceMutex);
	delete Instance;
	Instance = nullptr;
}

void NStringMgr::update()
{
	ReleaseThreadPool();
}

void NStringMgr::UpdateThread()
{
	ReleaseThreadPool();
}

uint32_t NStringMgr::GetThreadTextCount()
{
	return ThreadPool != nullptr ? ThreadPool->Buffers.Count : 0u;
}

// -- text utilities --

const char* stristr(const char* text, const char* needle)
{
	if (text == nullptr || needle == nullptr)
		return nullptr;
	if (*needle == 0)
		return text;
	for (const char* start = text; *start != 0; ++start)
	{
		const char* t = start;
		const char* n = needle;
		while (*n != 0 && *t != 0 && NAsciiToLower(*t) == NAsciiToLower(*n))
		{
			++t;
			++n;
		}
		if (*n == 0)
			return start;
		// The text ran out before the needle did: no later start can match either.
		if (*t == 0)
			return nullptr;
	}
	return nullptr;
}

char* stristr(char* text, const char* needle)
{
	return const_cast<char*>(stristr(static_cast<const char*>(text), needle));
}

int HexCharToInt(char c)
{
	return NAsciiHexValue(c);
}

namespace
{
// The kept byte (lower-cased), or 0 when the byte is dropped.
char AlphanumericByte(char c)
{
	const char lower = NAsciiToLower(c);
	if ((lower >= '0' && lower <= '9') || lower == '_' || (lower >= 'a' && lower <= 'z'))
		return lower;
	return 0;
}
} // namespace

char* StripNonAlphanumeric_Alloc(char* text)
{
	if (text == nullptr)
		return nullptr;
	const size_t length = std::strlen(text);
	char* out = new char[length + 1];
	std::memset(out, 0, length + 1);
	size_t n = 0;
	for (size_t i = 0; i < length; ++i)
	{
		const char c = AlphanumericByte(text[i]);
		if (c != 0)
			out[n++] = c;
	}
	return out;
}

void StripNonAlphanumeric_Inline(char* text)
{
	if (text == nullptr)
		return;
	const size_t length = std::strlen(text);
	size_t n = 0;
	for (size_t i = 0; i < length; ++i)
	{
		const char c = AlphanumericByte(text[i]);
		if (c != 0)
			text[n++] = c;
	}
	std::memset(text + n, 0, length - n);
}

// -- Roman numerals --

const int CharsPerDigit[10] = {0, 1, 2, 3, 2, 1, 2, 3, 4, 2};
const char* const RomanOnes[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
const char* const RomanTens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
const char* const RomanHundreds[10] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
const char* const RomanThousands[10] = {"",      "M",      "MM",      "MMM",      "MMMM",
                                        "MMMMM", "MMMMMM", "MMMMMMM", "MMMMMMMM", "MMMMMMMMM"};
const char* const* const RomanDigits[4] = {RomanOnes, RomanTens, RomanHundreds, RomanThousands};

int RomanNumeralChars(int digit)
{
	if (digit < 0 || digit > 9)
		return 0;
	return CharsPerDigit[digit];
}

int TotalRomanNumeralChars(int number)
{
	int total = 0;
	for (; number > 0; number /= 10)
		total += CharsPerDigit[number % 10];
	return total;
}

NString RomanNumeral(int number)
{
	if (number < 1 || number > 3999)
		return NString();
	// The longest numeral of the range, MMMDCCCLXXXVIII, has 15 letters. The buffer is local so that
	// the call is safe on any thread.
	char buffer[16];
	int end = TotalRomanNumeralChars(number);
	buffer[end] = 0;
	for (int place = 0; place < 4 && number > 0; ++place, number /= 10)
	{
		const int digit = number % 10;
		const int length = CharsPerDigit[digit];
		end -= length;
		std::memcpy(buffer + end, RomanDigits[place][digit], static_cast<size_t>(length));
	}
	return NString(buffer);
}
