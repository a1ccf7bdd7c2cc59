#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"

// Called once per pair in file order. The section is null before the first section line. The three texts
// live in the parser's storage and are valid only during the call.
typedef void (*NINIFileParserCallback)(const char* section, const char* name, const char* value, void* user);

// Walks INI text: lines of "[section]" and "name = value" (or "name: value"); ';' as the first character
// that is not blank starts a comment. A UTF-8 byte-order mark is skipped; CR LF, LF and CR end lines; a
// zero byte ends the text. Scratch buffers serve ordinary lines; longer items get storage of their own,
// so no item has a length limit. One parser belongs to one thread at a time.
class NINIFileParser
{
public:
	static constexpr int LineBufferBytes = 320;
	static constexpr int SectionBufferBytes = 64;
	static constexpr int NameBufferBytes = 64;
	static constexpr int ValueBufferBytes = 256;

	NINIFileParser();
	~NINIFileParser();
	NINIFileParser(const NINIFileParser&) = delete;
	NINIFileParser& operator=(const NINIFileParser&) = delete;

	// Parses length bytes (or up to a zero byte) and calls callback once per pair.
	void ParseINIFileText(const char* text, int length, NINIFileParserCallback callback, void* user);
	// The same grammar into section text -> name text -> value (byte-wise, case-sensitive order); pairs
	// before the first section line go under the empty section text. A later pair replaces an earlier one.
	void ParseINIFileTextToMap(const char* text, int length, NUtilMap<NUtilMap<NString, NString>, NString>& map);
	// The callback of ParseINIFileTextToMap; user is the map.
	static void MapParserCallback(const char* section, const char* name, const char* value, void* user);

	// Grammar steps. Positions are byte offsets into the text being parsed.
	// Copies the line at position (up to '\n', '\r', a zero byte or length) into the line storage and
	// moves position to its end; returns the line's length.
	int GetNextLine(const char* text, int length, int& position);
	// Steps position over a run of '\r' and '\n' bytes, never beyond length.
	static void AdvanceToNextLine(const char* text, int length, int& position);
	// Whether the first character of the line that is not a space or tab is ';' (IsComment) or '[' (IsSection).
	static bool IsComment(const char* line);
	static bool IsSection(const char* line);
	// Stores the text after the first '[' up to the first ']' (or the line's end) as the current section.
	void GetSection(const char* line);
	static bool HasNameValueSeparator(const char* line);
	// Start and length of the name (before the first '=' or ':') and of the value (after it); all 0 when
	// the line holds no separator.
	static void FindNameValuePair(const char* line, int& nameStart, int& nameLength, int& valueStart, int& valueLength);
	// Narrows start and length to exclude space, '\t', '\n', '\v', '\f' and '\r' at both ends.
	static void TrimWhitespace(const char* text, int& start, int& length);
	// Stores the trimmed name and value of the line; false when it holds no separator.
	bool GetNameValuePair(const char* line);
	// Whether pointer lies inside the size bytes from buffer.
	static bool IsWithin(const char* pointer, const char* buffer, int size);

private:
	// Copies length bytes into the scratch buffer when they fit, else into owned storage (released on the
	// next store); returns the copy, followed by zero bytes enough for a measure that steps over a cut image
	// code.
	static char* Store(char* scratch, int scratchBytes, char*& owned, const char* text, int length);

	char* LineBuffer;
	char* SectionBuffer;
	char* NameBuffer;
	char* ValueBuffer;
	char* LongLine = nullptr;
	char* LongSection = nullptr;
	char* LongName = nullptr;
	char* LongValue = nullptr;
	char* Line = nullptr;    // the current line: LineBuffer or LongLine
	char* Section = nullptr; // the current section, or null before the first section line
	char* Name = nullptr;
	char* Value = nullptr;
};

// A whole INI file as sections of pairs keyed by hashed names. Pairs before the first section line live
// in the null section (the id of gNullStr). With the case flags clear, names that differ only in ASCII
// case are one name.
class NINIFile
{
public:
	NINIFile() = default;
	~NINIFile() { Clear(); }

	// Replaces the content with the file's pairs: from disk when fromDisk is set, else through the stream
	// sources (packs and folders). A missing or empty file leaves the INI empty.
	void LoadINIFile(const char* path, bool fromDisk, bool caseSensitiveSections, bool caseSensitiveKeys);
	// The same from text in memory.
	void BuildINIFile(const char* text, int length, bool caseSensitiveSections, bool caseSensitiveKeys);
	// The parser callback of both loads; user is the NINIFile. A later pair replaces an earlier one.
	static void AddEntry(const char* section, const char* name, const char* value, void* user);

	bool HasEntry(const NHashedString& section, const NHashedString& name) const;
	// Copies the value into value and returns true; false and value untouched when absent.
	bool GetEntry(const NHashedString& section, const NHashedString& name, NString& value) const;
	// Creates the section and pair as needed and sets the value.
	void CreateEntry(const NHashedString& section, const NHashedString& name, const NString& value);
	void Clear() { Sections.clear(); }
	// Writes the null section's pairs first, without a section line, then every other section in hashed-id
	// order: a "[name]" line (after a blank line unless it is the first thing written) and its
	// "name: value" pairs in hashed-id order; CR LF line ends. Returns false when the file cannot be written.
	[[nodiscard]] bool SaveINIFile(const char* path) const;

	// The hashed forms of a section or pair name under the current case flags.
	NHashedString HashSection(const char* text) const;
	NHashedString HashKey(const char* text) const;

	NUtilMap<NUtilMap<NString, NHashedString>, NHashedString> Sections;
	bool bCaseSensitiveSections = false;
	bool bCaseSensitiveKeys = false;
};
