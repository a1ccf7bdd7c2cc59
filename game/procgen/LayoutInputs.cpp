/*
 * Reads two text inputs of a level layout: a plan with one keyword per line, written straight into
 * ProcGenDetails, and an XML door list, turned into a definition tree and then checked.
 * ReadLayoutPlan cuts each line into Words that point into the text and passes the size words to
 * ReadHalves, which calls ReadHalf for each number. ReadDoorList builds the tree first and uses
 * EntryLines to find the line of an entry for its messages. Both readers stop at the first fault
 * and report it through Fail.
 */
#include "procgen/LayoutInputs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/NDefFile.h"
#include "data/NDefFileNode.h"

namespace
{

// One white-space separated word of a line, as bytes of the text.
struct Word
{
	// Points into the caller's text and has no terminating zero, so it must be used together with
	// length and only while that text lives.
	const char* text = nullptr;
	int32_t length = 0;

	// Matches the whole word, case included: "bosses" is not "boss", because the lengths are
	// compared before the bytes.
	bool Is(const char* literal) const
	{
		return static_cast<size_t>(length) == std::strlen(literal) && std::memcmp(text, literal, length) == 0;
	}
};

// '\r' counts as blank so that lines ending in "\r\n" read like those ending in "\n"; '\n' itself
// is missing because ReadLayoutPlan has already split the text there.
bool IsBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\r';
}

// "source:line: field "name": " followed by the reason.
void Fail(NString& error, const char* source, int32_t line, const char* field, const char* reason)
{
	char buffer[512];
	std::snprintf(buffer, sizeof(buffer), "%s:%d: field \"%s\": %s", source, line, field, reason);
	error = buffer;
}

// The word shown in a message: at most 40 bytes, with anything outside printable ASCII as '?'.
void Quote(const Word& word, char (&out)[48])
{
	// 40 bytes and the terminator fit the 48 of out, whatever the length of the word.
	int32_t n = word.length < 40 ? word.length : 40;
	for (int32_t i = 0; i < n; ++i)
	{
		const unsigned char c = static_cast<unsigned char>(word.text[i]);
		out[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
	}
	out[n] = '\0';
}

// A half size: a decimal integer from PlanHalfSizeMin to PlanHalfSizeMax.
bool ReadHalf(const Word* words, int32_t count, int32_t index, const char* source, int32_t line, const char* field,
              int32_t& out, NString& error)
{
	if (index >= count)
	{
		Fail(error, source, line, field, "missing");
		return false;
	}
	const Word& word = words[index];
	char digits[48];
	Quote(word, digits);
	// With at most six characters the value cannot overflow a long, and Quote has copied the word
	// whole.
	bool ok = word.length > 0 && word.length <= 6;
	// A minus sign is accepted only in front and with something after it. "-5" is therefore well
	// formed and fails on the range below, "-0" reads as 0, while "+5", "5.0" and "-" fail here.
	for (int32_t i = 0; ok && i < word.length; ++i)
		ok = (word.text[i] >= '0' && word.text[i] <= '9') || (i == 0 && word.text[i] == '-' && word.length > 1);
	long value = ok ? std::strtol(digits, nullptr, 10) : 0;
	if (!ok || value < PlanHalfSizeMin || value > PlanHalfSizeMax)
	{
		char reason[128];
		std::snprintf(reason, sizeof(reason), "expected an integer from %d to %d, got \"%s\"", PlanHalfSizeMin,
		              PlanHalfSizeMax, digits);
		Fail(error, source, line, field, reason);
		return false;
	}
	out = static_cast<int32_t>(value);
	return true;
}

// Reads the two half sizes of words 1 and 2 (after the first index words) and refuses more words.
bool ReadHalves(const Word* words, int32_t count, int32_t first, const char* source, int32_t line, int32_t& width,
                int32_t& height, NString& error)
{
	// For "boss 3 2" first is 1, for "narrator last 3 2" it is 2. The width is stored before the
	// height is checked, so a bad height leaves the new width behind.
	if (!ReadHalf(words, count, first, source, line, "half width", width, error) ||
	    !ReadHalf(words, count, first + 1, source, line, "half height", height, error))
		return false;
	if (count > first + 2)
	{
		char extra[48];
		Quote(words[first + 2], extra);
		char reason[96];
		std::snprintf(reason, sizeof(reason), "unexpected \"%s\" after the half height", extra);
		Fail(error, source, line, "half height", reason);
		return false;
	}
	return true;
}

// The line (from 1) of every element nested exactly two levels deep (a child of a top-level element),
// in document order, as the XML reader meets them: comments, declarations and closing tags are skipped.
void EntryLines(const char* text, int32_t length, NUtilVector<int32_t>& lines)
{
	int32_t line = 1;
	// The number of elements open around the current position. In <Doors><Door/></Doors>, Doors is
	// met at depth 0 and Door at depth 1, so only the line of Door is recorded.
	int32_t depth = 0;
	for (int32_t i = 0; i < length; ++i)
	{
		if (text[i] == '\n')
		{
			++line;
			continue;
		}
		if (text[i] != '<')
			continue;
		// A tag may run over several lines; its entry gets the line of the '<', not that of the
		// '>'.
		const int32_t start = line;
		const bool closing = i + 1 < length && text[i + 1] == '/';
		const bool skipped = i + 1 < length && (text[i + 1] == '!' || text[i + 1] == '?');
		// The end of the tag: a comment ends at "-->", anything else at the next '>'.
		const bool comment = i + 3 < length && std::memcmp(text + i, "<!--", 4) == 0;
		int32_t j = i + 1;
		for (; j < length; ++j)
		{
			if (text[j] == '\n')
				++line;
			if (comment ? (j + 2 < length && std::memcmp(text + j, "-->", 3) == 0) : text[j] == '>')
				break;
		}
		// Moves from the first '-' of "-->" to its '>', so that the scan resumes just after the
		// comment.
		if (comment)
			j += 2;
		const bool selfClosing = !comment && j < length && j > i + 1 && text[j - 1] == '/';
		// A closing tag with nothing open leaves the depth at 0.
		if (closing)
			depth = depth > 0 ? depth - 1 : 0;
		else if (!skipped)
		{
			if (depth == 1)
				lines.push(start);
			if (!selfClosing)
				++depth;
		}
		i = j;
	}
}

} // namespace

