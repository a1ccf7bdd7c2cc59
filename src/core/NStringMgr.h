#pragma once

#include <cstdint>

#include "core/NString.h"

// printf-style formatting into a fresh buffer of the formatted length plus a zero byte (and 12 more zero
// bytes, as after every NString text, so a text ending in a cut image code is measured inside it). The
// caller never frees it: the calling thread's text pool owns it until that thread's next pool update
// (NStringMgr::update on the main thread, once a frame; NStringMgr::UpdateThread on a worker). Any
// thread may call it; each thread's texts live in a pool of its own, so no other thread frees them.
const char* Text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The per-frame text pools. Each thread that calls Text gets a pool of its own; a pool is emptied only
// by its own thread (and when the thread ends), so a worker's texts stay valid while it uses them.
class NStringMgr
{
public:
	NStringMgr();
	// Frees the calling thread's pooled texts (the shutdown sequence runs it on the main thread).
	~NStringMgr();
	NStringMgr(const NStringMgr&) = delete;
	NStringMgr& operator=(const NStringMgr&) = delete;

	// The manager; created on first use by Text or the frame upkeep.
	static NStringMgr* GetInstance();
	// Deletes the manager (shutdown).
	static void DestroyInstance();

	// Frees every text that Text handed out on the calling thread since its last update; the frame
	// upkeep calls it on the main thread once a frame.
	void update();
	// The same for a worker thread: frees the texts the calling thread made. A worker that never ends
	// calls it at a point where it holds none of its texts (each pass of its loop, each request).
	static void UpdateThread();
	// Number of texts the calling thread's pool holds now.
	static uint32_t GetThreadTextCount();

	static NStringMgr* Instance;
	// Counts constructions of the manager.
	static int InitCount;
};

// First occurrence of needle in text ignoring ASCII letter case, or null. An empty needle matches at the
// start; a needle longer than the text matches nowhere.
const char* stristr(const char* text, const char* needle);
char* stristr(char* text, const char* needle);
// '0'..'9' give 0-9, 'A'..'F' and 'a'..'f' 10-15, anything else -1.
int HexCharToInt(char c);
// New zero-filled array (caller frees with delete[]) of the text's length + 1 bytes holding the text's
// digits, '_' and lower-case letters, upper-case letters lowered, every other byte dropped.
char* StripNonAlphanumeric_Alloc(char* text);
// The same written over the text in place; the rest up to its former length is zeroed.
void StripNonAlphanumeric_Inline(char* text);

// Length of each decimal digit's Roman numeral (0, 1, 2, 3, 2, 1, 2, 3, 4, 2).
extern const int CharsPerDigit[10];
// The numeral of each digit at each place; the digit 0 is the empty text.
extern const char* const RomanOnes[10];
extern const char* const RomanTens[10];
extern const char* const RomanHundreds[10];
extern const char* const RomanThousands[10];
// The four tables by place (0 = ones).
extern const char* const* const RomanDigits[4];

// CharsPerDigit of a decimal digit (0 for anything else).
int RomanNumeralChars(int digit);
// Length of the number's numeral: CharsPerDigit summed over its decimal digits; 0 for 0 and below.
int TotalRomanNumeralChars(int number);
// The Roman numeral of 1..3999; the empty string for any other number.
NString RomanNumeral(int number);
