#pragma once

#include <cstdio>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

// One attribute of an element; the value may be empty.
class NXMLAttribute
{
public:
	NString Name;
	NString Value;
};

// One element: its name as written, its attributes in document order (a name may repeat), its child
// elements and its text runs (each trimmed of white space, never empty). Owns all of them.
class NXMLTree
{
public:
	NXMLTree() = default;
	// Deletes the attributes, then the children.
	~NXMLTree();
	NXMLTree(const NXMLTree&) = delete;
	NXMLTree& operator=(const NXMLTree&) = delete;

	// The first attribute of the name (compared byte for byte): stores its converted value and returns
	// true; false with out unchanged when there is none. int by decimal strtol, float by strtod, bool by
	// StringToBool, the hashed form interned case-insensitively.
	bool GetAttribute(const char* name, NString& out) const;
	bool GetAttribute(const char* name, NHashedString& out) const;
	bool GetAttribute(const char* name, int& out) const;
	bool GetAttribute(const char* name, float& out) const;
	bool GetAttribute(const char* name, bool& out) const;

	// The first child named name at or after *position (0 when position is null); null when none. With a
	// position, it is then set past the child found (or to the count), so repeated calls walk every match.
	NXMLTree* FindTreeByElementName(const NString& name, int* position) const;
	// The same over the attributes.
	NXMLAttribute* FindAttributeByName(const NString& name, int* position) const;

	NString Name;
	NUtilVector<NXMLAttribute*> Attributes;
	NUtilVector<NXMLTree*> Children;
	NUtilVector<NString> Texts;
};

// An XML file read into element trees. The reader knows elements, attributes (quoted with " or ', or
// bare), text runs and self-closing elements; declarations, comments and processing instructions are
// skipped; no entity or escape is decoded. White space is the bytes 0x09 to 0x0D and 0x20. Elements nested
// deeper than MaxDepth levels are kept without their content.
class NXMLFile
{
public:
	// Deepest element nesting read; the parser recurses once per level.
	static constexpr int MaxDepth = 256;

	NXMLFile() = default;
	~NXMLFile() { Clear(); }
	NXMLFile(const NXMLFile&) = delete;
	NXMLFile& operator=(const NXMLFile&) = delete;

	// Replaces Trees with the file's top-level elements: read from disk when plainFile is set, else through
	// the stream sources (packs and folders). A missing or empty file leaves no trees.
	void LoadXMLFile(const char* path, bool plainFile);
	// Deletes every tree.
	void Clear();
	// As NXMLTree::FindTreeByElementName over the top-level trees.
	NXMLTree* FindTreeByElementName(const NString& name, int* position) const;

	// Parses the text (which must end with a zero byte) and appends its elements to trees; text runs at
	// this level go to parent's Texts, or nowhere when parent is null. The caller owns the new trees.
	// With bEmptyValueEnds, an attribute whose value is empty is not kept and ends the reading of its
	// element's attributes (the patcher's reading of its patch list); without it such an attribute is kept.
	static void ParseTreesFromText(NUtilVector<NXMLTree*>& trees, char* text, int length, NXMLTree* parent,
	                               bool bEmptyValueEnds = false);
	// Writes the trees as indented text (depth tabs; CR LF line ends). Attributes with an empty value are
	// left out; values are written as stored. Texts follow all children. A negative depth writes no
	// indentation. Returns false when a write fails.
	[[nodiscard]] static bool WriteTreesToFile(const NUtilVector<NXMLTree*>& trees, FILE* file, int depth);

	// Parsing steps; each moves the cursor forward and never past the text's zero byte.
	static void ParseElement(char*& cursor, NUtilVector<NXMLTree*>& trees, bool bEmptyValueEnds = false);
	// Returns the position of the matching closing tag's '<' and leaves the cursor past its '>', or null
	// (cursor at the end) when there is none.
	static char* FindClosingTag(char*& cursor, const NXMLTree* tree);
	// A new attribute, or null when the name is empty.
	static NXMLAttribute* ParseAttribute(char*& cursor);
	static NString ParseElementName(char*& cursor);
	static NString ParseAttributeName(char*& cursor);
	static NString ParseAttributeValue(char*& cursor);
	static void AdvancePastWhitespace(char*& cursor);

	NUtilVector<NXMLTree*> Trees;
};
