#include "data/NDefFile.h"

#include <cstring>
#include <string>

#include "data/NBinaryReader.h"
#include "data/NINIFile.h"
#include "data/NLittleEndian.h"
#include "data/NStreamMgr.h"
#include "data/NXMLFile.h"

using namespace NLittleEndian;

const char NDD_MAGIC_WORD[4] = {'.', 'n', 'd', 'd'};
char NDefFile::ReadBuffer[1024 + 16] = {};

namespace
{

// Smallest records: a key is two string lengths, a child a name length and two counts.
constexpr int64_t MinKeyBytes = 8;
constexpr int64_t MinChildBytes = 12;

// A count the entry has no room for reads as 0 (the reader then stands at its end).
uint32_t ReadCount(NBinaryReader& reader)
{
	uint32_t count = 0;
	if (reader.Remaining() < 4 || !reader.ReadU32LE(count))
		return 0;
	return count;
}

const char* TextOf(const NHashedString& text)
{
	const char* s = text.getString();
	return s != nullptr ? s : "";
}

} // namespace

bool NDefFile::ReadString(NBinaryReader& reader, int& length)
{
	length = 0;
	ReadBuffer[0] = 0;
	const uint32_t stored = ReadCount(reader);
	// A string longer than the buffer, or longer than what is left of the file, is damage.
	if (stored > uint32_t(MaxStringLength) || int64_t(stored) > reader.Remaining())
		return false;
	if (!reader.ReadBytes(ReadBuffer, stored))
		return false;
	memset(ReadBuffer + stored, 0, sizeof(ReadBuffer) - stored);
	length = static_cast<int>(stored);
	return true;
}

bool NDefFile::LoadCooked_String(FILE* file, char*& text, int& length)
{
	NBinaryReader reader;
	const bool bOk = reader.OpenBorrowed(file) && ReadString(reader, length);
	if (!bOk)
		length = 0;
	text = ReadBuffer;
	return bOk;
}

bool NDefFile::ReadNode(NBinaryReader& reader, NDefFileNode& node, int depth)
{
	int length = 0;
	if (!ReadString(reader, length))
		return false;
	node.Name = NHashedString(ReadBuffer, false);

	const uint32_t keyCount = ReadCount(reader);
	const uint32_t childCount = ReadCount(reader);
	// Every key and child needs some bytes, so counts the rest of the file cannot hold are damage; this
	// also keeps a bad count from asking for a huge allocation.
	if (int64_t(keyCount) * MinKeyBytes + int64_t(childCount) * MinChildBytes > reader.Remaining())
		return false;

	for (uint32_t i = 0; i < keyCount; ++i)
	{
		if (!ReadString(reader, length))
			return false;
		const NHashedString key(ReadBuffer, false);
		if (!ReadString(reader, length))
			return false;
		node.KeyValues.insert(NString(ReadBuffer, length), key);
	}

	node.Children.clear();
	// Twelve bytes make a level, so a damaged file could otherwise nest deep enough to exhaust the stack.
	if (childCount > 0 && depth >= MaxDepth)
		return false;
	for (uint32_t i = 0; i < childCount; ++i)
	{
		node.Children.push(NDefFileNode());
		// Read in place: nothing changes the list while the child is read.
		if (!ReadNode(reader, node.Children.Data[node.Children.Count - 1], depth + 1))
			return false;
	}
	return true;
}

bool NDefFile::LoadCooked_Node(FILE* file, NDefFileNode& node)
{
	NBinaryReader reader;
	return reader.OpenBorrowed(file) && ReadNode(reader, node, 0);
}

void NDefFile::LoadCooked(const char* path)
{
	KeyValues.clear();
	Children.free();
	IsDummy = false;
	// Inside a pack the handle runs on into the next entries; the reader stops at the entry's size,
	// and the counts are checked against what is left of it.
	NBinaryReader reader;
	if (path == nullptr || !reader.Open(path, 3))
		return;
	uint32_t magic = 0;
	uint16_t major = 0;
	uint16_t minor = 0;
	// A cut header leaves the reader at the entry's end, so the node reads as an empty one.
	static_cast<void>(reader.ReadU32LE(magic) && reader.ReadU16LE(major) && reader.ReadU16LE(minor));
	// A damaged file keeps what was read before the damage.
	static_cast<void>(ReadNode(reader, *this, 0));
}

