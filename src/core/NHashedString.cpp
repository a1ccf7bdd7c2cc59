#include "core/NHashedString.h"

#include <cmath>
#include <cstring>

#include "core/NAscii.h"
#include "core/NString.h"

// Both globals are plain ids: the table interns "NULL" and then the empty text before anything else,
// so these ids are right in every table, and a hashed string built by any other module's static
// initialiser sees them whatever order the initialisers run in.
constinit const NHashedString gNullStr = NHashedString::FromID(NHashedString::NullID);
constinit const NHashedString gEmptyStr = NHashedString::FromID(NHashedString::EmptyID);

static_assert(NHashedString::NullID != NHashedString::EmptyID, "NULL and the empty text must head different buckets");
static_assert(GetCaseInsensitiveTextHashValue("NULL") == 0x7C9B6140, "the table's hash must not change");

NHashedStringTable* NHashedStringTable::Instance = nullptr;

namespace
{
// Guards creation and destruction of the table instance; constant-initialised, so it is usable by the
// first static initialiser that interns a name.
constinit NMutex InstanceMutex;

// Compares a given text with an entry's text. Entries hold at most 255 bytes, so only that much of the
// given text takes part: a long text interned again finds its own entry instead of adding another.
bool TextsEqual(const char* a, const char* b, bool bCaseSensitive)
{
	for (int i = 0;; ++i, ++a, ++b)
	{
		if (i == NHashedStringTable::MaxTextBytes)
			return *b == 0;
		if (bCaseSensitive ? *a != *b : NAsciiToLower(*a) != NAsciiToLower(*b))
			return false;
		if (*a == 0)
			return true;
	}
}

NHashedStringEntry* NewEntry(const char* text)
{
	NHashedStringEntry* entry = new NHashedStringEntry;
	// A name is a plain zero-terminated text, as the hash and the comparison read it: it is measured up
	// to its zero byte (at most 255 bytes), so a 0x7F byte near its end never steps the copy past the
	// given text as an image code would.
	entry->Text = StringCopy(text, static_cast<int>(strnlen(text, NHashedStringTable::MaxTextBytes)));
	return entry;
}
} // namespace

NHashedString::NHashedString(const char* text, bool bCaseSensitive) : ID(NullID)
{
	if (text == nullptr)
		return;
	// Hashing happens outside the table's mutex.
	const int bucket = GetCaseInsensitiveTextHashValue(text) & 0x3FF;
	const int position = NHashedStringTable::GetInstance()->add(bucket, text, bCaseSensitive);
	ID = static_cast<int32_t>(static_cast<uint32_t>(position) << 10) | bucket;
}

const char* NHashedString::getString() const
{
	// Arithmetic shift: a negative id reads a negative position, which getString takes as the head.
	return NHashedStringTable::GetInstance()->getString(ID & 0x3FF, ID >> 10);
}

NHashedStringTable* NHashedStringTable::GetInstance()
{
	NMutexLock guard(InstanceMutex);
	if (Instance == nullptr)
		Instance = new NHashedStringTable();
	return Instance;
}

void NHashedStringTable::DestroyInstance()
{
	NMutexLock guard(InstanceMutex);
	delete Instance;
	Instance = nullptr;
}

NHashedStringTable::NHashedStringTable()
{
	for (NHashedStringEntry*& head : Buckets)
		head = nullptr;
	// gNullStr and gEmptyStr are constants that rely on these two heading their buckets.
	add(NHashedString::NullID, "NULL", false);
	add(NHashedString::EmptyID, "", false);
}

NHashedStringTable::~NHashedStringTable()
{
	for (NHashedStringEntry*& head : Buckets)
	{
		NHashedStringEntry* entry = head;
		while (entry != nullptr)
		{
			NHashedStringEntry* next = entry->Next;
			delete[] entry->Text;
			delete entry;
			entry = next;
		}
		head = nullptr;
	}
}

int NHashedStringTable::add(int bucket, const char* text, bool bCaseSensitive)
{
	NMutexLock guard(Mutex);
	NHashedStringEntry* entry = Buckets[bucket & 0x3FF];
	if (entry == nullptr)
	{
		Buckets[bucket & 0x3FF] = NewEntry(text);
		return 0;
	}
	int position = 0;
	for (;;)
	{
		if (TextsEqual(text, entry->Text, bCaseSensitive))
			return position;
		++position;
		if (entry->Next == nullptr)
			break;
		entry = entry->Next;
	}
	entry->Next = NewEntry(text);
	return position;
}

const char* NHashedStringTable::getString(int bucket, int position)
{
	NMutexLock guard(Mutex);
	const NHashedStringEntry* entry = Buckets[bucket & 0x3FF];
	for (int i = 0; i < position && entry != nullptr; ++i)
		entry = entry->Next;
	return entry != nullptr ? entry->Text : nullptr;
}

NHashedString NHashedStringTable::GetStringFromID(int id)
{
	// getString releases the mutex before the text is interned again.
	const char* text = getString(id & 0x3FF, id >> 10);
	if (text == nullptr)
		return gNullStr;
	return NHashedString(text, false);
}

void NHashedStringTable::ReportStats(int& bucketCount, int& stringCount, int& shortest, int& longest, float& mean,
                                     float& variance, float& deviation)
{
	NMutexLock guard(Mutex);
	int lengths[BucketCount];
	bucketCount = BucketCount;
	stringCount = 0;
	shortest = 1000000;
	longest = 0;
	for (int b = 0; b < BucketCount; ++b)
	{
		int length = 0;
		for (const NHashedStringEntry* entry = Buckets[b]; entry != nullptr; entry = entry->Next)
			++length;
		lengths[b] = length;
		stringCount += length;
		if (length < shortest)
			shortest = length;
		if (length > longest)
			longest = length;
	}
	mean = static_cast<float>(stringCount) / static_cast<float>(BucketCount);
	float sum = 0.0f;
	for (int b = 0; b < BucketCount; ++b)
	{
		const float d = static_cast<float>(lengths[b]) - mean;
		sum += d * d;
	}
	variance = sum / static_cast<float>(BucketCount);
	deviation = std::sqrt(variance);
}
