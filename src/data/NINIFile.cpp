/*
 * Turns INI text into name and value pairs, keeps them by section, and writes them back. The
 * parser stores one line at a time, updates the current section and hands each pair to a callback;
 * NINIFile's callback files it in Sections under hashed names. LoadINIFile only fetches the bytes
 * and passes them to BuildINIFile. The case flags must be set before parsing, because the callback
 * hashes with them.
 */
#include "data/NINIFile.h"

#include <cstdio>
#include <cstring>

#include "data/NFileIO.h"
#include "data/NStreamMgr.h"

namespace
{

bool IsTrimmed(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* FirstNonBlank(const char* line)
{
	while (*line == ' ' || *line == '\t')
		++line;
	return line;
}

} // namespace

// Every stored item is followed by this many zero bytes: a text is measured by stepping over an image
// code whole, so an item whose last bytes begin a cut image code must find zeros, not the end of its
// storage, in the bytes that the measure steps over.
constexpr int StoreSlackBytes = NString::ImageCodeBytes;

// Each buffer is larger than its nominal size by the slack, so Store can write its zeros even
// behind an item that fills the nominal size.
NINIFileParser::NINIFileParser()
    : LineBuffer(new char[LineBufferBytes + StoreSlackBytes]),
      SectionBuffer(new char[SectionBufferBytes + StoreSlackBytes]),
      NameBuffer(new char[NameBufferBytes + StoreSlackBytes]), ValueBuffer(new char[ValueBufferBytes + StoreSlackBytes])
{
}

// Line, Section, Name and Value only point into these blocks, so they are not deleted themselves.
NINIFileParser::~NINIFileParser()
{
	delete[] LineBuffer;
	delete[] SectionBuffer;
	delete[] NameBuffer;
	delete[] ValueBuffer;
	delete[] LongLine;
	delete[] LongSection;
	delete[] LongName;
	delete[] LongValue;
}

bool NINIFileParser::IsWithin(const char* pointer, const char* buffer, int size)
{
	return pointer != nullptr && buffer != nullptr && pointer >= buffer && pointer < buffer + size;
}

// A 63-character name needs 64 bytes with its terminator and fits the 64-byte scratch buffer; one
// of 64 characters gets its own block. The previous block is released first, so text must not
// point into it, and earlier pointers to that item become invalid.
char* NINIFileParser::Store(char* scratch, int scratchBytes, char*& owned, const char* text, int length)
{
	delete[] owned;
	owned = nullptr;
	char* target = scratch;
	if (length + 1 > scratchBytes)
	{
		owned = new char[length + 1 + StoreSlackBytes];
		target = owned;
	}
	memcpy(target, text, static_cast<size_t>(length));
	memset(target + length, 0, 1 + StoreSlackBytes);
	return target;
}

// Leaves position on the line end without consuming it: for "a=1\r\nb=2" from 0 it returns 3 with
// position 3, and AdvanceToNextLine then moves to 5.
int NINIFileParser::GetNextLine(const char* text, int length, int& position)
{
	const int start = position;
	while (position < length && text[position] != '\n' && text[position] != '\r' && text[position] != 0)
		++position;
	const int lineLength = position - start;
	Line = Store(LineBuffer, LineBufferBytes, LongLine, text + start, lineLength);
	return lineLength;
}

// Swallows a whole run, so blank lines in between disappear. A zero byte is not stepped over,
// which lets the parse loop stop on it.
void NINIFileParser::AdvanceToNextLine(const char* text, int length, int& position)
{
	while (position < length && (text[position] == '\r' || text[position] == '\n'))
		++position;
}

// Only a leading ';' counts: in "a=1 ;x" the value is "1 ;x".
bool NINIFileParser::IsComment(const char* line)
{
	return *FirstNonBlank(line) == ';';
}

bool NINIFileParser::IsSection(const char* line)
{
	return *FirstNonBlank(line) == '[';
}

// The text between the brackets is not trimmed, so "[ A ]" gives " A " with its spaces.
void NINIFileParser::GetSection(const char* line)
{
	const char* open = strchr(line, '[');
	if (open == nullptr)
		return;
	const char* start = open + 1;
	const char* close = strchr(start, ']');
	const int sectionLength = static_cast<int>(close != nullptr ? close - start : strlen(start));
	Section = Store(SectionBuffer, SectionBufferBytes, LongSection, start, sectionLength);
}

bool NINIFileParser::HasNameValueSeparator(const char* line)
{
	return strpbrk(line, "=:") != nullptr;
}

// The first separator of either kind wins. For "a = b:c" the name is 0 and 2, the value 3 and 4,
// blanks included; trimming narrows them to 0 and 1, and 4 and 3.
void NINIFileParser::FindNameValuePair(const char* line, int& nameStart, int& nameLength, int& valueStart,
                                       int& valueLength)
{
	nameStart = nameLength = valueStart = valueLength = 0;
	const char* separator = strpbrk(line, "=:");
	if (separator == nullptr)
		return;
	nameLength = static_cast<int>(separator - line);
	valueStart = nameLength + 1;
	valueLength = static_cast<int>(strlen(separator + 1));
}

// Testing length first keeps an all-blank range from reading past its end; it finishes with length
// 0.
void NINIFileParser::TrimWhitespace(const char* text, int& start, int& length)
{
	while (length > 0 && IsTrimmed(text[start]))
	{
		++start;
		--length;
	}
	while (length > 0 && IsTrimmed(text[start + length - 1]))
		--length;
}

// Name and value go to separate storage from the line, so storing the name leaves the line intact
// for the value. "=5" is accepted and gives an empty name.
bool NINIFileParser::GetNameValuePair(const char* line)
{
	if (!HasNameValueSeparator(line))
		return false;
	int nameStart, nameLength, valueStart, valueLength;
	FindNameValuePair(line, nameStart, nameLength, valueStart, valueLength);
	TrimWhitespace(line, nameStart, nameLength);
	TrimWhitespace(line, valueStart, valueLength);
	Name = Store(NameBuffer, NameBufferBytes, LongName, line + nameStart, nameLength);
	Value = Store(ValueBuffer, ValueBufferBytes, LongValue, line + valueStart, valueLength);
	return true;
}

void NINIFileParser::ParseINIFileText(const char* text, int length, NINIFileParserCallback callback, void* user)
{
	// A reused parser would otherwise file the first pairs under the last section of the previous
	// text.
	Section = nullptr;
	if (text == nullptr || callback == nullptr)
		return;
	int position = 0;
	if (length > 2 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
	    static_cast<unsigned char>(text[2]) == 0xBF)
		position = 3;

	// Every pass consumes line characters, line ends or both, so the loop always moves on until
	// the length or a zero byte stops it.
	while (position < length && text[position] != 0)
	{
		const int lineLength = GetNextLine(text, length, position);
		if (lineLength > 0 && !IsComment(Line))
		{
			if (IsSection(Line))
				GetSection(Line);
			// A section line may carry a pair as well ("[A] b=1").
			if (GetNameValuePair(Line))
				callback(Section, Name, Value, user);
		}
		AdvanceToNextLine(text, length, position);
	}
}

void NINIFileParser::MapParserCallback(const char* section, const char* name, const char* value, void* user)
{
	// The map's insert takes the value first and the key second, matching the order of its
	// template arguments.
	auto* map = static_cast<NUtilMap<NUtilMap<NString, NString>, NString>*>(user);
	(*map)[NString(section != nullptr ? section : "")].insert(NString(value), NString(name));
}

void NINIFileParser::ParseINIFileTextToMap(const char* text, int length,
                                           NUtilMap<NUtilMap<NString, NString>, NString>& map)
{
	ParseINIFileText(text, length, &NINIFileParser::MapParserCallback, &map);
}

// Null marks pairs before the first section line; SaveINIFile looks them up under the same
// gNullStr.
NHashedString NINIFile::HashSection(const char* text) const
{
	return text == nullptr ? gNullStr : NHashedString(text, bCaseSensitiveSections);
}

NHashedString NINIFile::HashKey(const char* text) const
{
	return NHashedString(text, bCaseSensitiveKeys);
}

// Static so that it fits the parser's function pointer type; the object arrives through user.
void NINIFile::AddEntry(const char* section, const char* name, const char* value, void* user)
{
	NINIFile* ini = static_cast<NINIFile*>(user);
	ini->Sections[ini->HashSection(section)].insert(NString(value), ini->HashKey(name));
}

void NINIFile::BuildINIFile(const char* text, int length, bool caseSensitiveSections, bool caseSensitiveKeys)
{
	Sections.clear();
	bCaseSensitiveSections = caseSensitiveSections;
	bCaseSensitiveKeys = caseSensitiveKeys;
	if (text == nullptr || length <= 0)
		return;
	NINIFileParser parser;
	parser.ParseINIFileText(text, length, &NINIFile::AddEntry, this);
}

void NINIFile::LoadINIFile(const char* path, bool fromDisk, bool caseSensitiveSections, bool caseSensitiveKeys)
{
	// Cleared here as well as in BuildINIFile, which is not reached when nothing was read; old
	// pairs would otherwise remain.
	Sections.clear();
	bCaseSensitiveSections = caseSensitiveSections;
	bCaseSensitiveKeys = caseSensitiveKeys;
	if (path == nullptr)
		return;
	char* text = nullptr;
	int length = 0;
	if (fromDisk)
		length = ReadFileToBuffer(path, text, false);
	else
	{
		NStreamMgr* streams = NStreamMgr::GetInstance();
		if (streams->FileExistsS(path, 3))
			streams->ReadContentsAllocChar(path, text, length, 3, false);
	}
	if (text != nullptr && length > 0)
		BuildINIFile(text, length, caseSensitiveSections, caseSensitiveKeys);
	// The buffer belongs to this function and is needed only while parsing; it is still null when
	// no source supplied one.
	delete[] text;
}

bool NINIFile::HasEntry(const NHashedString& section, const NHashedString& name) const
{
	// The call operator looks up without inserting and yields null for an absent section, so a
	// query leaves the map unchanged.
	const NUtilMap<NString, NHashedString>* pairs = Sections(section);
	return pairs != nullptr && pairs->exists(name);
}

bool NINIFile::GetEntry(const NHashedString& section, const NHashedString& name, NString& value) const
{
	const NUtilMap<NString, NHashedString>* pairs = Sections(section);
	if (pairs == nullptr)
		return false;
	const NString* found = (*pairs)(name);
	if (found == nullptr)
		return false;
	value = *found;
	return true;
}

void NINIFile::CreateEntry(const NHashedString& section, const NHashedString& name, const NString& value)
{
	Sections[section].insert(value, name);
}

bool NINIFile::SaveINIFile(const char* path) const
{
	if (path == nullptr)
		return false;
	// Binary mode keeps "\r\n" as written; text mode on Windows would add another '\r'.
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return false;
	bool bOk = true;
	auto writePairs = [&](const NUtilMap<NString, NHashedString>& pairs)
	{
		for (NUtilMapIter<NString, NHashedString> pair(pairs); pair.IsValid(); pair.next())
		{
			const char* pairName = pair.GetKey().getString();
			const char* value = pair.GetValue().getString();
			// A failed write only clears the flag, so the loops run on and the file is still
			// closed. The ':' is one of the separators the parser accepts, and the null checks
			// matter because %s needs a real string.
			if (fprintf(file, "%s: %s\r\n", pairName != nullptr ? pairName : "", value != nullptr ? value : "") < 0)
				bOk = false;
		}
	};

	// The unsectioned pairs go first: written after some section's line, a reader would file them under
	// that section.
	bool bFirst = true;
	if (const NUtilMap<NString, NHashedString>* unsectioned = Sections(gNullStr))
	{
		writePairs(*unsectioned);
		bFirst = false;
	}
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section(Sections); section.IsValid();
	     section.next())
	{
		// Already written above, before the first section line.
		if (section.GetKey() == gNullStr)
			continue;
		const char* sectionName = section.GetKey().getString();
		if (fprintf(file, "%s[%s]\r\n", bFirst ? "" : "\r\n", sectionName != nullptr ? sectionName : "") < 0)
			bOk = false;
		bFirst = false;
		writePairs(section.GetValue());
	}
	// Buffered bytes may reach the disk only at closing, so a full disk can show up first here.
	if (fclose(file) != 0)
		bOk = false;
	return bOk;
}