bool NDefFile::SaveCooked_Chars(FILE* file, const char* text, int length)
{
	if (length < 0)
		length = 0;
	return WriteU32(file, static_cast<uint32_t>(length)) &&
	       (length == 0 || fwrite(text, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length));
}

bool NDefFile::SaveCooked_String(FILE* file, const NString& text)
{
	return SaveCooked_Chars(file, text.getString(), text.getString() != nullptr ? text.GetLength() : 0);
}

bool NDefFile::SaveCooked_HashedString(FILE* file, const NHashedString& text)
{
	const char* s = TextOf(text);
	return SaveCooked_Chars(file, s, static_cast<int>(strlen(s)));
}

bool NDefFile::SaveCooked_Node(FILE* file, const NDefFileNode& node)
{
	bool bOk = SaveCooked_HashedString(file, node.Name) && WriteU32(file, node.KeyValues.Count) &&
	           WriteU32(file, node.Children.Count);
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); bOk && it.IsValid(); it.next())
		bOk = SaveCooked_HashedString(file, it.GetKey()) && SaveCooked_String(file, it.GetValue());
	for (uint32_t i = 0; bOk && i < node.Children.Count; ++i)
		bOk = SaveCooked_Node(file, node.Children.Data[i]);
	return bOk;
}

bool NDefFile::SaveCooked(const char* path) const
{
	if (path == nullptr)
		return false;
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return false;
	bool bOk = fwrite(NDD_MAGIC_WORD, 1, 4, file) == 4 && WriteU16(file, NDD_CURRENT_VERSION_MAJOR) &&
	           WriteU16(file, NDD_CURRENT_VERSION_MINOR) && SaveCooked_Node(file, *this);
	if (fclose(file) != 0)
		bOk = false;
	return bOk;
}

namespace
{

// A text the engine's strings would measure: its byte length as NString counts it (image codes whole).
void AppendText(std::string& text, const char* piece)
{
	text.append(piece, static_cast<size_t>(NString::StrLen(piece)));
}

// Builds the node's XML into one growing buffer: appending to an NString copies and measures the whole
// text each time, which made a deep tree's text quadratic in its size.
void WriteXMLNode(std::string& text, const NDefFileNode& node, unsigned flags, int depth)
{
	const bool bCompact = (flags & NDefFile::XML_COMPACT) != 0;
	if (!bCompact)
		text.append(static_cast<size_t>(depth), '\t');
	text += '<';
	AppendText(text, TextOf(node.Name));
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
	{
		text += ' ';
		AppendText(text, TextOf(it.GetKey()));
		text += "=\"";
		// Only the double quote is escaped: it would end the attribute.
		const NString value = it.GetValue().Replace(NString("\""), NString("&quot;"));
		if (value.GetLength() > 0)
			text.append(value.getString(), static_cast<size_t>(value.GetLength()));
		text += '"';
	}
	if (node.Children.Count > 0 || (flags & NDefFile::XML_PAIRED_TAGS) != 0)
	{
		text += bCompact ? ">" : ">\r\n";
		for (uint32_t i = 0; i < node.Children.Count; ++i)
			WriteXMLNode(text, node.Children.Data[i], flags, depth + 1);
		if (!bCompact)
			text.append(static_cast<size_t>(depth), '\t');
		text += "</";
		AppendText(text, TextOf(node.Name));
		text += bCompact ? ">" : ">\r\n";
	}
	else
		text += bCompact ? " />" : " />\r\n";
}

// Appends the built text to out in one step.
void AppendBuilt(NString& out, const std::string& text)
{
	if (!text.empty())
		out += NString(text.data(), static_cast<int>(text.size()));
}

} // namespace

