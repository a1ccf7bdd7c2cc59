/*
 * Exercises NStreamMgr, which looks a name up in an ordered list of sources, each a folder prefix
 * or a pack file. Tests write loose files and packs into a temporary folder, register them in a
 * chosen order and check which source answers. The order of the Add calls is the priority, and the
 * flags argument narrows a look-up to packs (1), folders (2) or both (3). The manager is a single
 * shared instance, so the fixture destroys it around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{

// Writes a pack holding the given name/content pairs.
void WritePack(const std::string& path, std::initializer_list<std::pair<const char*, std::string>> entries)
{
	NPackFile pack;
	// An ASSERT that fails in a helper returns from the helper alone. The calling test goes on,
	// and a pack that could not be written then shows up as further failures there.
	ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
	for (const auto& e : entries)
		ASSERT_TRUE(pack.AddEntryFromData(e.first, e.second.data(), static_cast<int>(e.second.size())));
	ASSERT_TRUE(pack.Close());
}

// Every test starts with an empty source list and leaves one behind.
class NStreamMgrTest : public ::testing::Test
{
protected:
	void SetUp() override { NStreamMgr::DestroyInstance(); }
	void TearDown() override { NStreamMgr::DestroyInstance(); }

	std::string Read(const char* name, unsigned char flags = 3)
	{
		char* buffer = nullptr;
		int length = -1;
		// No terminator is asked for, so the string is built from the reported length, which also
		// keeps zero bytes inside the data. The caller owns the buffer and frees it with delete[].
		// A null buffer means no source had the name.
		NStreamMgr::GetInstance()->ReadContentsAllocChar(name, buffer, length, flags, false);
		if (buffer == nullptr)
			return "<absent>";
		std::string bytes(buffer, static_cast<size_t>(length));
		delete[] buffer;
		return bytes;
	}

	// Belongs to the fixture object, which gtest builds anew for each test, so names such as P.npk
	// can be reused. TearDown runs before this member is destroyed, so the manager goes first and
	// the files after it.
	testsupport::TempDir Dir;
};

} // namespace

TEST_F(NStreamMgrTest, ALooseFileBeatsThePackUntilItIsRemoved)
{
	const std::string loose = Dir.Write("game/Foo.ndd", "loose");
	WritePack(Dir.File("Engine.npk"), {{"Foo.ndd", "packed"}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder((Dir.Path() + "/game").c_str());
	streams->AddSourcePack(Dir.File("Engine.npk").c_str());
	ASSERT_EQ(streams->GetSourceCount(), 2);

	EXPECT_EQ(Read("Foo.ndd"), "loose");
	// The result is the position in the source list: the folder was added first and is 0.
	EXPECT_EQ(streams->FindSource("Foo.ndd", false, 3), 0);
	EXPECT_EQ(Read("foo.NDD", 1), "packed") << "packs only, without regard to case";
	EXPECT_EQ(Read("Foo.ndd", 2), "loose") << "folders only";
	ASSERT_EQ(remove(loose.c_str()), 0);
	// The same manager now answers from the pack, so a look-up checks the disk again and does not
	// remember the earlier hit.
	EXPECT_EQ(Read("Foo.ndd"), "packed");
}

TEST_F(NStreamMgrTest, TheEmptyPrefixIsTheProgramFolderAndItsLooseFilesComeFirst)
{
	// The start-up order: the program's folder as the working folder and the empty prefix, then the packs,
	// added by relative paths that every later open resolves against that folder.
	Dir.Write("Shared.ndd", "loose");
	WritePack(Dir.File("Engine.npk"), {{"Shared.ndd", "packed"}, {"OnlyPacked.ndd", "from the pack"}});
	char previous[4096] = {};
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
	NStreamMgr* streams = NStreamMgr::GetInstance();
	// An empty folder prefix is a valid source, unlike an empty pack path, which is refused.
	streams->AddSourceFolder("");
	streams->AddSourcePack("Engine.npk");
	EXPECT_EQ(streams->GetSourceCount(), 2);
	EXPECT_EQ(Read("Shared.ndd"), "loose") << "the loose file beside the program wins";
	EXPECT_EQ(Read("OnlyPacked.ndd"), "from the pack");
	FILE* handle = nullptr;
	EXPECT_EQ(streams->sopen(&handle, "onlypacked.NDD", 3), 0);
	EXPECT_NE(handle, nullptr) << "the pack reopens by its relative path";
	char bytes[4] = {};
	if (handle != nullptr)
	{
		// The handle belongs to the pack but already stands at the entry's first byte, so four
		// bytes give the start of "from the pack".
		EXPECT_EQ(fread(bytes, 1, 4, handle), 4u);
		fclose(handle);
	}
	EXPECT_EQ(std::string(bytes, 4), "from");

	// Names listed from the empty prefix are relative to the program's folder, ready to add as packs.
	Dir.Write("Extra.xpk", "x");
	NUtilVector<NString> listed;
	streams->ListFiles(listed, "*.xpk", false);
	EXPECT_EQ(listed.Count, 1u);
	// The index is guarded and the count above uses EXPECT, so a short listing fails without
	// leaving the test early. An early return here would skip the chdir below and strand later
	// tests in the temporary folder.
	EXPECT_STREQ(listed.Count > 0 ? listed.Data[0].getString() : "", "Extra.xpk");
	ASSERT_EQ(chdir(previous), 0);
}

TEST_F(NStreamMgrTest, TheFirstPackAddedWins)
{
	WritePack(Dir.File("A.npk"), {{"Shared.txt", "from A"}});
	// Differs from the name in A.npk by letter case alone. The two count as the same name, so B's
	// entry stays hidden until A.npk is removed.
	WritePack(Dir.File("B.npk"), {{"shared.TXT", "from B"}, {"OnlyB.txt", "b"}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourcePack(Dir.File("A.npk").c_str());
	streams->AddSourcePack(Dir.File("B.npk").c_str());
	EXPECT_EQ(Read("Shared.txt"), "from A");
	EXPECT_EQ(Read("OnlyB.txt"), "b");
	EXPECT_EQ(streams->GetFileSizeS("Shared.txt", 3), 6);
	EXPECT_EQ(streams->GetFileSizeS("Nothing", 3), -1);
	EXPECT_FALSE(streams->FileExistsS("OnlyB.txt", 2)) << "flags 2 never look into packs";

	streams->RemoveSourcePack(Dir.File("A.npk").c_str());
	EXPECT_EQ(Read("Shared.txt"), "from B");
}

TEST_F(NStreamMgrTest, SourcesThatDoNotOpenAreNotAdded)
{
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourcePack(nullptr);
	streams->AddSourcePack("");
	streams->AddSourcePack(Dir.File("missing.npk").c_str());
	streams->AddSourceFolder(nullptr);
	EXPECT_EQ(streams->GetSourceCount(), 0);
}

TEST_F(NStreamMgrTest, FolderPrefixesEndInASlash)
{
	const struct
	{
		const char* Added;
		const char* Stored;
	} cases[] = {{"data", "data/"}, {"data/", "data/"}, {"", ""}};
	for (const auto& c : cases)
	{
		NStreamMgr* streams = NStreamMgr::GetInstance();
		streams->AddSourceFolder(c.Added);
		ASSERT_EQ(streams->GetSourceCount(), 1) << c.Added;
		EXPECT_STREQ(streams->Sources.Data[0].Folder, c.Stored) << c.Added;
		// Removal is given the stored form, with its slash. The manager is shared by all rounds,
		// so the list must be empty again for the next round to find its folder at index 0.
		streams->RemoveSourceFolder(c.Stored);
		EXPECT_EQ(streams->GetSourceCount(), 0) << c.Added;
	}
}

TEST_F(NStreamMgrTest, SopenOpensAtTheFirstByteOrLeavesTheHandle)
{
	Dir.Write("loose/Plain.txt", "plain");
	WritePack(Dir.File("P.npk"), {{"First.bin", "12345"}, {"Packed.txt", "packed"}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(Dir.File("loose").c_str());
	streams->AddSourcePack(Dir.File("P.npk").c_str());

	// The variable's own address serves as a non-null value that no real open would return; it is
	// compared and not dereferenced.
	FILE* handle = reinterpret_cast<FILE*>(&handle); // a sentinel that must survive a miss
	EXPECT_EQ(streams->sopen(&handle, "Missing.txt", 3), 2);
	EXPECT_EQ(handle, reinterpret_cast<FILE*>(&handle)) << "a miss leaves the caller's handle as it was";
	// With bit 4 set the call returns 0 even though nothing was opened, so a caller using that bit
	// must test the handle as well as the result.
	EXPECT_EQ(streams->sopen(&handle, "Missing.txt", 3 | 4), 0) << "bit 4 opens the plain name";
	EXPECT_EQ(handle, nullptr) << "which does not exist";

	for (const char* name : {"Plain.txt", "Packed.txt"})
	{
		handle = nullptr;
		ASSERT_EQ(streams->sopen(&handle, name, 3), 0) << name;
		ASSERT_NE(handle, nullptr) << name;
		char bytes[6] = {};
		// First.bin sits ahead of Packed.txt in the pack, so a handle left at the start of the
		// pack data would read "12345". Five bytes are all of "plain" but cut "packed" to "packe".
		fread(bytes, 1, 5, handle);
		fclose(handle);
		EXPECT_EQ(std::string(bytes, 5), name[1] == 'l' ? "plain" : "packe") << name;
	}
}

TEST_F(NStreamMgrTest, WholeFileReadsTerminateAsAsked)
{
	// The explicit length keeps the zero byte and the "c" behind it; without it the string would
	// end after "ab".
	Dir.Write("loose/Raw.bin", std::string("ab\0c", 4));
	WritePack(Dir.File("P.npk"), {{"Packed.bin", std::string("xy", 2)}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(Dir.File("loose").c_str());
	streams->AddSourcePack(Dir.File("P.npk").c_str());

	EXPECT_EQ(Read("Raw.bin"), std::string("ab\0c", 4)) << "exactly the file's bytes";
	char* buffer = nullptr;
	int length = 0;
	streams->ReadContentsAllocChar("Raw.bin", buffer, length, 3, true);
	ASSERT_NE(buffer, nullptr);
	// The terminator is not counted: the buffer holds five bytes while length stays 4.
	EXPECT_EQ(length, 4);
	EXPECT_EQ(buffer[4], 0);
	delete[] buffer;
	streams->ReadContentsAllocChar("Packed.bin", buffer, length, 3, false);
	ASSERT_NE(buffer, nullptr);
	EXPECT_EQ(length, 2);
	EXPECT_EQ(buffer[2], 0) << "a pack entry is always terminated";
	delete[] buffer;
	// The variable still holds the pointer freed just above, so the null check shows that a miss
	// clears the buffer argument and does not leave it alone.
	streams->ReadContentsAllocChar("Nothing", buffer, length, 3, false);
	EXPECT_EQ(buffer, nullptr);
	EXPECT_EQ(length, -1);
}

TEST_F(NStreamMgrTest, ANameTooLongForTheFolderPathIsAbsent)
{
	const std::string folder = Dir.Path() + "/" + std::string(150, 'f');
	std::string name(150, 'f');
	// Creates a file named by 40 n's inside the folder of 150 f's, which is the folder registered
	// below.
	Dir.Write(name.append("/").append(40, 'n'), "short enough");
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(folder.c_str());
	const std::string fits(40, 'n');
	// For a temporary path of P characters the full name takes P + 1 + 150 + 1 + 40 = P + 192, so
	// P may be at most 63.
	ASSERT_LE(folder.size() + 1 + fits.size(), 255u) << "the temporary folder's path is too long for this test";
	EXPECT_TRUE(streams->FileExistsS(fits.c_str(), 3));
	const std::string tooLong = fits + "/" + std::string(300, 'x');
	EXPECT_FALSE(streams->FileExistsS(tooLong.c_str(), 3)) << "refused, not cut to another name";
	EXPECT_EQ(streams->GetFileSizeS(tooLong.c_str(), 3), -1);
}

TEST_F(NStreamMgrTest, FileInfoGivesPackLocationsAndLastingLoosePaths)
{
	const std::string loose = Dir.Write("loose/Music.ogg", "OggS-loose");
	WritePack(Dir.File("P.npk"), {{"Pad.bin", "1234"}, {"Tune.ogg", "OggS-packed"}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(Dir.File("loose").c_str());
	streams->AddSourcePack(Dir.File("P.npk").c_str());

	int size = 0, offset = 0;
	char* path = nullptr;
	// The result tells the cases apart: 1 for this pack entry, 10 for the loose file below and -1
	// for a miss. For a pack entry the path is that of the pack, to be used together with the
	// offset.
	EXPECT_EQ(streams->GetFileInfo("Tune.ogg", size, offset, path, 3), 1);
	EXPECT_EQ(size, 11);
	EXPECT_EQ(offset, 20) << "after the 16-byte header and the 4-byte first entry";
	EXPECT_STREQ(path, Dir.File("P.npk").c_str());

	char* loosePath = nullptr;
	EXPECT_EQ(streams->GetFileInfo("Music.ogg", size, offset, loosePath, 3), 10);
	EXPECT_EQ(size, 10);
	EXPECT_EQ(offset, 0);
	ASSERT_NE(loosePath, nullptr) << "a loose file answers its path too";
	EXPECT_STREQ(loosePath, loose.c_str());
	EXPECT_NE(loosePath, NStreamMgr::FolderFileAppendedName) << "not the shared look-up buffer";

	// Later look-ups must not change the path a streaming reader keeps.
	streams->FileExistsS("Other.ogg", 3);
	// Pad.bin is found in the pack and Other.ogg nowhere, so both a hit and a miss run between the
	// two checks of the kept path.
	streams->FileExistsS("Pad.bin", 3);
	EXPECT_STREQ(loosePath, loose.c_str());
	char* again = nullptr;
	streams->GetFileInfo("Music.ogg", size, offset, again, 3);
	EXPECT_EQ(again, loosePath) << "one kept copy per path";

	char* untouched = reinterpret_cast<char*>(&size);
	// A miss sets size and offset to -1 but leaves the path argument as it was, so the path alone
	// does not tell a caller whether the file was found.
	EXPECT_EQ(streams->GetFileInfo("Missing.ogg", size, offset, untouched, 3), -1);
	EXPECT_EQ(size, -1);
	EXPECT_EQ(offset, -1);
	EXPECT_EQ(untouched, reinterpret_cast<char*>(&size));
}

TEST_F(NStreamMgrTest, ListingCoversEverySourceInOrder)
{
	Dir.Write("loose/Loose.xpk", "x");
	Dir.Write("loose/Other.txt", "x");
	WritePack(Dir.File("P.npk"), {{"Extra.XPK", "x"}, {"Skip.ndd", "x"}});
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(Dir.File("loose").c_str());
	streams->AddSourcePack(Dir.File("P.npk").c_str());
	NUtilVector<NString> names;
	streams->ListFiles(names, "*.xpk", false);
	// Other.txt and Skip.ndd are filtered out by the pattern. The two that remain follow the order
	// in which their sources were added, and the ASSERT protects the indexing below.
	ASSERT_EQ(names.Count, 2u);
	EXPECT_STREQ(names.Data[0].getString(), "Loose.xpk");
	EXPECT_STREQ(names.Data[1].getString(), "Extra.XPK") << "pack suffixes match without regard to case";
}
