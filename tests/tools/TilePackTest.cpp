// The tilepack tool: text to file, file to text and back to the same bytes, its messages and command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Bytes.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"
#include "tilepack/TilePackTool.h"

namespace
{

std::string PackOrFail(const std::string& text, const std::string& version = "")
{
	// An EXPECT, because ASSERT cannot be used in a function that returns a value. After a failure
	// the caller goes on with whatever bytes there are. An empty version keeps the one named in
	// the text.
	std::string bytes, error;
	EXPECT_TRUE(TilePackText(text, "t.txt", version, bytes, error)) << error;
	return bytes;
}

// Has no version line, so that each test can put its own before it. It is chosen for the awkward
// parts: negative coordinates, escapes inside quotes, an empty name, two of four edges given,
// metadata over several lines, and a region and an edge with few or no optional fields.
const char* const MapBody =
    "legend # 1 2 0 3 7\n"
    "prefab 1 -1\n"
    "instance 0x2a a \"A\" b \"B\\n\\x01\" c \"C\" reserved 00ff00ff00ff00ff extra 0102030405060708\n"
    "grid 1\n"
    "################\n"
    "#..............#\n#..............#\n#..............#\n#..............#\n"
    "#..............#\n#..............#\n#..............#\n#..............#\n"
    "#..............#\n#..............#\n#..............#\n#..............#\n"
    "################\n"
    "edge 3 255 pair -1 2 name \"n\" name2 \"\" pair2 7 8\n"
    "edge 0 2 name \"Exit\"\n"
    "flags 9 8 7 6 5 4 3 2 1\n"
    "tail 4\n"
    "legacy 100 deadbeef\n"
    "region -3 2 5 1 byte 1 color 0x7f010203 meta <<XML\n<BossRoom/>\n<Crumble Revive=\"3.5\"/>\nXML\n"
    "region 0 0 1 1\n"
    "pair 1 2\n";

TEST(TilePack, TextToFileToDumpToFileGivesTheSameBytes)
{
	struct Case
	{
		const char* name;
		const char* kind;
		std::string text;
	};
	std::vector<Case> cases = {
	    {"collision", "collision", "collision 1.0\nsize 4 2\ntypes 1 2 3 4 5 6 7 8\n"},
	    {"collision grid", "collision", "collision 2.7\nsize 2 3\nlegend # 1\nlegend ~ 4\ngrid\n#~.\n..#\n"},
	    {"animations", "animations",
	     "animations 1.0\ntile \"W\" cycle 0.1 random 1\nframe 0 1\nframe -1 2\ntile \"N\" cycle 0x7fc00001 random "
	     "9\n"},
	    {"customs", "customs",
	     "customs 1.0\ntile \"D\" meta \"<Replace Visual=\\\"2\\\"/>\"\nstate \"a\" 1 2\nstate \"b\" 3 4 meta "
	     "<<E\n<Ghost/>\r\nE\ntile \"E\"\n"},
	};
	// The same body is packed for every version. Older ones do not store everything in it (a 2.0
	// map has no room for flags or pairs), which is why the test compares the packed bytes and not
	// the texts.
	for (const char* version : {"2.0", "3.1", "3.2", "3.3", "3.4", "4.3", "4.4", "5.0", "5.1"})
		cases.push_back({version, "map", std::string("map ") + version + "\n" + MapBody});
	cases.push_back({"18 x 16 map", "map", "map 5.1\nprefabsize 18 16 3\nprefab 0 0\nregion 0 0 1 1\n"});

	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string bytes = PackOrFail(c.text);
		// PackOrFail only records its failure, so this stops the case before two empty results
		// could be compared as equal.
		ASSERT_FALSE(bytes.empty());
		std::string dump, error;
		ASSERT_TRUE(TilePackDump(c.kind, bytes, dump, error)) << error;
		std::string again;
		ASSERT_TRUE(TilePackText(dump, "dump", "", again, error)) << error << "\n" << dump;
		EXPECT_EQ(again, bytes);
	}
}

