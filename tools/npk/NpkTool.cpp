/*
 * Builds, lists, extracts and edits packs from the command line, with one NPackFile per command.
 * NpkMain picks the command from argv[1], checks the argument count and passes the remaining
 * arguments on as a count and a pointer. Failures are reported on standard error and turned into
 * the exit code. Build and Edit need the result of Close to know whether the pack was written,
 * while List and Extract only read and ignore it.
 */
#include "NpkTool.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "data/NPackFile.h"

namespace
{

int Usage()
{
	fprintf(stderr, "usage: npk build <pack> <name>=<file> ...\n"
	                "       npk list <pack>\n"
	                "       npk extract <pack> <folder> [name ...]\n"
	                "       npk compact <pack>\n"
	                "       npk delete <pack> <name> ...\n");
	return 2;
}

// Adds the pairs in order and stops at the first bad one. Close runs on that path too, before the
// temporary file is renamed or removed.
int Build(const char* packPath, int count, const char* const* pairs)
{
	// Written under a temporary name and renamed at the end, so a failed build never leaves a pack that
	// looks complete.
	const std::string tempPath = std::string(packPath) + ".part";
	NPackFile pack;
	if (!pack.OpenForWrite(tempPath.c_str()))
	{
		fprintf(stderr, "npk: cannot create %s\n", tempPath.c_str());
		return 1;
	}
	bool bOk = true;
	for (int i = 0; i < count && bOk; ++i)
	{
		// The first '=' splits the pair, so the file path may hold more of them: "a=b=c" adds file
		// "b=c" as "a". A pair starting with '=' has no name and is refused.
		const char* separator = strchr(pairs[i], '=');
		if (separator == nullptr || separator == pairs[i])
		{
			fprintf(stderr, "npk: expected <name>=<file>, got \"%s\"\n", pairs[i]);
			bOk = false;
			break;
		}
		const std::string name(pairs[i], separator);
		if (pack.Find(name.c_str()) >= 0)
		{
			fprintf(stderr, "npk: %s is named twice\n", name.c_str());
			bOk = false;
		}
		else if (name.size() > size_t(NPackFileContent::MaxNameLength))
		{
			fprintf(stderr, "npk: the name %s is longer than %d bytes\n", name.c_str(),
			        NPackFileContent::MaxNameLength);
			bOk = false;
		}
		else if (!pack.AddEntryFromFile(separator + 1, name.c_str()))
		{
			fprintf(stderr, "npk: cannot add %s from %s\n", name.c_str(), separator + 1);
			bOk = false;
		}
	}
	if (!pack.Close())
	{
		fprintf(stderr, "npk: cannot write %s\n", tempPath.c_str());
		bOk = false;
	}
	if (bOk && rename(tempPath.c_str(), packPath) != 0)
	{
		fprintf(stderr, "npk: cannot rename %s to %s\n", tempPath.c_str(), packPath);
		bOk = false;
	}
	if (!bOk)
		remove(tempPath.c_str());
	return bOk ? 0 : 1;
}

int List(const char* packPath)
{
	NPackFile pack;
	if (!pack.OpenForRead(packPath))
	{
		fprintf(stderr, "npk: cannot open %s\n", packPath);
		return 1;
	}
	for (int i = 0; i < pack.GetEntryCount(); ++i)
		printf("%s\t%u\n", pack.Directory.Data[i].Name, pack.Directory.Data[i].Size);
	static_cast<void>(pack.Close()); // opened for reading: nothing to write
	return 0;
}

// Whether an entry name may become a path below the target folder: relative, without ".." or empty parts.
bool IsSafeName(const std::string& name)
{
	if (name.empty() || name[0] == '/' || name.back() == '/' || name.find('\\') != std::string::npos)
		return false;
	// Checks the parts between slashes: "a/b" gives "a", then "b", and ends with start at 4, past
	// the size of 3. "a//b" fails on its empty middle part.
	size_t start = 0;
	while (start <= name.size())
	{
		size_t end = name.find('/', start);
		if (end == std::string::npos)
			end = name.size();
		const std::string part = name.substr(start, end - start);
		if (part.empty() || part == "." || part == "..")
			return false;
		start = end + 1;
	}
	return true;
}

bool WriteEntry(const std::string& folder, const std::string& name, const char* bytes, int length)
{
	const std::string path = folder + "/" + name;
	// The search starts behind folder and its joining slash, so folder "out" with name "a/b.txt"
	// makes just "out/a". The result of mkdir is ignored because the folder may already exist; if
	// it could not be made, fopen fails.
	for (size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos;
	     slash = path.find('/', slash + 1))
		mkdir(path.substr(0, slash).c_str(), 0777);
	FILE* file = fopen(path.c_str(), "wb");
	if (file == nullptr)
		return false;
	bool bOk = length == 0 || fwrite(bytes, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
	// Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
	if (fclose(file) != 0)
		bOk = false;
	return bOk;
}

int Extract(const char* packPath, const char* folder, int count, const char* const* names)
{
	NPackFile pack;
	if (!pack.OpenForRead(packPath))
	{
		fprintf(stderr, "npk: cannot open %s\n", packPath);
		return 1;
	}
	mkdir(folder, 0777);
	bool bOk = true;
	// Without names, the directory's entries are extracted. A bad entry is reported and skipped,
	// and the others still come out, but the exit code becomes 1.
	const int total = count > 0 ? count : pack.GetEntryCount();
	for (int i = 0; i < total; ++i)
	{
		const std::string name = count > 0 ? names[i] : pack.Directory.Data[i].Name;
		if (!IsSafeName(name))
		{
			fprintf(stderr, "npk: refusing to extract %s: not a plain relative name\n", name.c_str());
			bOk = false;
			continue;
		}
		char* bytes = nullptr;
		int length = -1;
		if (!pack.GetEntry(name.c_str(), bytes, length))
		{
			fprintf(stderr, "npk: %s holds no readable entry %s\n", packPath, name.c_str());
			bOk = false;
			continue;
		}
		if (!WriteEntry(folder, name, bytes, length))
		{
			fprintf(stderr, "npk: cannot write %s/%s\n", folder, name.c_str());
			bOk = false;
		}
		// The buffer from GetEntry is owned here and is freed whether or not the write succeeded.
		delete[] bytes;
	}
	static_cast<void>(pack.Close()); // opened for reading: nothing to write
	return bOk ? 0 : 1;
}

// Serves both compact and delete: compact passes no names, so the pack is just opened and closed.
// An unknown name makes the exit code 1 but does not stop the other deletions or the closing
// write.
int Edit(const char* packPath, int count, const char* const* names)
{
	NPackFile pack;
	if (!pack.OpenForEdit(packPath))
	{
		fprintf(stderr, "npk: cannot open %s for editing (missing, damaged, or an old-layout pack)\n", packPath);
		return 1;
	}
	bool bOk = true;
	for (int i = 0; i < count; ++i)
	{
		if (!pack.DeleteEntry(names[i]))
		{
			fprintf(stderr, "npk: %s holds no entry %s\n", packPath, names[i]);
			bOk = false;
		}
	}
	if (!pack.Close())
	{
		fprintf(stderr, "npk: cannot write %s\n", packPath);
		bOk = false;
	}
	return bOk ? 0 : 1;
}

} // namespace

int NpkMain(int argc, const char* const* argv)
{
	if (argc < 3)
		return Usage();
	const std::string command = argv[1];
	if (command == "build")
		return Build(argv[2], argc - 3, argv + 3);
	if (command == "list" && argc == 3)
		return List(argv[2]);
	if (command == "extract" && argc >= 4)
		return Extract(argv[2], argv[3], argc - 4, argv + 4);
	if (command == "compact" && argc == 3)
		return Edit(argv[2], 0, nullptr);
	if (command == "delete" && argc >= 4)
		return Edit(argv[2], argc - 3, argv + 3);
	return Usage();
}
