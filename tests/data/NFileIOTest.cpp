/*
 * Checks the file helpers against real files in temporary folders: sizes and whole reads,
 * checksums, copying and moving, length-prefixed strings, listings, per-user folders and version
 * comparison. Most tests build exact bytes on disk, call a helper and compare both its result and
 * what is left on disk or in the caller's buffer. Output arguments are often given a wrong value
 * first, so that a helper which fails to set them is noticed. The per-user tests also depend on
 * process-wide state, namely the data home and NCore's static members.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/NCore.h"
#include "data/NFileIO.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

namespace
{
std::string Str(const NString& text)
{
	// getString may give null for an empty NString, and building a std::string from null is
	// undefined, so null is turned into empty text.
	return text.getString() != nullptr ? text.getString() : "";
}

std::vector<std::string> Names(const NUtilVector<NString>& list)
{
	// The list's order is kept, so a comparison with a fixed vector checks the order as well as
	// the names.
	std::vector<std::string> names;
	for (uint32_t i = 0; i < list.Count; ++i)
		names.push_back(Str(list.Data[i]));
	return names;
}

// A stored length (which may disagree with the bytes) then the bytes.
std::string Prefixed(uint32_t length, const std::string& bytes)
{
	return testsupport::U32(length) + bytes;
}
} // namespace

TEST(NFileIO, ExistenceSizeAndWholeReads)
{
	testsupport::TempDir dir;
	const std::string path = dir.Write("five.txt", "hello");
	EXPECT_TRUE(FileExists(path.c_str()));
	EXPECT_TRUE(FileExists(dir.Path().c_str())) << "a folder opens for reading on this platform";
	EXPECT_FALSE(FileExists(dir.File("missing").c_str()));
	EXPECT_FALSE(FileExists(""));
	EXPECT_FALSE(FileExists(nullptr));
	EXPECT_FALSE(FolderExists(dir.Path().c_str()));

	FILE* file = std::fopen(path.c_str(), "rb");
	ASSERT_NE(file, nullptr);
	// Reading one byte moves the position to 1, so the check for position 0 below shows that
	// GetFileSize rewinds.
	std::fgetc(file);
	EXPECT_EQ(GetFileSize(file), 5);
	EXPECT_EQ(std::ftell(file), 0L) << "the position is left at the start";

	char* text = nullptr;
	// The buffer is allocated by the call and freed by the caller with delete[]. The result counts
	// the 5 bytes of text without the terminator.
	EXPECT_EQ(ReadFileToBuffer(file, text, false), 5);
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "hello") << "terminated";
	delete[] text;
	EXPECT_EQ(ReadFileToBuffer(file, text, true), 5);
	// With true as the last argument just the 5 bytes are compared, as no terminator may be relied
	// on in this form.
	EXPECT_EQ(std::memcmp(text, "hello", 5), 0);
	delete[] text;
	std::fseek(file, 2, SEEK_SET);
	EXPECT_EQ(GetFileBytesToEnd(file), 3) << "from the position to the end";
	EXPECT_EQ(std::ftell(file), 2L) << "the position is kept";
	std::fseek(file, 0, SEEK_END);
	EXPECT_EQ(GetFileBytesToEnd(file), 0);
	std::fclose(file);
	EXPECT_EQ(GetFileSize(nullptr), -1);
	EXPECT_EQ(GetFileBytesToEnd(nullptr), -1);

	EXPECT_EQ(ReadFileToBuffer(path.c_str(), text, false), 5) << "by path";
	ASSERT_NE(text, nullptr);
	EXPECT_STREQ(text, "hello");
	delete[] text;
	// The pointer still holds the address freed above, so finding null afterwards shows that a
	// failed read resets it. A caller may then use delete[] on it without freeing twice.
	EXPECT_EQ(ReadFileToBuffer(dir.File("missing").c_str(), text, false), -1);
	EXPECT_EQ(text, nullptr);
	EXPECT_EQ(ReadFileToBuffer(static_cast<const char*>(nullptr), text, true), -1);
}

TEST(NFileIO, Checksum)
{
	// The sums match an XOR of the file's four-byte little-endian words, with a short last word
	// filled up with zeros. For "abcde" the words are 0x64636261 and 0x00000065, and 0x61 ^ 0x65
	// is 0x04, giving 0x64636204. Two equal words cancel to 0, the same sum as an empty file has,
	// so success has to be read from the return value and not from the sum.
	testsupport::TempDir dir;
	const struct
	{
		const char* Name;
		std::string Bytes;
		uint32_t Sum;
	} cases[] = {
	    {"abc", "abc", 0x00636261u},
	    {"abcde", "abcde", 0x64636204u},
	    {"twice", "wxyzwxyz", 0u},
	    {"empty", "", 0u},
	};
	for (const auto& c : cases)
	{
		uint32_t sum = 0xDEAD;
		EXPECT_TRUE(GetChecksum(dir.Write(c.Name, c.Bytes).c_str(), sum)) << c.Name;
		EXPECT_EQ(sum, c.Sum) << c.Name;
	}
	// A failed call still writes the sum: 7 becomes 0.
	uint32_t sum = 7;
	EXPECT_FALSE(GetChecksum(dir.File("missing").c_str(), sum));
	EXPECT_EQ(sum, 0u);
	EXPECT_FALSE(GetChecksum("", sum));
}

TEST(NFileIO, CopyMoveAndDelete)
{
	testsupport::TempDir dir;
	const std::string big(20000, 'q'); // several copy chunks
	const std::string a = dir.Write("a.bin", big);
	const std::string b = dir.Write("b.bin", "keep");

	// The last argument allows overwriting. Without it an existing destination makes the call fail
	// and leaves both files alone.
	EXPECT_FALSE(XMoveFile(a.c_str(), b.c_str(), false));
	EXPECT_EQ(testsupport::ReadFile(a), big) << "both files as they were";
	EXPECT_EQ(testsupport::ReadFile(b), "keep");

	EXPECT_FALSE(XCopyFile(a.c_str(), b.c_str(), false));
	EXPECT_TRUE(XCopyFile(a.c_str(), b.c_str(), true));
	EXPECT_EQ(testsupport::ReadFile(b), big);

	const std::string c = dir.File("c.bin");
	EXPECT_TRUE(XMoveFile(b.c_str(), c.c_str(), false));
	EXPECT_FALSE(testsupport::Exists(b));
	EXPECT_EQ(testsupport::ReadFile(c), big);

	// The destination a.bin still exists here, so this rename succeeds because overwriting is
	// allowed.
	EXPECT_TRUE(XRenameFile(c.c_str(), a.c_str(), true));
	EXPECT_FALSE(testsupport::Exists(c));

	const std::string missing = dir.File("none");
	// The rename above took c.bin away, so finding it afterwards would mean that the failed copy
	// had created it.
	EXPECT_FALSE(XCopyFile(missing.c_str(), c.c_str(), true));
	EXPECT_FALSE(testsupport::Exists(c)) << "no destination without a source";
	EXPECT_FALSE(FileCopy(missing.c_str(), c.c_str()));
	EXPECT_FALSE(testsupport::Exists(c));
	EXPECT_FALSE(XMoveFile(a.c_str(), "", true)) << "an empty destination moves nothing";
	EXPECT_TRUE(testsupport::Exists(a));

	EXPECT_TRUE(XDeleteFile(a.c_str()));
	EXPECT_FALSE(testsupport::Exists(a));
	EXPECT_FALSE(XDeleteFile(a.c_str()));
	EXPECT_FALSE(XDeleteFile(""));

	EXPECT_EQ(XCreateFolder(dir.File("sub").c_str()), 0);
	EXPECT_NE(XCreateFolder(dir.File("sub").c_str()), 0) << "already there";
	EXPECT_NE(XCreateFolder(dir.File("x/y/z").c_str()), 0) << "one level only";
}

TEST(NFileIO, TransferOntoTheSameFileKeepsIt)
{
	// Opening the destination for writing would empty the source when both are one file, and
	// deleting the destination first could lose it. The three destinations are the same path, the
	// same path spelled with "/./", and a hard link. Comparing the path texts would catch just the
	// first, so the helpers have to recognise the file itself.
	testsupport::TempDir dir;
	const std::string a = dir.Write("same.bin", "only copy");
	const std::string link = dir.File("link.bin");
	ASSERT_EQ(::link(a.c_str(), link.c_str()), 0);
	const std::string dotted = dir.Path() + "/./same.bin";

	const struct
	{
		const char* Name;
		bool (*Transfer)(const char*, const char*, bool);
	} cases[] = {
	    {"copy", &XCopyFile},
	    {"move", &XMoveFile},
	    {"rename", &XRenameFile},
	    {"plain copy", [](const char* from, const char* to, bool) { return FileCopy(from, to); }},
	};
	// The cases run one after another on the same file, so damage done by one also fails those
	// after it.
	for (const auto& c : cases)
	{
		for (const std::string& destination : {a, dotted, link})
		{
			EXPECT_TRUE(c.Transfer(a.c_str(), destination.c_str(), true)) << c.Name << " onto " << destination;
			EXPECT_EQ(testsupport::ReadFile(a), "only copy") << c.Name << " onto " << destination;
		}
	}
	EXPECT_EQ(testsupport::ReadFile(link), "only copy");
}

TEST(NFileIO, LengthPrefixedStrings)
{
	testsupport::TempDir dir;
	const std::string path = dir.File("strings.bin");
	FILE* out = std::fopen(path.c_str(), "wb");
	ASSERT_NE(out, nullptr);
	// An explicit length writes a part of the text: 3 of "abcdef" stores the length 3 and then
	// "abc".
	EXPECT_TRUE(WriteString(out, "abcdef", 3));
	EXPECT_TRUE(WriteString(out, NString("text")));
	EXPECT_TRUE(WriteString(out, NHashedString("Name", false)));
	EXPECT_TRUE(WriteString(out, NString()));
	std::fclose(out);
	EXPECT_EQ(testsupport::ReadFile(path),
	          Prefixed(3, "abc") + Prefixed(4, "text") + Prefixed(4, "Name") + Prefixed(0, ""));

	FILE* in = std::fopen(path.c_str(), "rb");
	ASSERT_NE(in, nullptr);
	EXPECT_EQ(Str(ReadString(in)), "abc");
	EXPECT_EQ(Str(ReadString(in)), "text");
	// The file holds "Name" with its capital, yet the value read equals one built from "name", so
	// these hashed strings compare without regard to case.
	EXPECT_EQ(ReadHashedString(in, false), NHashedString("name", false));
	EXPECT_EQ(Str(ReadString(in)), "");
	char buffer[8];
	// A failed read still leaves an empty terminated string in the buffer, so the caller never
	// sees old contents.
	EXPECT_FALSE(ReadCharArray(in, buffer, sizeof(buffer))) << "at the end of the file";
	EXPECT_STREQ(buffer, "");
	std::fclose(in);
}

TEST(NFileIO, OverlongStringsAreCutAndTheRestDropped)
{
	testsupport::TempDir dir;
	const std::string longText(1500, 'L');
	const std::string path =
	    dir.Write("long.bin", Prefixed(1500, longText) + Prefixed(10, "0123456789") + Prefixed(2, "ok"));

	FILE* in = std::fopen(path.c_str(), "rb");
	ASSERT_NE(in, nullptr);
	// Of the 1500 bytes, 1023 are kept and 477 skipped. The skipping matters, because the next
	// read would otherwise take text for a length.
	EXPECT_EQ(Str(ReadString(in)), std::string(1023, 'L')) << "1023 bytes of text at most";
	char small[4];
	// Four bytes hold three characters and the terminator. Cutting is not a failure, so the call
	// returns true even though seven characters are dropped.
	EXPECT_TRUE(ReadCharArray(in, small, sizeof(small)));
	EXPECT_STREQ(small, "012") << "cut to the buffer";
	EXPECT_EQ(Str(ReadString(in)), "ok") << "the position is after each whole string";
	std::fclose(in);

	// A length running past the end of the file keeps what was there and reports failure.
	const std::string truncated = dir.Write("short.bin", Prefixed(100, "abc"));
	in = std::fopen(truncated.c_str(), "rb");
	ASSERT_NE(in, nullptr);
	char buffer[16];
	// The stored length says 100 but 3 bytes follow. A caller that ignores the result would take
	// "abc" for the whole string.
	EXPECT_FALSE(ReadCharArray(in, buffer, sizeof(buffer)));
	EXPECT_STREQ(buffer, "abc");
	std::fclose(in);
}

TEST(NFileIO, StringsEndingInACutImageCodeStayInsideTheBuffer)
{
	// A string that ends in a 0x7F ends at its zero byte: never in the bytes of an earlier, longer string or
	// past the end of the buffer for a string of the largest length kept.
	testsupport::TempDir dir;
	// 1022 letters and the 0x7F make 1023 bytes, the largest length kept, so the code byte is the
	// last one before the terminator.
	const std::string longest = std::string(1022, 'y') + "\x7F";
	const std::string path =
	    dir.Write("codes.bin", Prefixed(40, std::string(40, 'x')) + Prefixed(3, "ab\x7F") + Prefixed(1023, longest) +
	                               Prefixed(40, std::string(40, 'x')) + Prefixed(2, "c\x7F"));
	// Built from the reported length and not from the first zero byte, so extra bytes counted
	// after the 0x7F would show up.
	auto bytes = [](const NString& text) { return std::string(text.getString(), size_t(text.GetLength())); };
	FILE* in = std::fopen(path.c_str(), "rb");
	ASSERT_NE(in, nullptr);
	EXPECT_EQ(bytes(ReadString(in)), std::string(40, 'x'));
	// The read buffer is measured within itself: its zeros after the 0x7F end the text there.
	EXPECT_EQ(bytes(ReadString(in)), "ab\x7F") << "after a longer string";
	EXPECT_EQ(bytes(ReadString(in)), longest) << "at the end of the buffer";
	EXPECT_EQ(bytes(NString(ReadHashedString(in, true))), std::string(40, 'x'));
	EXPECT_EQ(bytes(NString(ReadHashedString(in, true))), "c\x7F") << "the hashed form after a longer string";
	std::fclose(in);
}

TEST(NFileIO, ListingWithPatterns)
{
	testsupport::TempDir dir;
	dir.Write("a.xdd", "");
	dir.Write("b.txt", "");
	dir.Write("maps/inner.xdd", "");
	dir.Write("old.xdd/nested.xdd", "");
	dir.Write("old.xdd/skip.txt", "");
	const std::string root = dir.Path() + "/";

	NUtilVector<NString> files;
	// The pattern is applied to folder names too: "old.xdd" matches and is entered, "maps" does
	// not, so maps/inner.xdd is missing although its own name matches.
	ListAllFiles(root.c_str(), "*.xdd", files, true, nullptr);
	EXPECT_EQ(Names(files), (std::vector<std::string>{"a.xdd", "old.xdd/nested.xdd"}))
	    << "only folders that match are descended into";

	NUtilVector<NString> flat;
	flat.push(NString("kept"));
	ListAllFiles(root.c_str(), "*", flat, false, nullptr);
	EXPECT_EQ(Names(flat), (std::vector<std::string>{"kept", "a.xdd", "b.txt"})) << "appends, files only";

	NUtilVector<NString> folders;
	ListAllFolders(root.c_str(), "*", folders, true, nullptr);
	EXPECT_EQ(Names(folders), (std::vector<std::string>{"maps", "old.xdd"}));

	NUtilVector<NString> inside;
	// The subfolder given last is where the search starts, and it stays in front of each name
	// found.
	ListAllFiles(root.c_str(), "*", inside, false, "old.xdd/");
	EXPECT_EQ(Names(inside), (std::vector<std::string>{"old.xdd/nested.xdd", "old.xdd/skip.txt"}));

	NUtilVector<NString> none;
	ListAllFiles(root.c_str(), "*.none", none, true, nullptr);
	EXPECT_EQ(none.Count, 0u);
}

TEST(NFileIO, PerUserFolders)
{
	testsupport::TempDataHome home;
	const std::string base = home.Path() + "/Drellwick Games/Vorn Core/";

	char out[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(GetLocalAppDataPath(out, "Vorn Core", "Config/", true));
	EXPECT_EQ(std::string(out), base + "Config/");
	EXPECT_TRUE(testsupport::Exists(base + "Config"));

	// Input and output share one buffer here, so the subfolder has to be read before the base path
	// is written over it.
	std::strcpy(out, "Logs/");
	ASSERT_TRUE(GetLocalAppDataPath(out, "Vorn Core", out, false)) << "out may hold the subfolder";
	EXPECT_EQ(std::string(out), base + "Logs/");
	EXPECT_FALSE(testsupport::Exists(base + "Logs")) << "not created without create";

	ASSERT_TRUE(GetLocalAppDataPath(out, "Vorn Core", nullptr, false));
	EXPECT_EQ(std::string(out), base);

	const NString saves = GetGameDataPath(NString("Profiles/One"), PATH_TARGET_FOLDER);
	EXPECT_EQ(Str(saves), base + "Profiles/One/");
	EXPECT_TRUE(testsupport::Exists(base + "Profiles/One"));
}

TEST(NFileIO, PerUserFolderTooLongForTheBufferIsRefused)
{
	testsupport::TempDataHome home;
	const std::string deep = home.Path() + "/" + std::string(200, 'd') + "/" + std::string(40, 'e');
	setenv("XDG_DATA_HOME", deep.c_str(), 1);
	// The 16 extra bytes are filled with 'z' and lie beyond the size the function may use, so a
	// write past the limit changes out[NFILEIO_PATH_SIZE].
	char out[NFILEIO_PATH_SIZE + 16];
	std::memset(out, 'z', sizeof(out));
	EXPECT_FALSE(GetLocalAppDataPath(out, "Vorn Core", "Config/", false));
	EXPECT_STREQ(out, "");
	EXPECT_EQ(out[NFILEIO_PATH_SIZE], 'z') << "nothing written past the buffer";
	const NString whole = GetGameDataPath(NString("Saves"), PATH_TARGET_FILE);
	EXPECT_GT(whole.GetLength(), NFILEIO_PATH_SIZE) << "the string form has no such limit";
}

TEST(NFileIO, PerUserFolderWithoutSettings)
{
	// These statics are shared by the whole test program and are put back at the end. The checks
	// between are EXPECT and not ASSERT, because an early return would skip that and leave later
	// tests without settings.
	NCore* saved = NCore::Instance;
	NCore::Instance = nullptr;
	NCore::WantsToQuit = true;
	char out[NFILEIO_PATH_SIZE] = "x";
	EXPECT_FALSE(GetLocalAppDataPath(out, "Vorn Core", "Logs/", true));
	EXPECT_STREQ(out, "");
	EXPECT_EQ(GetGameDataPath(NString("a"), PATH_TARGET_FILE).GetLength(), 0);
	NCore::WantsToQuit = false;
	NCore::Instance = saved;
}

TEST(NFileIO, VersionsAndBuildString)
{
	const struct
	{
		int Major, Minor, WantedMajor, WantedMinor;
		bool Result;
	} cases[] = {
	    {2, 0, 1, 9, true},
	    {1, 9, 1, 9, true},
	    {1, 8, 1, 9, false},
	    {0, 99, 1, 0, false},
	};
	// The major number decides first: 2.0 satisfies 1.9 although 0 is below 9, and 0.99 does not
	// satisfy 1.0.
	for (const auto& c : cases)
		EXPECT_EQ(IsVersion(c.Major, c.Minor, c.WantedMajor, c.WantedMinor), c.Result)
		    << c.Major << "." << c.Minor << " vs " << c.WantedMajor << "." << c.WantedMinor;
	EXPECT_STREQ(Vorn_Util_Info::GetConfigString(), "Vorn Util:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n");
}