TEST(TilePack, FieldsLandWhereTheFormatPutsThem)
{
	// Two version bytes, then columns and rows as 32-bit numbers with the low byte first, then one
	// byte for each type: 2 + 4 + 4 + 2 = 12. The length is given because the literal holds zero
	// bytes. In the customs file below, tile count, name length, name, metadata length and state
	// count follow the version: 2 + 4 + 4 + 1 + 4 + 4 = 19.
	EXPECT_EQ(PackOrFail("collision 1.2\nsize 2 1\ntypes 7 9\n"),
	          std::string("\x01\x02\x02\0\0\0\x01\0\0\0\x07\x09", 12));
	EXPECT_EQ(PackOrFail("customs 0.0\ntile \"A\"\n"), std::string("\0\0\x01\0\0\0\x01\0\0\0A\0\0\0\0\0\0\0\0", 19));
	// --version replaces the text's: a 2.0 map carries the 3072-byte block, a 5.1 map does not.
	const std::string text = "map 5.1\nprefab 0 0\n";
	const std::string v2 = PackOrFail(text, "2.0");
	const std::string v51 = PackOrFail(text);
	EXPECT_EQ(v2[0], 2);
	EXPECT_EQ(v2[1], 0);
	EXPECT_EQ(v51[1], 1);
	// Header 34 + prefab head 12 + cells 16 * 14 * 3 * (3 or 5) + edges 8 (+ flags 10) + regions 4 (+ pairs 4).
	EXPECT_EQ(v2.size(), 34u + 12 + 16 * 14 * 3 * 3 + 8 + 3072 + 4);
	// The cells take 3360 bytes here against 2016 in version 2.0; in all this map is 3432 bytes
	// long and the 2.0 map 5146, larger only by its 3072-byte block.
	EXPECT_EQ(v51.size(), 34u + 12 + 16 * 14 * 3 * 5 + 8 + 10 + 4 + 4);
}

TEST(TilePack, ErrorsNameTheFileAndLine)
{
	struct Case
	{
		const char* text;
		const char* expected;
	};
	const Case cases[] = {
	    {"", "t.txt:1: empty text"},
	    {"house 1.0\n", "t.txt:1: unknown kind \"house\""},
	    {"map 1\n", "t.txt:1: version \"1\""},
	    {"collision 1.0\n\nsize 2 x\n", "t.txt:3: bad columns \"x\""},
	    {"collision 1.0\nsize 2 2\ngrid\n#.\n", "t.txt:4: character '#' is not in the legend"},
	    {"collision 1.0\nsize 2 2\ngrid\n..\n", "t.txt:5: grid row 1"},
	    {"animations 1.0\nframe 1 2\n", "t.txt:2: \"frame\" before any \"tile\""},
	    {"customs 1.0\ntile \"a\nb\"\n", "t.txt:2: a quoted text is not closed"},
	    {"map 5.1\ninstance 3\n", "t.txt:2: \"instance\" outside a prefab"},
	    {"map 5.1\nprefab 0 0\nedge 0 0\nedge 0 0\nedge 0 0\nedge 0 0\nedge 0 0\n", "t.txt:7: a prefab has four edges"},
	    {"map 5.1\nprefab 0 0\ncells 1 0 1,2,3\n", "t.txt:3: \"cells\" takes"},
	    {"map 5.1\nregion 0 0 1 1 meta <<END\n<a/>\n", "t.txt:2: here-document without its closing line"},
	    {"map 5.1\nprefab 0 0\nflags 1 2 300 4 5 6 7 8 9\n", "t.txt:3: bad flag \"300\""},
	};
	for (const Case& c : cases)
	{
		std::string bytes, error;
		EXPECT_FALSE(TilePackText(c.text, "t.txt", "", bytes, error)) << c.text;
		// Compares the start of the message only, so the text after the expected part may change.
		EXPECT_EQ(error.compare(0, strlen(c.expected), c.expected), 0) << "got: " << error;
	}
}