void NDefFile::OutputXMLText_Node(NString& out, const NDefFileNode& node, unsigned flags, int depth)
{
	std::string text;
	WriteXMLNode(text, node, flags, depth);
	AppendBuilt(out, text);
}

void NDefFile::OutputXMLText(NString& out, unsigned flags) const
{
	std::string text;
	if ((flags & XML_ROOT) != 0)
		WriteXMLNode(text, *this, flags, 0);
	else
	{
		for (uint32_t i = 0; i < Children.Count; ++i)
			WriteXMLNode(text, Children.Data[i], flags, 0);
	}
	AppendBuilt(out, text);
}

bool NDefFile::SaveAsXML_Node(FILE* file, const NDefFileNode& node, unsigned flags, int depth)
{
	NString text;
	OutputXMLText_Node(text, node, flags, depth);
	const size_t length = static_cast<size_t>(text.GetLength());
	return file != nullptr && (length == 0 || fwrite(text.getString(), 1, length, file) == length);
}

bool NDefFile::SaveAsXML(const char* path, unsigned flags) const
{
	if (path == nullptr)
		return false;
	FILE* file = fopen(path, "wb");
	if (file == nullptr)
		return false;
	NString text;
	OutputXMLText(text, flags);
	const size_t length = static_cast<size_t>(text.GetLength());
	bool bOk = length == 0 || fwrite(text.getString(), 1, length, file) == length;
	if (fclose(file) != 0)
		bOk = false;
	return bOk;
}

void NDefFile::BuildFromXMLFile_Tree(NDefFileNode& node, NXMLTree* tree)
{
	if (tree == nullptr)
		return;
	for (uint32_t i = 0; i < tree->Attributes.Count; ++i)
	{
		const NXMLAttribute* attribute = tree->Attributes.Data[i];
		node.SetKeyValue(NHashedString(attribute->Name.getString(), false), attribute->Value);
	}
	BuildFromXMLFile_TreeArray(node, tree->Children);
}

void NDefFile::BuildFromXMLFile_TreeArray(NDefFileNode& node, NUtilVector<NXMLTree*> trees)
{
	for (uint32_t i = 0; i < trees.Count; ++i)
	{
		node.Children.push(NDefFileNode());
		NDefFileNode& child = node.Children.Data[node.Children.Count - 1];
		child.Name = NHashedString(trees.Data[i]->Name.getString(), false);
		BuildFromXMLFile_Tree(child, trees.Data[i]);
	}
}

void NDefFile::BuildFromXMLText(NDefFileNode& node, const char* text, int length)
{
	if (text == nullptr || length <= 0)
		return;
	// The parser needs a writable, zero-terminated copy.
	char* copy = new char[static_cast<size_t>(length) + 1];
	memcpy(copy, text, static_cast<size_t>(length));
	copy[length] = 0;
	NUtilVector<NXMLTree*> trees;
	NXMLFile::ParseTreesFromText(trees, copy, length, nullptr);
	BuildFromXMLFile_TreeArray(node, trees);
	for (uint32_t i = 0; i < trees.Count; ++i)
		delete trees.Data[i];
	delete[] copy;
}

void NDefFile::BuildFromXMLFile(const char* path, bool plainFile)
{
	KeyValues.clear();
	Children.free();
	NXMLFile xml;
	xml.LoadXMLFile(path, plainFile);
	BuildFromXMLFile_TreeArray(*this, xml.Trees);
}

void NDefFile::BuildFromINIFile(const char* path, bool plainFile)
{
	KeyValues.clear();
	Children.free();
	NINIFile ini;
	ini.LoadINIFile(path, plainFile, false, false);
	for (NUtilMapIter<NUtilMap<NString, NHashedString>, NHashedString> section(ini.Sections); section.IsValid();
	     section.next())
	{
		Children.push(NDefFileNode());
		NDefFileNode& child = Children.Data[Children.Count - 1];
		child.Name = section.GetKey();
		child.KeyValues = section.GetValue();
	}
}