bool ReadLayoutPlan(const char* text, int32_t length, const char* source, ProcGenDetails& plan, NString& error)
{
	int32_t lineNumber = 0;
	int32_t at = 0;
	while (at < length)
	{
		++lineNumber;
		int32_t end = at;
		while (end < length && text[end] != '\n')
			++end;
		// The words of the line before any '#'.
		Word words[8];
		int32_t count = 0;
		int32_t i = at;
		while (i < end && text[i] != '#')
		{
			if (IsBlank(text[i]))
			{
				++i;
				continue;
			}
			const int32_t start = i;
			while (i < end && !IsBlank(text[i]) && text[i] != '#')
				++i;
			// Words past the eighth are counted but not stored. The longest valid line has four,
			// so after count is cut back to 8 below, ReadHalves still refuses such a line.
			if (count < 8)
				words[count] = Word{text + start, i - start};
			++count;
		}
		at = end + 1;
		if (count == 0)
			continue;
		if (count > 8)
			count = 8;

		const Word& keyword = words[0];
		if (keyword.Is("narrator"))
		{
			if (count < 2)
			{
				Fail(error, source, lineNumber, "which", "missing (expected first, middle or last)");
				return false;
			}
			int32_t which = -1;
			if (words[1].Is("first"))
				which = 0;
			else if (words[1].Is("middle"))
				which = 1;
			else if (words[1].Is("last"))
				which = 2;
			if (which < 0)
			{
				char got[48];
				Quote(words[1], got);
				char reason[128];
				std::snprintf(reason, sizeof(reason), "expected first, middle or last, got \"%s\"", got);
				Fail(error, source, lineNumber, "which", reason);
				return false;
			}
			// Width and height lie in pairs: first at 0 and 1, middle at 2 and 3, last at 4 and 5.
			// The flag is set only once both have been read.
			if (!ReadHalves(words, count, 2, source, lineNumber, plan.narratorHalfSize[2 * which],
			                plan.narratorHalfSize[2 * which + 1], error))
				return false;
			bool* flags[3] = {&plan.hasFirstNarrator, &plan.hasMiddleNarrator, &plan.hasLastNarrator};
			*flags[which] = true;
		}
		else if (keyword.Is("miniboss"))
		{
			if (!ReadHalves(words, count, 1, source, lineNumber, plan.minibossHalfWidth, plan.minibossHalfHeight,
			                error))
				return false;
		}
		else if (keyword.Is("boss"))
		{
			if (!ReadHalves(words, count, 1, source, lineNumber, plan.bossHalfWidth, plan.bossHalfHeight, error))
				return false;
		}
		else
		{
			char got[48];
			Quote(keyword, got);
			char reason[128];
			std::snprintf(reason, sizeof(reason), "expected narrator, miniboss or boss, got \"%s\"", got);
			Fail(error, source, lineNumber, "keyword", reason);
			return false;
		}
	}
	return true;
}

bool ReadDoorList(const char* text, int32_t length, const char* source, NDefFileNode& root, NString& error)
{
	static const NHashedString doorsName("Doors");
	static const char* const keys[3] = {"SideA", "SideB", "RoomType"};
	root = NDefFileNode();
	if (length <= 0)
		return true;
	NDefFile::BuildFromXMLText(root, text, length);

	// Only the first "Doors" element is read; the lines of its entries are found in the text.
	NUtilVector<int32_t> lines;
	EntryLines(text, length, lines);
	// EntryLines lists the children of all top-level elements in one row, so those ahead of
	// "Doors" must be skipped. With 2 and 3 children in the elements before it, door entry 1 has
	// its line at index 5 + 1 = 6.
	int32_t firstEntryLine = 0;
	for (uint32_t c = 0; c < root.Children.Count; ++c)
	{
		if (root.Children.Data[c].Name == doorsName)
			break;
		firstEntryLine += static_cast<int32_t>(root.Children.Data[c].Children.Count);
	}
	const NDefFileNode& doors = root.GetChildByName(doorsName);
	for (uint32_t e = 0; e < doors.Children.Count; ++e)
	{
		const NDefFileNode& entry = doors.Children.Data[e];
		for (const char* key : keys)
		{
			// A key with an empty value is refused like one that is absent.
			if (!entry.GetKeyValue(NHashedString(key)).IsEmpty())
				continue;
			const uint32_t index = static_cast<uint32_t>(firstEntryLine) + e;
			const int32_t line = index < lines.Count ? lines.Data[index] : 0;
			char reason[64];
			std::snprintf(reason, sizeof(reason), "missing in door entry %u", e);
			Fail(error, source, line, key, reason);
			return false;
		}
	}
	return true;
}