TEST(TilePack, DumpsOfDamagedFilesStopAtTheirEnd)
{
	struct Case
	{
		const char* kind;
		std::string bytes;
	};
	const Case cases[] = {
	    {"collision", PackOrFail("collision 1.0\nsize 4 2\ntypes 1 2 3 4 5 6 7 8\n")},
	    {"animations", PackOrFail("animations 1.0\ntile \"W\" cycle 0.5 random 1\nframe 0 1\n")},
	    {"customs", PackOrFail("customs 1.0\ntile \"D\" meta \"<a/>\"\nstate \"s\" 1 2 meta \"<b/>\"\n")},
	    {"map", PackOrFail(std::string("map 3.4\n").append(MapBody))},
	};
	for (const Case& c : cases)
	{
		std::string text, error;
		// With its last byte missing, the file ends inside its final field. The dump must say so
		// with an offset and not make do with what it has read.
		EXPECT_FALSE(TilePackDump(c.kind, c.bytes.substr(0, c.bytes.size() - 1), text, error)) << c.kind;
		EXPECT_NE(error.find("at byte"), std::string::npos) << error;
		EXPECT_FALSE(TilePackDump(c.kind, std::string(c.bytes).append("x"), text, error))
		    << c.kind << ": a byte past the last field";
		// Results are ignored here, since a damaged file may still be a valid one.
		for (const testsupport::Mutation& m : testsupport::Mutations(c.bytes, 38, 60))
			(void)TilePackDump(c.kind, m.Bytes, text, error); // must neither crash nor read past the copy
	}
}

TEST(TilePack, ACountOfLinesBelowZeroIsRefusedNotDumped)
{
	// The packer writes as many tiles, frames, states, prefabs, instances, regions and pairs as the text
	// has lines, so a dump of a negative count could only pack back as zero: the dump refuses it.
	using testsupport::I32;
	using testsupport::LenStr;
	using testsupport::U8;
	// Takes the bytes by value, so the shared samples stay as they are, and puts -1 over the four
	// bytes at the offset.
	const auto withCountAt = [](std::string bytes, size_t at) { return bytes.replace(at, 4, I32(-1)); };
	const std::string emptyPrefab = PackOrFail("map 5.1\nprefab 0 0\n");
	const std::string noPrefab = PackOrFail("map 5.1\n");
	struct Case
	{
		const char* name;
		const char* kind;
		std::string bytes;
		const char* expected;
	};
	// The reported offset is the one just after the count. A map's header takes 30 bytes, so the
	// prefab count ends at 34. With one prefab, its two coordinates follow and its instance count
	// runs from 42 to 46; with none, the region count ends at 38 and the pair count at 42. For the
	// frames, 2 version bytes, 4 of count, 5 of name and 4 of frame count make 15.
	const Case cases[] = {
	    {"the fuzzer's animations", "animations", std::string("#\xdd\xe9Tw\xb6", 6),
	     "a negative animation count (at byte 6)"},
	    {"animations", "animations", U8(1) + U8(0) + I32(-1), "a negative animation count (at byte 6)"},
	    {"frames", "animations", U8(1) + U8(0) + I32(1) + LenStr("W") + I32(-2), "a negative frame count (at byte 15)"},
	    {"customs", "customs", U8(1) + U8(0) + I32(-7), "a negative tile count (at byte 6)"},
	    {"states", "customs", U8(1) + U8(0) + I32(1) + LenStr("D") + LenStr("") + I32(-1),
	     "a negative state count (at byte 19)"},
	    {"prefabs", "map", withCountAt(emptyPrefab, 30), "a negative prefab count (at byte 34)"},
	    {"instances", "map", withCountAt(emptyPrefab, 42), "a negative instance count (at byte 46)"},
	    {"regions", "map", withCountAt(noPrefab, 34), "a negative region count (at byte 38)"},
	    {"pairs", "map", withCountAt(noPrefab, 38), "a negative pair count (at byte 42)"},
	};
	for (const Case& c : cases)
	{
		std::string text, error;
		EXPECT_FALSE(TilePackDump(c.kind, c.bytes, text, error)) << c.name << " dumped as:\n" << text;
		EXPECT_EQ(error, c.expected) << c.name;
		// The refused dump also leaves the reason in its text, after "# ", so that a partial dump
		// shows why it stops.
		EXPECT_NE(text.find(std::string("# ") + c.expected), std::string::npos) << c.name << ":\n" << text;
	}

	// The command line names the file and the count, and fails.
	testsupport::TempDir dir;
	const std::string file = dir.Write("negative.anim", cases[0].bytes);
	const char* dump[] = {"tilepack", "dump", "animations", file.c_str()};
	testing::internal::CaptureStderr();
	EXPECT_EQ(TilePackMain(4, dump), 1);
	const std::string message = testing::internal::GetCapturedStderr();
	EXPECT_NE(message.find("negative.anim: a negative animation count"), std::string::npos) << message;
}

