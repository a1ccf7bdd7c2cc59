#pragma once

#include <cstdint>
#include <cstdio>

#include "data/NDefFileNode.h"

class NBinaryReader;
class NXMLTree;

// The four bytes that open a cooked definition file: ".ndd".
extern const char NDD_MAGIC_WORD[4];
constexpr uint16_t NDD_CURRENT_VERSION_MAJOR = 1;
constexpr uint16_t NDD_CURRENT_VERSION_MINOR = 2;

// The root of a definition tree with its readers and writers.
//
// Cooked form (".ndd", ".xdd"), little-endian, no padding: ".ndd", major 1, minor 2 (16-bit each), then
// the root's node record: name string, key count (u32), child count (u32), each key string and value
// string in ascending key-id order, then each child's record. A string is its u32 byte length and its
// bytes, at most 1023 of them. The reader stops at the first damage it finds (a string longer than that,
// a string or count that the bytes left cannot hold, children nested deeper than MaxDepth levels below
// the root) and keeps the tree read up to there.
//
// XML form: an element per node, its attributes the keys, its child elements the children. Flags of the
// writers: XML_COMPACT no indentation or line breaks, XML_PAIRED_TAGS a closing tag even without children,
// XML_ROOT write the root itself (else its children, each at depth 0).
class NDefFile : public NDefFileNode
{
public:
	enum : unsigned
	{
		XML_COMPACT = 1,
		XML_PAIRED_TAGS = 2,
		XML_ROOT = 4,
	};
	static constexpr int MaxStringLength = 1023;
	// Deepest nesting the cooked reader accepts; the reader recurses once per level.
	static constexpr int MaxDepth = 256;

	// Replaces the keys and children (and then the name) with the file's tree, read through the stream
	// sources (packs and folders). A missing file leaves an empty tree; magic and version are not checked.
	void LoadCooked(const char* path);
	// Writes the header and the root's record to path on disk; false when the file cannot be written.
	[[nodiscard]] bool SaveCooked(const char* path) const;

	// One node record at the file's position, recursively, without header. The reader bounds itself by the
	// bytes to the end of the file and returns false at damage, keeping what it read.
	[[nodiscard]] static bool LoadCooked_Node(FILE* file, NDefFileNode& node);
	[[nodiscard]] static bool SaveCooked_Node(FILE* file, const NDefFileNode& node);
	// Reads one string into ReadBuffer (zero-terminated, valid until the next read) and points text at it.
	// A length that cannot be read counts as 0; false (text empty) when the string is longer than
	// MaxStringLength or its bytes are missing.
	[[nodiscard]] static bool LoadCooked_String(FILE* file, char*& text, int& length);
	[[nodiscard]] static bool SaveCooked_String(FILE* file, const NString& text);
	[[nodiscard]] static bool SaveCooked_HashedString(FILE* file, const NHashedString& text);
	[[nodiscard]] static bool SaveCooked_Chars(FILE* file, const char* text, int length);

	// Writes the tree as XML text to path on disk; false when the file cannot be written.
	[[nodiscard]] bool SaveAsXML(const char* path, unsigned flags) const;
	// Appends the same text to out.
	void OutputXMLText(NString& out, unsigned flags) const;
	[[nodiscard]] static bool SaveAsXML_Node(FILE* file, const NDefFileNode& node, unsigned flags, int depth);
	static void OutputXMLText_Node(NString& out, const NDefFileNode& node, unsigned flags, int depth);

	// Replaces the keys and children with one child per top-level element of an XML file (from disk when
	// plainFile is set, else through the stream sources). Element text is not carried over.
	void BuildFromXMLFile(const char* path, bool plainFile);
	// Appends one child per element tree, in order.
	static void BuildFromXMLFile_TreeArray(NDefFileNode& node, NUtilVector<NXMLTree*> trees);
	// Parses length bytes of XML text (no zero byte needed) and appends one child per top-level element
	// to node, as BuildFromXMLFile does for a file; the parse trees are freed. Empty text adds nothing.
	static void BuildFromXMLText(NDefFileNode& node, const char* text, int length);
	// Stores the element's attributes as keys (a repeated name keeps the last) and converts its children.
	static void BuildFromXMLFile_Tree(NDefFileNode& node, NXMLTree* tree);
	// Replaces the keys and children with one child per section of an INI file, in section-id order.
	void BuildFromINIFile(const char* path, bool plainFile);

	// The cooked reader's string buffer: 1024 bytes of text and terminator, followed by zero bytes so that
	// an image code cut by the terminator is never measured past the buffer.
	static char ReadBuffer[1024 + 16];

private:
	[[nodiscard]] static bool ReadString(NBinaryReader& reader, int& length);
	[[nodiscard]] static bool ReadNode(NBinaryReader& reader, NDefFileNode& node, int depth);
};
