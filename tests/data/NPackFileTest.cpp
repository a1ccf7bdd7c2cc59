/*
 * Checks a pack format of a 16-byte header, entry data laid back to back and a directory of
 * 256-byte entries behind it. Some tests let NPackFile write a pack and then examine its raw bytes
 * or open it again; others build packs by hand to reach older headers, damaged directories and odd
 * names that the writer would not produce. Reading is tolerant and takes what the file really
 * holds, while editing is refused where a rewrite could harm the data. Changes reach their final
 * layout when a pack is closed or saved under another path, so those tests close the pack before
 * they inspect the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "data/NPackFile.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using testsupport::U32;
using testsupport::U32At;

namespace
{

// One 256-byte directory entry as the file holds it.
std::string Entry(const std::string& name, uint32_t offset, uint32_t size)
{
	// The name field is filled up with zeros to 248 bytes, and two 4-byte numbers complete the
	// 256. A name of exactly 248 bytes leaves no terminating zero, which the lookup test uses on
	// purpose.
	std::string e = name;
	e.resize(248, '\0');
	return e + U32(offset) + U32(size);
}

// A pack written by the writer holding entries of 10, 20 and 30 bytes ("a..", "b..", "c..").
std::string WriteThreeEntryPack(const testsupport::TempDir& dir)
{
	// Data starts behind the 16-byte header, so the entries lie at 16, 26 and 46 and the directory
	// begins at 76. Several tests below rely on these numbers. The checks use EXPECT because
	// gtest's ASSERT macros need a function returning void.
	const std::string path = dir.File("three.npk");
	NPackFile pack;
	EXPECT_TRUE(pack.OpenForWrite(path.c_str()));
	EXPECT_TRUE(pack.AddEntryFromData("data/First.ndd", std::string(10, 'a').data(), 10));
	EXPECT_TRUE(pack.AddEntryFromData("Second.bin", std::string(20, 'b').data(), 20));
	EXPECT_TRUE(pack.AddEntryFromData("Third.txt", std::string(30, 'c').data(), 30));
	EXPECT_TRUE(pack.Close());
	return path;
}

// Gives an entry's bytes, or "<absent>" when GetEntry refuses, so that an empty entry and a
// missing one stay distinguishable. The buffer passes to the caller on success and has to be freed
// with delete[].
std::string ReadEntry(NPackFile& pack, const char* name)
{
	char* buffer = nullptr;
	int length = -1;
	if (!pack.GetEntry(name, buffer, length))
		return "<absent>";
	std::string bytes(buffer, static_cast<size_t>(length));
	delete[] buffer;
	return bytes;
}

} // namespace

TEST(NPackFile, EmptyPackIsSixteenBytesOfHeader)
{
	testsupport::TempDir dir;
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(dir.File("empty.npk").c_str()));
	ASSERT_TRUE(pack.Close());
	const std::string bytes = testsupport::ReadFile(dir.File("empty.npk"));
	ASSERT_EQ(bytes.size(), 16u);
	EXPECT_EQ(bytes.substr(0, 4), ".npk");
	EXPECT_EQ(bytes.substr(4, 4), std::string("\x02\x00\x00\x00", 4)) << "version 2.0";
	// With no data the directory begins right after the header, at the very end of the file.
	EXPECT_EQ(U32At(bytes, 8), 16u) << "directory offset";
	EXPECT_EQ(U32At(bytes, 12), 0u) << "directory size";
}

TEST(NPackFile, ThreeEntriesLayOutBackToBackWithTheDirectoryAfterThem)
{
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	const std::string bytes = testsupport::ReadFile(path);
	// 16 + 10 + 20 + 30 = 76 and 3 * 256 = 768, together 844.
	ASSERT_EQ(bytes.size(), 844u) << "76 bytes of header and data, 768 of directory";
	EXPECT_EQ(U32At(bytes, 8), 76u);
	EXPECT_EQ(U32At(bytes, 12), 768u);
	// The offset field stands 248 bytes into a directory entry, behind the name; the size follows
	// it at 252.
	EXPECT_EQ(U32At(bytes, 76 + 248), 16u) << "first entry's offset";
	EXPECT_EQ(U32At(bytes, 76 + 256 + 248), 26u);
	EXPECT_EQ(U32At(bytes, 76 + 512 + 248), 46u);

	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	EXPECT_EQ(pack.GetEntryCount(), 3);
	EXPECT_EQ(ReadEntry(pack, "DATA/first.NDD"), std::string(10, 'a')) << "names compare without case";
	EXPECT_EQ(ReadEntry(pack, "third.TXT"), std::string(30, 'c'));
	EXPECT_EQ(pack.GetFileSizeP("second.bin"), 20);
	EXPECT_EQ(pack.GetFileSizeP("Missing"), -1);
	EXPECT_FALSE(pack.FileExistsP("First.ndd")) << "'/' is part of the name";
	EXPECT_TRUE(pack.Close());
}

TEST(NPackFile, DeletingTheMiddleEntryAndClosingCompactsTheData)
{
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	{
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForEdit(path.c_str()));
		// Takes the entry out of the directory. The test looks at the file only after Close, which
		// moves the data together.
		EXPECT_TRUE(pack.DeleteEntry("second.BIN"));
		EXPECT_FALSE(pack.DeleteEntry("second.bin")) << "already gone";
		ASSERT_TRUE(pack.Close());
	}
	const std::string bytes = testsupport::ReadFile(path);
	// The header and the two remaining entries: 16 + 10 + 30 = 56. The file must also be
	// shortened, or old directory bytes would stay behind the new end.
	EXPECT_EQ(U32At(bytes, 8), 56u) << "directory offset after compaction";
	EXPECT_EQ(bytes.size(), 56u + 512u) << "the file ends after its directory";

	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	int size = 0, offset = 0;
	char* packPath = nullptr;
	ASSERT_TRUE(pack.GetFileInfo("Third.txt", size, offset, packPath));
	// 16 + 10 = 26, where the deleted entry used to begin; before, the third one stood at 46.
	EXPECT_EQ(offset, 26) << "the third entry moved down over the hole";
	EXPECT_EQ(size, 30);
	EXPECT_STREQ(packPath, path.c_str());
	EXPECT_EQ(ReadEntry(pack, "Third.txt"), std::string(30, 'c'));
	EXPECT_EQ(ReadEntry(pack, "data/First.ndd"), std::string(10, 'a'));
}

TEST(NPackFile, LegacyHeaderReadsButRefusesEditing)
{
	testsupport::TempDir dir;
	// "npk." then directory offset and size; data starts at byte 12.
	const std::string data = "hello";
	// The older header has no version fields and is 12 bytes long. The five data bytes begin at
	// 12, which puts the directory at 17.
	const std::string legacy = std::string("npk.") + U32(12 + 5) + U32(256) + data + Entry("Old/Greeting.txt", 12, 5);
	const std::string path = dir.Write("legacy.npk", legacy);

	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(path.c_str()));
	EXPECT_EQ(ReadEntry(reader, "old/greeting.txt"), "hello");
	EXPECT_EQ(reader.Header.MajorVersion, 0);
	EXPECT_TRUE(reader.Close());

	NPackFile editor;
	// Writing a 16-byte header over the 12-byte one would run over bytes 12 to 15, which belong to
	// the first entry. The pack is therefore refused before anything is written.
	EXPECT_FALSE(editor.OpenForEdit(path.c_str())) << "a rewrite would cover the first 4 data bytes";
	EXPECT_FALSE(editor.IsOpen());
	EXPECT_EQ(testsupport::ReadFile(path), legacy) << "the legacy pack is left untouched";
}

TEST(NPackFile, AnyOtherMagicIsReadWithTheLegacyLayout)
{
	// Nothing rejects a pack by its first four bytes: without ".npk" there are no version fields.
	for (const char* magic : {"npk.", "ABCD"})
	{
		testsupport::TempDir dir;
		// Three bytes of data behind a 12-byte header put the directory at 15. Read with the
		// 16-byte layout, the fields would be taken from the wrong places.
		const std::string bytes = std::string(magic) + U32(12 + 3) + U32(256) + "xyz" + Entry("Entry.bin", 12, 3);
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForRead(dir.Write("any.npk", bytes).c_str())) << magic;
		EXPECT_EQ(pack.Header.DirectoryOffset, 15u) << magic;
		EXPECT_EQ(ReadEntry(pack, "ENTRY.BIN"), "xyz") << magic;
	}
}

TEST(NPackFile, NamesLongerThanTheFieldAreRefused)
{
	testsupport::TempDir dir;
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(dir.File("names.npk").c_str()));
	// The field has 248 bytes and one is needed for the terminating zero, so 247 is the longest
	// name that fits.
	const std::string longest(247, 'n');
	const std::string tooLong(248, 'n');
	EXPECT_TRUE(pack.AddEntryFromData(longest.c_str(), "x", 1));
	EXPECT_FALSE(pack.AddEntryFromData(tooLong.c_str(), "y", 1)) << "would leave no terminating zero";
	// A refused entry must leave no trace in the directory.
	EXPECT_EQ(pack.GetEntryCount(), 1);
	ASSERT_TRUE(pack.Close());

	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(dir.File("names.npk").c_str()));
	EXPECT_EQ(ReadEntry(reader, longest.c_str()), "x");
}

TEST(NPackFile, DamagedDirectoriesAreClampedToWhatTheFileHolds)
{
	struct Case
	{
		const char* Label;
		uint32_t DirectorySize;
		std::string Tail; // bytes after the two written entries
		int Expected;
	};
	// Entries are counted from the smaller of the stated size and the bytes present, in whole
	// units of 256. 700 / 256 gives 2. For the huge size, 512 bytes are present and give 2. In the
	// last case 768 are stated but 512 + 100 = 612 are there, which again gives 2.
	const Case cases[] = {
	    {"size 700 gives two entries", 700, "", 2},
	    {"a size far beyond the file", 0xFFFFFF00u, "", 2},
	    {"a directory cut inside the third entry", 3 * 256, std::string(100, 'z'), 2},
	};
	for (const Case& c : cases)
	{
		testsupport::TempDir dir;
		const std::string bytes = std::string(".npk") + std::string("\x02\x00\x00\x00", 4) + U32(16 + 4) +
		                          U32(c.DirectorySize) + "abcd" + Entry("A", 16, 2) + Entry("B", 18, 2) + c.Tail;
		const std::string path = dir.Write("damaged.npk", bytes);
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForRead(path.c_str())) << c.Label;
		EXPECT_EQ(pack.GetEntryCount(), c.Expected) << c.Label;
		EXPECT_EQ(ReadEntry(pack, "B"), "cd") << c.Label;
	}
}

TEST(NPackFile, DamagedPacksAreReadButNotEdited)
{
	// Compaction and the rewrite take sizes at their word: a damaged pack would make them move or write
	// bytes that the file does not hold, so it is only ever read.
	const struct
	{
		const char* Label;
		uint32_t DirectorySize;
		uint32_t SecondSize;
		bool Editable;
	} cases[] = {
	    {"a sound pack (size 700 is two entries)", 700, 2, true},
	    {"a directory cut short", 3 * 256, 2, false},
	    {"an entry reaching past the end of the file", 2 * 256, 0x7FFFFFF0u, false},
	};
	for (const auto& c : cases)
	{
		testsupport::TempDir dir;
		// Entry B starts at 18 and in the last case claims nearly 2 GiB, while the file ends after
		// 20 + 512 = 532 bytes. Entry A is sound in all three cases and has to stay readable.
		const std::string bytes = std::string(".npk") + std::string("\x02\x00\x00\x00", 4) + U32(16 + 4) +
		                          U32(c.DirectorySize) + "abcd" + Entry("A", 16, 2) + Entry("B", 18, c.SecondSize);
		const std::string path = dir.Write("damaged.npk", bytes);
		NPackFile reader;
		EXPECT_TRUE(reader.OpenForRead(path.c_str())) << c.Label;
		EXPECT_EQ(ReadEntry(reader, "A"), "ab") << c.Label;

		NPackFile editor;
		// A size that is no multiple of 256 alone does not prevent editing, as long as the file
		// holds the stated bytes. A stated size beyond the end of the file does, and so does an
		// entry that ends there.
		EXPECT_EQ(editor.OpenForEdit(path.c_str()), c.Editable) << c.Label;
		EXPECT_EQ(editor.IsOpen(), c.Editable) << c.Label;
		if (!c.Editable)
			EXPECT_EQ(testsupport::ReadFile(path), bytes) << c.Label << ": left untouched";
		else
			EXPECT_TRUE(editor.Close()) << c.Label;
	}
}

TEST(NPackFile, EntriesReachingPastTheFileAreNotRead)
{
	testsupport::TempDir dir;
	const std::string bytes = std::string(".npk") + std::string("\x02\x00\x00\x00", 4) + U32(16 + 4) + U32(256) +
	                          "abcd" + Entry("Huge", 16, 0x7FFFFFF0u);
	const std::string path = dir.Write("huge.npk", bytes);
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	// Both outputs start with values that a failure must not leave behind, so the checks below
	// prove that GetEntry resets them. The pointer itself is never dereferenced.
	char* buffer = reinterpret_cast<char*>(1);
	int length = 0;
	EXPECT_FALSE(pack.GetEntry("Huge", buffer, length)) << "no 2 GiB allocation for a damaged size";
	EXPECT_EQ(buffer, nullptr);
	EXPECT_EQ(length, -1);
}

TEST(NPackFile, LookUpsOfAReadPackFindTheFirstEntryOfANameInAnyCase)
{
	// A directory written by hand: names twice (in one case and in two), a name filling its whole field,
	// an empty name, and bytes outside ASCII letters, which compare as they are. A pack open for reading
	// answers from its index of names, a pack open for editing by scanning: both must agree.
	const std::string full(NPackFileContent::NameBytes, 'f');
	// Each entry owns one pair of letters, so the bytes returned tell which entry was found: "AA"
	// is the first "Same" and "BB" would be the second. The 16 data bytes put the directory at 32.
	const std::string bytes = std::string(".npk") + std::string("\x02\x00\x00\x00", 4) + U32(16 + 16) + U32(7 * 256) +
	                          "AAbbCCddEEffGGhh" + Entry("Same", 16, 2) + Entry("same", 18, 2) +
	                          Entry("data/Twice.ndd", 20, 2) + Entry("DATA/twice.NDD", 22, 2) + Entry(full, 24, 2) +
	                          Entry("", 26, 2) + Entry("\xC3\x84ra", 28, 2);
	const struct
	{
		const char* Label;
		std::string Name;
		std::string Expected;
	} cases[] = {
	    {"a name twice in two cases: the first", "SAME", "AA"},
	    {"the second spelling still finds the first", "same", "AA"},
	    {"a name with a folder in the other case", "Data/TWICE.ndd", "CC"},
	    {"a name filling its field ends one byte early", std::string(NPackFileContent::MaxNameLength, 'F'), "EE"},
	    {"the empty name", "", "ff"},
	    {"bytes outside ASCII letters as they are", "\xC3\x84RA", "GG"},
	    {"bytes outside ASCII letters are not folded", "\xC3\xA4ra", "<absent>"},
	    {"an absent name", "Other", "<absent>"},
	    {"a prefix of a name", "Sam", "<absent>"},
	};
	testsupport::TempDir dir;
	const std::string path = dir.Write("names.npk", bytes);
	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(path.c_str()));
	NPackFile editor;
	// Uses a copy of the file, so that closing the editor cannot rewrite the pack the reader has
	// open.
	ASSERT_TRUE(editor.OpenForEdit(dir.Write("edit.npk", bytes).c_str()));
	for (const auto& c : cases)
	{
		EXPECT_EQ(ReadEntry(reader, c.Name.c_str()), c.Expected) << c.Label;
		EXPECT_EQ(ReadEntry(editor, c.Name.c_str()), c.Expected) << c.Label << " (scanned)";
		// Equal bytes could still come from different entries, so the index of the entry found is
		// compared too.
		EXPECT_EQ(reader.Find(c.Name.c_str()), editor.Find(c.Name.c_str())) << c.Label;
	}
	EXPECT_EQ(reader.Find(nullptr), -1);

	// Closed, the index is gone with the pack: nothing is found.
	ASSERT_TRUE(reader.Close());
	EXPECT_EQ(ReadEntry(reader, "Same"), "<absent>");
	EXPECT_FALSE(reader.FileExistsP("Same"));
	ASSERT_TRUE(reader.OpenForRead(path.c_str()));
	EXPECT_EQ(ReadEntry(reader, "same"), "AA") << "opened again, the index is made again";
	EXPECT_TRUE(editor.Close());
}

TEST(NPackFile, APackCutShortAfterItOpenedRefusesTheEntriesItNoLongerHolds)
{
	// A pack open for reading is bounded by its length when it opened; a file cut short meanwhile (an
	// update under a running program) still yields the entries it wholly holds and refuses the others,
	// never handing out zeros or bytes from elsewhere as an entry's content.
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	// 31 bytes remain: the header, all 10 bytes of the first entry and 5 of the second's 20. The
	// directory at 76 is cut off as well, so finding the first entry relies on what was read when
	// the pack was opened.
	ASSERT_EQ(truncate(path.c_str(), 16 + 10 + 5), 0);
	EXPECT_EQ(ReadEntry(pack, "data/first.ndd"), std::string(10, 'a')) << "an entry wholly kept";
	EXPECT_EQ(ReadEntry(pack, "SECOND.BIN"), "<absent>") << "an entry cut inside";
	EXPECT_EQ(ReadEntry(pack, "Third.txt"), "<absent>") << "an entry wholly gone";
	char* buffer = nullptr;
	int length = -1;
	EXPECT_FALSE(pack.GetEntry("Third.txt", buffer, length));
	EXPECT_EQ(buffer, nullptr);
	EXPECT_EQ(length, -1);
}

TEST(NPackFile, EntriesIterateByIndexAndListByPattern)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("list.npk");
	{
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
		// The length is given apart from the data, because this entry begins with a zero byte and
		// would count as empty if measured as a C string.
		ASSERT_TRUE(pack.AddEntryFromData("One.ndd", "\x00\x01", 2));
		ASSERT_TRUE(pack.AddEntryFromData("Two.NDD", "", 0));
		ASSERT_TRUE(pack.AddEntryFromData("Three.ini", "k=v", 3));
		ASSERT_TRUE(pack.Close());
	}
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));

	// GetEntry returns the index of the next entry, or 0 after the last. As 0 is also the first
	// index, the loop has to test at its end; a while loop would not run at all.
	std::string visited;
	int index = 0;
	do
	{
		char* buffer = nullptr;
		int length = -1;
		const int next = pack.GetEntry(index, buffer, length);
		// Holds for the entry of length 0 too: an empty entry still yields a buffer, which has to
		// be freed like the others. It has one byte more than the length, for the terminating
		// zero.
		ASSERT_NE(buffer, nullptr);
		EXPECT_EQ(buffer[length], 0) << "binary entries are still terminated";
		visited += std::to_string(length) + ",";
		delete[] buffer;
		index = next;
	} while (index != 0);
	EXPECT_EQ(visited, "2,0,3,");

	char* name = nullptr;
	int size = 0;
	EXPECT_EQ(pack.GetEntryDetails(2, name, size), 0) << "the last entry ends the walk";
	EXPECT_STREQ(name, "Three.ini");
	delete[] name;
	// Past the end the result is 0 as well, the same as for the last entry. The null name is what
	// tells the two apart.
	EXPECT_EQ(pack.GetEntryDetails(5, name, size), 0);
	EXPECT_EQ(name, nullptr);

	const struct
	{
		const char* Pattern;
		uint32_t Count;
	} patterns[] = {{"*.ndd", 2}, {"*.INI", 1}, {"*", 3}, {"One.ndd", 3}, {"*.longer-than-any-name", 0}};
	// "*.ndd" finds both spellings of the extension, as case is ignored. A pattern without a star
	// does not filter, so "One.ndd" lists all three entries. An ending longer than the names
	// themselves simply matches none.
	for (const auto& p : patterns)
	{
		NUtilVector<NString> out;
		pack.ListFiles(out, p.Pattern);
		EXPECT_EQ(out.Count, p.Count) << p.Pattern;
	}
}

TEST(NPackFile, PopenPositionsAHandleAtTheEntry)
{
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	NPackFile pack;
	FILE* handle = nullptr;
	// A closed pack gives 0, the same result as success, so a caller has to look at the handle
	// too. A name that is not in the pack gives 2.
	EXPECT_EQ(pack.popen(&handle, "Third.txt"), 0) << "closed pack";
	EXPECT_EQ(handle, nullptr);
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	EXPECT_EQ(pack.popen(&handle, "Nope"), 2);
	ASSERT_EQ(pack.popen(&handle, "second.bin"), 0);
	ASSERT_NE(handle, nullptr);
	char bytes[22] = {};
	ASSERT_EQ(fread(bytes, 1, 22, handle), 22u);
	// Nothing marks the end of the entry on a plain file handle. Two bytes more than the 20 of the
	// entry are read on purpose, and they come from the third entry. A caller has to limit its
	// reads by the entry's size and close the handle itself.
	EXPECT_EQ(std::string(bytes, 22), std::string(20, 'b') + "cc") << "the handle runs on into the next entry";
	fclose(handle);
}

TEST(NPackFile, PopenOfAnUnreachableOffsetHandsOutNoHandle)
{
	// Offsets past the signed range of a 32-bit long cannot be reached by the 32-bit build's positioning;
	// callers close nothing on failure, so a handle given out then would stay open for the whole run.
	testsupport::TempDir dir;
	for (uint32_t offset : {0x80000000u, 0xFFFFFF00u})
	{
		const std::string bytes = std::string(".npk") + std::string("\x02\x00\x00\x00", 4) + U32(16 + 4) + U32(256) +
		                          "abcd" + Entry("Far", offset, 4);
		const std::string path = dir.Write("far.npk", bytes);
		NPackFile pack;
		ASSERT_TRUE(pack.OpenForRead(path.c_str()));
		FILE* handle = nullptr;
		const int result = pack.popen(&handle, "Far");
		// Both outcomes are accepted, because they depend on the width of long. With 64 bits the
		// handle can be placed far behind the end and reading yields nothing; with 32 bits
		// positioning fails and no handle may come out.
		if (result == 0)
		{
			ASSERT_NE(handle, nullptr) << offset;
			char byte = 0;
			EXPECT_EQ(fread(&byte, 1, 1, handle), 0u) << offset << ": positioned past the end";
			fclose(handle);
		}
		else
		{
			EXPECT_EQ(handle, nullptr) << offset << ": a failed positioning keeps its handle";
		}
		EXPECT_TRUE(pack.Close());
	}
}

TEST(NPackFile, AFailedRewriteKeepsTheWrittenPack)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("keep.npk");
	// A folder where the temporary copy would go makes the final rewrite fail.
	ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0777), 0);
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForWrite(path.c_str()));
	ASSERT_TRUE(pack.AddEntryFromData("Kept.txt", "kept", 4));
	// By now the data and a directory are on disk, and just the last step, which goes through the
	// temporary copy, cannot be done. The pack must then stay as it is rather than be lost.
	EXPECT_FALSE(pack.Close()) << "the failure is reported";

	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(path.c_str()));
	EXPECT_EQ(ReadEntry(reader, "Kept.txt"), "kept") << "the pack on disk is whole";
}

TEST(NPackFile, SaveAsWritesTheCompactedPackToTheNewPath)
{
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	NPackFile pack;
	ASSERT_TRUE(pack.OpenForEdit(path.c_str()));
	ASSERT_TRUE(pack.DeleteEntry("data/First.ndd"));
	ASSERT_TRUE(pack.SaveAs(dir.File("copy.npk").c_str()));
	const std::string copy = testsupport::ReadFile(dir.File("copy.npk"));
	// Two entries remain: 16 + 20 + 30 = 66 bytes up to the directory and 2 * 256 = 512 for it,
	// 578 in all. The hole left by the first entry is not copied.
	ASSERT_EQ(copy.size(), 16u + 50u + 512u);
	EXPECT_EQ(U32At(copy, 8), 66u);

	NPackFile reader;
	ASSERT_TRUE(reader.OpenForRead(dir.File("copy.npk").c_str()));
	EXPECT_EQ(ReadEntry(reader, "Second.bin"), std::string(20, 'b'));
	EXPECT_EQ(ReadEntry(reader, "Third.txt"), std::string(30, 'c'));
	EXPECT_FALSE(reader.FileExistsP("data/First.ndd"));
}

TEST(NPackFile, EditingRequiresAWritablePack)
{
	testsupport::TempDir dir;
	const std::string path = WriteThreeEntryPack(dir);
	NPackFile pack;
	// The order matters here, since one object goes through the states closed, open for reading
	// and closed again, with the refused calls checked in each.
	EXPECT_FALSE(pack.AddEntryFromData("X", "x", 1)) << "closed";
	ASSERT_TRUE(pack.OpenForRead(path.c_str()));
	EXPECT_FALSE(pack.AddEntryFromData("X", "x", 1)) << "read-only";
	EXPECT_FALSE(pack.DeleteEntry("Third.txt"));
	// The refused second open must not disturb the first: the Close that follows still succeeds.
	EXPECT_FALSE(pack.OpenForRead(path.c_str())) << "already open";
	EXPECT_TRUE(pack.Close());
	EXPECT_FALSE(pack.Close()) << "not open";
	EXPECT_FALSE(pack.OpenForRead(dir.File("missing.npk").c_str()));
}