TEST(TilePack, APrefabSizeWithoutCellsDumpsNoRowsWhateverItsOtherSides)
{
	// A zero or negative side leaves no cell; the other sides, however large, must not be walked, in the
	// packer or the dump (a 280-byte map of width 0 and height 6 482 965 once dumped into gigabytes of
	// empty rows, and no layers under a huge width and height spun for hours).
	for (const char* size : {"0 2000000000 3", "-4 3 1", "5 0 2000000000", "2000000000 2000000000 0"})
	{
		// Two prefabs, so that the second is found only if the first was taken to hold no cells.
		const std::string bytes = PackOrFail(std::string("map 5.1\nprefabsize ") + size + "\nprefab 1 2\nprefab 3 4\n");
		std::string text, again, error;
		ASSERT_TRUE(TilePackDump("map", bytes, text, error)) << size << ": " << error;
		EXPECT_EQ(text.find("cells"), std::string::npos) << size << ":\n" << text;
		EXPECT_LT(text.size(), 400u) << size;
		ASSERT_TRUE(TilePackText(text, "dump.txt", "", again, error)) << size << ": " << error;
		EXPECT_EQ(again, bytes) << size;
	}
}

TEST(TilePack, AMapOfNoPrefabKeepsAnyPrefabSizeAndOnlyAPrefabOfTooManyCellsIsRefused)
{
	// The header's prefab size is any three int32: with no prefab there are no cells to hold, so what the
	// dump prints, the packer takes back. Only a prefab line is refused (with its line) when its cells
	// would pass the 2^24 the tool holds in memory.
	using testsupport::I32;
	using testsupport::U8;
	// Each size passes 2^24 = 16777216 in its own way: by one along the first or the last side, by
	// 4097 * 4097 = 16785409, and with a product too large for 64 bits, which would wrap in a
	// plain multiplication. The last has a negative side and so no cells at all.
	const int32_t sizes[][3] = {
	    {16777217, 1, 1}, {1, 1, 16777217}, {4097, 4097, 1}, {2147483647, 2147483647, 2147483647}, {-5, 2147483647, 3}};
	for (const auto& size : sizes)
	{
		const std::string name =
		    std::to_string(size[0]) + " " + std::to_string(size[1]) + " " + std::to_string(size[2]);
		// A whole map written by hand: version 5.1, the three sides, 16 zero bytes, and counts of
		// zero for prefabs, regions and pairs.
		const std::string bytes = U8(5) + U8(1) + I32(size[0]) + I32(size[1]) + I32(size[2]) + std::string(16, '\0') +
		                          I32(0) + I32(0) + I32(0);
		std::string text, again, error;
		ASSERT_TRUE(TilePackDump("map", bytes, text, error)) << name << ": " << error;
		EXPECT_NE(text.find("prefabsize " + name + "\n"), std::string::npos) << name << ":\n" << text;
		ASSERT_TRUE(TilePackText(text, "dump.txt", "", again, error)) << name << ": " << error;
		EXPECT_EQ(again, bytes) << name;

		// Enough for this list only, where each size with three positive sides is over the limit.
		const bool bTooMany = size[0] > 0 && size[1] > 0 && size[2] > 0;
		EXPECT_EQ(TilePackText(text + "prefab 0 0\n", "dump.txt", "", again, error), !bTooMany) << name;
		if (bTooMany)
		{
			EXPECT_NE(error.find(":3: prefab size too large for the tool"), std::string::npos) << name << ": " << error;
		}
	}
}

