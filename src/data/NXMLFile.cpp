/*
 * Reads XML text into trees of NXMLTree nodes and writes such trees back as indented text. Loading
 * brings the whole file into one buffer; ParseTreesFromText then hands each '<' to ParseElement,
 * which calls ParseTreesFromText again for the element's content. One cursor, passed by reference,
 * runs through the parsing steps, and each step leaves it where the next one starts. The scans
 * have no length check of their own and stop at the text's zero byte. ParseDepth, counted per
 * thread, bounds the recursion.
 */
#include "data/NXMLFile.h"

#include <cstdlib>
#include <cstring>

#include "core/NLog.h"
#include "data/NFileIO.h"
#include "data/NStreamMgr.h"

namespace
{

bool IsSpace(char c)
{
	// A plain range test instead of isspace: it ignores the locale and accepts negative char
	// values, which isspace does not.
	return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// Moves the cursor to the next occurrence of c, or to the zero byte.
void SkipTo(char*& cursor, char c)
{
	while (*cursor != 0 && *cursor != c)
		++cursor;
}

// Moves the cursor past the next '>', or to the zero byte.
void SkipPastClose(char*& cursor)
{
	SkipTo(cursor, '>');
	if (*cursor == '>')
		++cursor;
}

const NXMLAttribute* FindAttribute(const NUtilVector<NXMLAttribute*>& attributes, const char* name)
{
	if (name == nullptr)
		return nullptr;
	for (uint32_t i = 0; i < attributes.Count; ++i)
	{
		if (attributes.Data[i]->Name == name)
			return attributes.Data[i];
	}
	return nullptr;
}

// An NString may hold a null pointer, which strtol, strtod and fputs must not be given; such a
// text reads as "".
const char* TextOf(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// Levels of element content being parsed on this thread. A damaged file of a few hundred kilobytes could
// otherwise nest deep enough to exhaust the stack, and each level copies the content it parses.
thread_local int ParseDepth = 0;

} // namespace

// Deleting a child runs this destructor again, so the recursion goes as deep as the tree.
NXMLTree::~NXMLTree()
{
	for (uint32_t i = 0; i < Attributes.Count; ++i)
		delete Attributes.Data[i];
	Attributes.free();
	for (uint32_t i = 0; i < Children.Count; ++i)
		delete Children.Data[i];
	Children.free();
}

bool NXMLTree::GetAttribute(const char* name, NString& out) const
{
	const NXMLAttribute* attribute = FindAttribute(Attributes, name);
	if (attribute == nullptr)
		return false;
	out = attribute->Value;
	return true;
}

bool NXMLTree::GetAttribute(const char* name, NHashedString& out) const
{
	const NXMLAttribute* attribute = FindAttribute(Attributes, name);
	if (attribute == nullptr)
		return false;
	out = NHashedString(TextOf(attribute->Value), false);
	return true;
}

bool NXMLTree::GetAttribute(const char* name, int& out) const
{
	const NXMLAttribute* attribute = FindAttribute(Attributes, name);
	if (attribute == nullptr)
		return false;
	// True means that the attribute exists, not that it held a number: "12px" stores 12 and "abc"
	// stores 0.
	out = static_cast<int>(strtol(TextOf(attribute->Value), nullptr, 10));
	return true;
}

bool NXMLTree::GetAttribute(const char* name, float& out) const
{
	const NXMLAttribute* attribute = FindAttribute(Attributes, name);
	if (attribute == nullptr)
		return false;
	// strtod takes its decimal point from the C locale, so "1.5" reads as 1 under a locale that
	// uses a comma.
	out = static_cast<float>(strtod(TextOf(attribute->Value), nullptr));
	return true;
}

bool NXMLTree::GetAttribute(const char* name, bool& out) const
{
	const NXMLAttribute* attribute = FindAttribute(Attributes, name);
	if (attribute == nullptr)
		return false;
	out = StringToBool(TextOf(attribute->Value));
	return true;
}

namespace
{

// With items a, b, a and *position 0, a search for "a" returns item 0 and sets 1, the next returns
// item 2 and sets 3, and the third returns null and leaves 3. A negative position starts at 0.
template <typename T> T* FindByName(const NUtilVector<T*>& items, const NString& name, int* position)
{
	const uint32_t start = (position != nullptr && *position > 0) ? static_cast<uint32_t>(*position) : 0;
	for (uint32_t i = start; i < items.Count; ++i)
	{
		if (items.Data[i]->Name == name)
		{
			if (position != nullptr)
				*position = static_cast<int>(i + 1);
			return items.Data[i];
		}
	}
	if (position != nullptr)
		*position = static_cast<int>(items.Count);
	return nullptr;
}

} // namespace

NXMLTree* NXMLTree::FindTreeByElementName(const NString& name, int* position) const
{
	return FindByName(Children, name, position);
}

NXMLAttribute* NXMLTree::FindAttributeByName(const NString& name, int* position) const
{
	return FindByName(Attributes, name, position);
}

NXMLTree* NXMLFile::FindTreeByElementName(const NString& name, int* position) const
{
	return FindByName(Trees, name, position);
}

// Pointers obtained earlier from Trees or FindTreeByElementName dangle after this call, and
// LoadXMLFile makes it first, even for a null path.
void NXMLFile::Clear()
{
	for (uint32_t i = 0; i < Trees.Count; ++i)
		delete Trees.Data[i];
	Trees.free();
}

void NXMLFile::LoadXMLFile(const char* path, bool plainFile)
{
	NLog("LoadXMLFile");
	Clear();
	if (path == nullptr)
		return;

	char* text = nullptr;
	int length = 0;
	if (plainFile)
	{
		length = ReadFileToBuffer(path, text, false);
	}
	else
	{
		NStreamMgr* streams = NStreamMgr::GetInstance();
		if (streams->FileExistsS(path, 3))
			streams->ReadContentsAllocChar(path, text, length, 3, true);
	}
	if (text != nullptr && length > 0)
		ParseTreesFromText(Trees, text, length, nullptr);
	// The parser copies what it keeps into NStrings, so the buffer can go here; it is still null
	// when nothing was read, and delete[] accepts that.
	delete[] text;
}

void NXMLFile::AdvancePastWhitespace(char*& cursor)
{
	while (*cursor != 0 && IsSpace(*cursor))
		++cursor;
}

NString NXMLFile::ParseElementName(char*& cursor)
{
	const char* start = cursor;
	while (*cursor != 0 && !IsSpace(*cursor) && *cursor != '>' && *cursor != '/')
		++cursor;
	return NString(start, static_cast<int>(cursor - start));
}

NString NXMLFile::ParseAttributeName(char*& cursor)
{
	const char* start = cursor;
	while (*cursor != 0 && !IsSpace(*cursor) && *cursor != '=' && *cursor != '>' && *cursor != '/')
		++cursor;
	return NString(start, static_cast<int>(cursor - start));
}

// Inside quotes only the same quote character ends the value, so white space, '/', '>' and the
// other quote belong to it. Without a closing quote the value runs to the zero byte. A bare value
// stops before '/' or '>', so x=1/> gives "1" and leaves the '/' for ParseElement to see.
NString NXMLFile::ParseAttributeValue(char*& cursor)
{
	AdvancePastWhitespace(cursor);
	if (*cursor == '"' || *cursor == '\'')
	{
		const char quote = *cursor++;
		const char* start = cursor;
		SkipTo(cursor, quote);
		NString value(start, static_cast<int>(cursor - start));
		if (*cursor == quote)
			++cursor;
		return value;
	}
	const char* start = cursor;
	while (*cursor != 0 && !IsSpace(*cursor) && *cursor != '>' && *cursor != '/')
		++cursor;
	return NString(start, static_cast<int>(cursor - start));
}

// White space may stand around the '='. A name without '=' gives an attribute with an empty value.
// At '>', '/' or the zero byte the name is empty, and the null returned then ends ParseElement's
// loop.
NXMLAttribute* NXMLFile::ParseAttribute(char*& cursor)
{
	AdvancePastWhitespace(cursor);
	NString name = ParseAttributeName(cursor);
	NString value;
	AdvancePastWhitespace(cursor);
	if (*cursor == '=')
	{
		++cursor;
		value = ParseAttributeValue(cursor);
	}
	if (name.IsEmpty())
		return nullptr;
	NXMLAttribute* attribute = new NXMLAttribute();
	attribute->Name = name;
	attribute->Value = value;
	return attribute;
}

// Counts open elements of whatever name, starting at 1 for tree itself. For the content
// <b>x</b><c/></a> of an element a, <b> raises the depth to 2, </b> lowers it to 1, <c/> leaves
// it, and </a> brings it to 0 with the right name, so the position of its '<' is returned.
char* NXMLFile::FindClosingTag(char*& cursor, const NXMLTree* tree)
{
	if (tree == nullptr || tree->Name.IsEmpty())
		return nullptr;
	int depth = 1;
	for (;;)
	{
		SkipTo(cursor, '<');
		if (*cursor == 0)
			return nullptr;
		char* tagStart = cursor;
		++cursor;
		AdvancePastWhitespace(cursor);
		if (*cursor == '/')
		{
			++cursor;
			--depth;
			NString name = ParseElementName(cursor);
			if (!name.IsEmpty() && name == tree->Name && depth == 0)
			{
				SkipPastClose(cursor);
				return tagStart;
			}
			continue;
		}
		// An opening tag raises the depth unless it closes itself; '-' covers the end of a comment.
		SkipTo(cursor, '>');
		if (*cursor == '>' && cursor[-1] != '/' && cursor[-1] != '-')
			++depth;
	}
}

// Expects the cursor just past a '<'. The element joins trees before its attributes are read, so
// the list owns it from then on, and it stays there even when the text breaks off inside the tag.
void NXMLFile::ParseElement(char*& cursor, NUtilVector<NXMLTree*>& trees, bool bEmptyValueEnds)
{
	AdvancePastWhitespace(cursor);
	if (*cursor == '!' || *cursor == '?')
	{
		SkipPastClose(cursor);
		return;
	}
	NString name = ParseElementName(cursor);
	AdvancePastWhitespace(cursor);
	if (name.IsEmpty())
		return;

	NXMLTree* tree = new NXMLTree();
	tree->Name = name;
	trees.push(tree);

	bool bAttributesEnded = false;
	while (NXMLAttribute* attribute = ParseAttribute(cursor))
	{
		// For <a x="" y="1"> with the flag set, x is dropped and y is never parsed; the cursor
		// stays in front of y and the code below skips to the '>'.
		if (bEmptyValueEnds && attribute->Value.IsEmpty())
		{
			delete attribute;
			bAttributesEnded = true;
			break;
		}
		tree->Attributes.push(attribute);
	}

	AdvancePastWhitespace(cursor);
	bool bHasContent = true;
	const char b = *cursor;
	if (b == '>')
		++cursor;
	else if (b == 0)
		bHasContent = false;
	else
	{
		SkipTo(cursor, '>');
		// The attributes left unread end at the tag's '>', self-closing when a '/' stands before it.
		if (b == '/' || (bAttributesEnded && *cursor == '>' && cursor[-1] == '/'))
			bHasContent = false;
		if (*cursor == '>')
			++cursor;
	}
	if (!bHasContent)
		return;

	char* contentStart = cursor;
	char* closing = FindClosingTag(cursor, tree);
	// The cursor is already past the closing tag, so content skipped here, because it is empty or
	// nested too deep, does not disturb the siblings that follow. Without a closing tag the cursor
	// is at the zero byte, and the element stays without content.
	if (closing != nullptr && closing > contentStart && ParseDepth < MaxDepth)
	{
		++ParseDepth;
		const int contentLength = static_cast<int>(closing - contentStart);
		// The copy gives the content a zero byte of its own, where the nested scans stop; in the
		// shared text they would run on into the closing tag and the siblings.
		char* content = new char[contentLength + 1];
		memcpy(content, contentStart, static_cast<size_t>(contentLength));
		content[contentLength] = 0;
		ParseTreesFromText(tree->Children, content, contentLength, tree, bEmptyValueEnds);
		delete[] content;
		--ParseDepth;
	}
}

void NXMLFile::ParseTreesFromText(NUtilVector<NXMLTree*>& trees, char* text, int length, NXMLTree* parent,
                                  bool bEmptyValueEnds)
{
	if (text == nullptr || length <= 0 || text[0] == 0)
		return;
	char* cursor = text;
	char* const end = text + length;
	// Each pass moves on: it consumes a '<', or skips white space or a text run up to the next '<'
	// or the zero byte.
	while (cursor < end && *cursor != 0)
	{
		if (*cursor == '<')
		{
			++cursor;
			ParseElement(cursor, trees, bEmptyValueEnds);
			continue;
		}
		AdvancePastWhitespace(cursor);
		if (*cursor == 0 || *cursor == '<')
			continue;
		char* start = cursor;
		SkipTo(cursor, '<');
		char* stop = cursor;
		// Only trailing white space goes, and start is on a non-space byte, so the run keeps at
		// least one character; inner spacing stays as written.
		while (stop > start && IsSpace(stop[-1]))
			--stop;
		if (parent != nullptr)
			parent->Texts.push(NString(start, static_cast<int>(stop - start)));
	}
}

bool NXMLFile::WriteTreesToFile(const NUtilVector<NXMLTree*>& trees, FILE* file, int depth)
{
	if (file == nullptr)
		return false;
	bool bOk = true;
	// fputs stands before && so that it still runs after an earlier failure, while bOk, once
	// false, stays false. The recursive call below keeps the same order.
	auto put = [&](const char* text) { bOk = fputs(text, file) >= 0 && bOk; };
	auto tabs = [&](int count)
	{
		for (int i = 0; i < count; ++i)
			put("\t");
	};
	for (uint32_t t = 0; t < trees.Count; ++t)
	{
		const NXMLTree* tree = trees.Data[t];
		tabs(depth);
		put("<");
		put(TextOf(tree->Name));
		for (uint32_t a = 0; a < tree->Attributes.Count; ++a)
		{
			const NXMLAttribute* attribute = tree->Attributes.Data[a];
			if (attribute->Name.IsEmpty() || attribute->Value.IsEmpty())
				continue;
			put(" ");
			put(TextOf(attribute->Name));
			put("=\"");
			put(TextOf(attribute->Value));
			put("\"");
		}
		if (tree->Children.Count > 0 || tree->Texts.Count > 0)
		{
			put(">\r\n");
			bOk = WriteTreesToFile(tree->Children, file, depth + 1) && bOk;
			for (uint32_t i = 0; i < tree->Texts.Count; ++i)
			{
				if (tree->Texts.Data[i].IsEmpty())
					continue;
				// At a negative depth the text gets no line end either, so the closing tag follows
				// it directly.
				if (depth >= 0)
				{
					tabs(depth + 1);
					put(TextOf(tree->Texts.Data[i]));
					put("\r\n");
				}
				else
					put(TextOf(tree->Texts.Data[i]));
			}
			tabs(depth);
			put("</");
			put(TextOf(tree->Name));
		}
		else
			put(" /");
		put(">\r\n");
		// A blank line separates the trees written at depth 0, with none after the last.
		if (depth == 0 && t + 1 < trees.Count)
			put("\r\n");
	}
	return bOk;
}
