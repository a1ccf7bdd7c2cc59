#pragma once

#include <cstdint>

#include "core/NAscii.h"
#include "core/NPlatform.h"

// djb2 hash (start 5381, hash * 33 + byte) over the text's bytes taken as signed 8-bit values, with
// 'A'..'Z' folded to lower case. The hashed-string table's hash; its low 10 bits pick the bucket.
constexpr int32_t GetCaseInsensitiveTextHashValue(const char* text)
{
	uint32_t hash = 5381;
	for (; *text != 0; ++text)
	{
		const int32_t c = static_cast<signed char>(NAsciiToLower(*text));
		hash = hash * 33u + static_cast<uint32_t>(c);
	}
	return static_cast<int32_t>(hash);
}

// The same hash without case folding.
constexpr int32_t GetTextHashValue(const char* text)
{
	uint32_t hash = 5381;
	for (; *text != 0; ++text)
		hash = hash * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
	return static_cast<int32_t>(hash);
}

// ELF hash over the text's bytes taken as signed 8-bit values.
constexpr uint32_t GetTextHashValue_ELF(const char* text)
{
	uint32_t h = 0;
	for (; *text != 0; ++text)
	{
		h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
		const uint32_t g = h & 0xF0000000u;
		if (g != 0)
			h ^= g >> 24;
		h &= ~g;
	}
	return h;
}

// The 32-bit id of a text interned in the process-wide table: bits 0-9 are the bucket (the low 10 bits
// of the case-insensitive hash), bits 10-31 the position in the bucket's chain. Ids are never released;
// the text behind an id stays readable until NHashedStringTable::DestroyInstance.
class NHashedString
{
public:
	// The id of gNullStr ("NULL"); valid at any time, also during static initialisation.
	constexpr NHashedString() : ID(NullID) {}
	// Interns the text (cut to 255 bytes) and takes its id. Without bCaseSensitive an earlier entry that
	// matches ignoring ASCII case is reused, so the spelling interned first wins. A null text gives gNullStr.
	NHashedString(const char* text, bool bCaseSensitive = false);
	constexpr NHashedString(const NHashedString&) = default;
	constexpr NHashedString& operator=(const NHashedString&) = default;

	// The interned text (read-only, owned by the table), or null when the id names no entry.
	const char* getString() const;
	// The id as a signed 32-bit integer; ordered containers order hashed strings by it.
	constexpr int32_t getID() const { return ID; }
	// A hashed string holding an id as it is (no interning); for ids read back from storage.
	static constexpr NHashedString FromID(int32_t id) { return NHashedString(id, 0); }

	constexpr bool operator==(const NHashedString& other) const { return ID == other.ID; }
	constexpr bool operator!=(const NHashedString& other) const { return ID != other.ID; }
	// Order of ordered containers: by id as a signed integer, not alphabetical.
	constexpr bool operator<(const NHashedString& other) const { return ID < other.ID; }

	// "NULL" and the empty text are interned first in every new table, so they always head their buckets.
	static constexpr int32_t NullID = GetCaseInsensitiveTextHashValue("NULL") & 0x3FF;
	static constexpr int32_t EmptyID = GetCaseInsensitiveTextHashValue("") & 0x3FF;

private:
	constexpr NHashedString(int32_t id, int) : ID(id) {}

	int32_t ID;
};

// The hashed string of "NULL": the default value of every hashed name. Constant-initialised.
extern const NHashedString gNullStr;
// The hashed string of the empty text. Constant-initialised.
extern const NHashedString gEmptyStr;

// One interned text: the next entry of its chain (null at the tail) and the text (at most 255 bytes and
// a zero byte, owned).
struct NHashedStringEntry
{
	NHashedStringEntry* Next = nullptr;
	char* Text = nullptr;
};

// The process-wide table of interned texts: 1024 bucket chains under one mutex. Entries are only ever
// appended and never move, so ids and text pointers stay valid until DestroyInstance.
class NHashedStringTable
{
public:
	static constexpr int BucketCount = 1024;
	static constexpr int MaxTextBytes = 255;

	// The table; created on first use with "NULL" and the empty text interned.
	static NHashedStringTable* GetInstance();
	// Frees every entry and the table; the next hashed-string operation starts a fresh, empty table.
	static void DestroyInstance();

	// Interns the text in the bucket; returns its position in the chain (0 = head). Compares byte for
	// byte when bCaseSensitive is set, else ignoring ASCII case; the first equal entry wins.
	int add(int bucket, const char* text, bool bCaseSensitive);
	// The text at the bucket and position (0 or less: the head), or null when there is none.
	const char* getString(int bucket, int position);
	// The case-insensitive hashed string of the text behind the id; gNullStr when the id names no entry.
	NHashedString GetStringFromID(int id);
	// Bucket count, string count, shortest and longest chain (empty buckets count 0), and the mean,
	// variance and standard deviation of the chain lengths.
	void ReportStats(int& bucketCount, int& stringCount, int& shortest, int& longest, float& mean, float& variance,
	                 float& deviation);

	static NHashedStringTable* Instance;

private:
	NHashedStringTable();
	~NHashedStringTable();
	NHashedStringTable(const NHashedStringTable&) = delete;
	NHashedStringTable& operator=(const NHashedStringTable&) = delete;

	NMutex Mutex;
	NHashedStringEntry* Buckets[BucketCount];
};
