#pragma once

#include "core/NString.h"
#include "core/NUtilMap.h"

// A small reader for the XML replies of the online request service: the reply becomes a tree read by
// name. Each element keeps at most one child per name (the last sibling of a name wins) and one text
// (its last text run). No entity or escape is decoded. White space is the bytes 0x09 to 0x0D and 0x20.
//
// Top-level parsing stops at the first byte that is not '<', so a reply must begin with '<' and hold no
// white space between its top-level tags. Declarations, comments and processing instructions are
// skipped; a closing tag closes the open element whatever its name. Reading stops at an element nested
// deeper than MaxDepth levels: what was read before it is kept, the rest of the text is not read.
class NSXMLElement
{
public:
	// Deepest element nesting read; the parser recurses once per level.
	static constexpr int MaxDepth = 256;

	NSXMLElement() = default;
	// Copies the whole subtree.
	NSXMLElement(const NSXMLElement& other) = default;
	NSXMLElement& operator=(const NSXMLElement& other) = default;
	// Frees Content, then Attributes, then Children (the whole subtree).
	~NSXMLElement() = default;

	// Parses the zero-terminated text at the top level into Children; the text is only read. A null
	// text parses nothing.
	void Parse(const char* text);

	// Parses a run of tags (topLevel) or this element's content up to its closing tag or the end.
	void ParseSource(const char*& cursor, bool topLevel);
	// Parses one tag whose '<' is at the cursor; true when it was a closing tag.
	bool ParseTag(const char*& cursor);
	// Parses one element whose '<' has been passed, with its attributes and content, into Children.
	void ParseElement(const char*& cursor);
	// Parses one attribute into Attributes; true when a non-empty name with a non-empty value was
	// stored. Anything else ends the tag's attribute list.
	bool TryParseAttribute(const char*& cursor);

	// Reading steps; each returns what it read and leaves the cursor after it.
	// Bytes up to white space, '>', '/' or the end.
	static NString ParseElementName(const char*& cursor);
	// Bytes up to white space, '=', '>', '/' or the end.
	static NString ParseAttributeName(const char*& cursor);
	// After white space: a double- or single-quoted run (the cursor ends past the closing quote; without
	// one the value runs to the end), else the bytes up to white space, '>', '/' or the end.
	static NString ParseAttributeValue(const char*& cursor);
	// After white space: the bytes up to the next '<' or the end.
	static NString ParseContent(const char*& cursor);
	static void AdvancePastWhitespace(const char*& cursor);
	// Moves the cursor to the next c, or to the end of the text.
	static void AdvanceTo(const char*& cursor, char c);
	static bool IsWhitespace(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

	// Child elements by name (byte-wise order, letter case included).
	NUtilMap<NSXMLElement, NString> Children;
	// Attribute values by name.
	NUtilMap<NString, NString> Attributes;
	// The element's text.
	NString Content;
};
