/*
 * Converts definition data between XML text and the cooked form, one file per run. DefCookMain
 * picks the command by its word and the exact argument count, then Cook or Dump loads the input
 * into an NDefFile and writes it out in the other form. Both report failures on standard error and
 * return the exit code that DefCookMain passes on.
 */
#include "DefCookTool.h"

#include <cstdio>
#include <string>

#include "core/NHashedString.h"
#include "data/NDefFile.h"
#include "data/NFileIO.h"
#include "data/NStreamMgr.h"
#include "data/NXMLFile.h"

namespace
{

int Usage()
{
	fprintf(stderr, "usage: defcook cook <in.xml> <out.ndd> [--root <name>]\n"
	                "       defcook dump <in.ndd> [<out.xml>]\n");
	return 2;
}

int Cook(const char* inPath, const char* outPath, const char* rootName)
{
	if (!FileExists(inPath))
	{
		fprintf(stderr, "defcook: cannot read %s\n", inPath);
		return 1;
	}
	NXMLFile xml;
	xml.LoadXMLFile(inPath, true);
	if (xml.Trees.Count == 0)
	{
		fprintf(stderr, "defcook: %s holds no element\n", inPath);
		return 1;
	}
	NDefFile def;
	NDefFile::BuildFromXMLFile_TreeArray(def, xml.Trees);
	def.Name = NHashedString(rootName, false);
	if (!def.SaveCooked(outPath))
	{
		fprintf(stderr, "defcook: cannot write %s\n", outPath);
		// A failed save may leave a partial file behind, so whatever is at outPath is removed.
		remove(outPath);
		return 1;
	}
	return 0;
}

int Dump(const char* inPath, const char* outPath)
{
	// The cooked reader goes through the stream sources; the empty folder prefix makes both relative and
	// absolute paths plain file paths.
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder("");
	if (!streams->FileExistsS(inPath, NStreamMgr::SOURCE_FOLDERS))
	{
		fprintf(stderr, "defcook: cannot read %s\n", inPath);
		NStreamMgr::DestroyInstance();
		return 1;
	}
	NDefFile def;
	def.LoadCooked(inPath);
	// The tree is in def by now, so the manager is no longer needed; the failure path above
	// destroys it as well.
	NStreamMgr::DestroyInstance();

	if (outPath != nullptr)
	{
		if (!def.SaveAsXML(outPath, 0))
		{
			fprintf(stderr, "defcook: cannot write %s\n", outPath);
			return 1;
		}
		return 0;
	}
	NString text;
	def.OutputXMLText(text, 0);
	if (text.GetLength() > 0)
		fwrite(text.getString(), 1, static_cast<size_t>(text.GetLength()), stdout);
	return 0;
}

} // namespace

int DefCookMain(int argc, const char* const* argv)
{
	if (argc < 3)
		return Usage();
	const std::string command = argv[1];
	// argc counts the program name, so cook with two paths gives 4, and with --root and its name
	// 6.
	if (command == "cook" && argc == 4)
		return Cook(argv[2], argv[3], "");
	if (command == "cook" && argc == 6 && std::string(argv[4]) == "--root")
		return Cook(argv[2], argv[3], argv[5]);
	if (command == "dump" && (argc == 3 || argc == 4))
		return Dump(argv[2], argc == 4 ? argv[3] : nullptr);
	return Usage();
}