TEST(TilePack, DamagedCopiesOfTheWorldFixturesArePackedWholeOrRefusedWithTheirLine)
{
	struct Case
	{
		const char* stem;
		const char* kind;
	};
	const Case cases[] = {{"Palette.collision", "collision"},
	                      {"Palette.animations", "animations"},
	                      {"Palette.customs", "customs"},
	                      {"Map", "map"}};
	for (const Case& c : cases)
	{
		const std::string original =
		    testsupport::ReadFile(testsupport::SourcePath("game/world/tests/fixtures/") + c.stem + ".txt");
		ASSERT_FALSE(original.empty()) << c.stem;
		for (const testsupport::Mutation& m : testsupport::Mutations(original, 5113, 120))
		{
			std::string bytes, error;
			if (!TilePackText(m.Bytes, "t.txt", "", bytes, error))
			{
				EXPECT_EQ(error.rfind("t.txt:", 0), 0u) << c.stem << ", " << m.What << ": " << error;
				continue;
			}
			// A damaged copy may name another kind in its first line; whatever it packed, its dump reads.
			bool bDumped = false;
			// Nothing in the check says which kind was packed, so all four are tried. Bytes of one
			// kind may happen to read as another; each kind that reads them must also pack back to
			// the same bytes.
			for (const char* kind : {"collision", "animations", "customs", "map"})
			{
				std::string text, again;
				if (!TilePackDump(kind, bytes, text, error))
					continue;
				bDumped = true;
				EXPECT_TRUE(TilePackText(text, "dump.txt", "", again, error))
				    << c.stem << ", " << m.What << ": " << error;
				EXPECT_EQ(again, bytes) << c.stem << ", " << m.What << " dumped as " << kind;
			}
			// At least one kind must have read the file, or the checks in the loop above would not
			// have run.
			EXPECT_TRUE(bDumped) << c.stem << ", " << m.What;
		}
	}
}

TEST(TilePack, CommandLine)
{
	testsupport::TempDir dir;
	const std::string input = dir.Write("in.txt", "collision 1.0\nsize 1 1\ntypes 5\n");
	const std::string output = dir.File("out.col");
	const char* help[] = {"tilepack", "--help"};
	EXPECT_EQ(TilePackMain(2, help), 0);
	const char* pack[] = {"tilepack", "pack", input.c_str(), output.c_str(), "--version", "3.9"};
	// The version given on the command line wins over the text's 1.0, so the file starts with 3
	// and 9. An ASSERT, because the dump below needs the written file.
	ASSERT_EQ(TilePackMain(6, pack), 0);
	EXPECT_EQ(testsupport::ReadFile(output), std::string("\x03\x09\x01\0\0\0\x01\0\0\0\x05", 11));
	const char* dump[] = {"tilepack", "dump", "collision", output.c_str()};
	EXPECT_EQ(TilePackMain(4, dump), 0);
	// Without an output path the arguments themselves are wrong, which returns 2. A file that
	// cannot be read and a text that is refused both return 1.
	const char* usage[] = {"tilepack", "pack", input.c_str()};
	EXPECT_EQ(TilePackMain(3, usage), 2);
	const char* missing[] = {"tilepack", "dump", "map", "/nonexistent/file"};
	EXPECT_EQ(TilePackMain(4, missing), 1);
	const std::string bad = dir.Write("bad.txt", "collision 1.0\nsize a 1\n");
	const char* failing[] = {"tilepack", "pack", bad.c_str(), output.c_str()};
	EXPECT_EQ(TilePackMain(4, failing), 1);
}

} // namespace
