#include "PatchInfo.h"

#include <cstring>

#include "data/NXMLFile.h"

namespace
{
// Overwrites out with every attribute of the name in turn, so the last one wins; unchanged when the
// element has none.
void TakeAttribute(const NXMLTree* tree, const char* name, NString& out)
{
	for (uint32_t i = 0; i < tree->Attributes.Count; ++i)
	{
		const NXMLAttribute* attribute = tree->Attributes.Data[i];
		const char* attributeName = attribute->Name.getString();
		if (attributeName != nullptr && std::strcmp(attributeName, name) == 0)
			out = attribute->Value;
	}
}
} // namespace

bool ReadPatchInfo(char* text, int length, PatchSettings& settings, NUtilVector<PatchFileInfo*>& files)
{
	// The reader takes any text, so a file that is no XML (plain text, binary bytes) is told by its start:
	// XML begins with a tag, after white space and an editor's byte-order mark.
	bool bStartsWithTag = false;
	if (text != nullptr && length > 0)
	{
		char* cursor = text;
		if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
			cursor += 3;
		NXMLFile::AdvancePastWhitespace(cursor);
		bStartsWithTag = *cursor == '<';
	}
	NUtilVector<NXMLTree*> trees;
	if (bStartsWithTag)
		NXMLFile::ParseTreesFromText(trees, text, length, nullptr, true);
	for (uint32_t i = 0; i < trees.Count; ++i)
	{
		const NXMLTree* tree = trees.Data[i];
		const char* name = tree->Name.getString() != nullptr ? tree->Name.getString() : "";
		if (std::strcmp(name, "patchinfo") == 0)
		{
			TakeAttribute(tree, "exe", settings.Exe);
			TakeAttribute(tree, "remotepath", settings.RemotePath);
			TakeAttribute(tree, "localpath", settings.LocalPath);
		}
		else if (std::strcmp(name, "patchfile") == 0)
		{
			NString local;
			NString remote;
			TakeAttribute(tree, "local", local);
			TakeAttribute(tree, "remote", remote);
			if (local.IsEmpty() || remote.IsEmpty())
				continue;
			PatchFileInfo* file = new PatchFileInfo();
			file->Local = local;
			file->Remote = remote;
			TakeAttribute(tree, "checksum", file->Checksum);
			file->Row = static_cast<int32_t>(files.Count);
			files.push(file);
		}
	}
	const bool bReadable = trees.Count > 0;
	for (uint32_t i = 0; i < trees.Count; ++i)
		delete trees.Data[i];
	return bReadable;
}
