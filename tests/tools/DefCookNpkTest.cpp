/*
 * Runs the two command-line tools in-process through their entry functions and checks exit codes,
 * the bytes they write and what the engine's own readers make of them. DefCook and Npk put a
 * program name in front and pass the list on to Run. Each test works in its own temporary folder.
 * The stream manager is a process-wide singleton, so code that reads through it here destroys it
 * before and after, leaving no source behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NDefFile.h"
#include "data/NPackFile.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

// Entry points of the definition cooker and the pack tool, whose sources are built into this test.
int DefCookMain(int argc, const char* const* argv);
int NpkMain(int argc, const char* const* argv);

namespace
{

int Run(int (*tool)(int, const char* const*), std::vector<std::string> args)
{
	// argv borrows from args, which lives until tool returns. No null pointer closes the array, so
	// a tool has to go by argc.
	std::vector<const char*> argv;
	for (const std::string& a : args)
		argv.push_back(a.c_str());
	return tool(static_cast<int>(argv.size()), argv.data());
}

int DefCook(std::vector<std::string> args)
{
	// args is a copy, so the name added here does not reach the case tables that pass their Args
	// in.
	args.insert(args.begin(), "defcook");
	return Run(&DefCookMain, args);
}

int Npk(std::vector<std::string> args)
{
	args.insert(args.begin(), "npk");
	return Run(&NpkMain, args);
}

// A readable form of a whole tree: name{key=value,...}[children].
std::string Describe(const NDefFileNode& node)
{
	std::string out = node.Name.getString() ? node.Name.getString() : "<null>";
	out += "{";
	// Pairs are written in the iterator's order with no sorting, so equal texts need the same key
	// order too.
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
		out += std::string(it.GetKey().getString()) + "=" + it.GetValue().getString() + ",";
	out += "}[";
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		out += Describe(node.Children.Data[i]);
	return out + "]";
}

NDefFile LoadFromFolder(const std::string& folder, const char* name)
{
	// Without this, sources added earlier could supply a file of the same name.
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(folder.c_str());
	NDefFile def;
	def.LoadCooked(name);
	NStreamMgr::DestroyInstance();
	return def;
}

} // namespace

TEST(DefCook, CooksTheSmallestDefinitionToTheFortyThreeByteFile)
{
	testsupport::TempDir dir;
	dir.Write("A.xml", "<A k=\"1\" />\n");
	ASSERT_EQ(DefCook({"cook", dir.File("A.xml"), dir.File("A.ndd")}), 0);
	// The pieces add up to 8 + 4 + 4 + 4 + 5 + 4 + 4 + 5 + 5 = 43 bytes. Explicit lengths are
	// needed because a string built without one stops at the first zero byte. A and 1 stand in
	// literals of their own, or they would be read as further digits of the hex escape.
	const std::string expected = std::string(".ndd\x01\x00\x02\x00", 8) + std::string(4, '\0') + std::string(4, '\0') +
	                             std::string("\x01\x00\x00\x00", 4) +
	                             std::string("\x01\x00\x00\x00"
	                                         "A",
	                                         5) +
	                             std::string("\x01\x00\x00\x00", 4) + std::string(4, '\0') +
	                             std::string("\x01\x00\x00\x00"
	                                         "k",
	                                         5) +
	                             std::string("\x01\x00\x00\x00"
	                                         "1",
	                                         5);
	EXPECT_EQ(testsupport::ReadFile(dir.File("A.ndd")), expected);

	ASSERT_EQ(DefCook({"cook", dir.File("A.xml"), dir.File("Named.ndd"), "--root", "Top"}), 0);
	EXPECT_EQ(LoadFromFolder(dir.Path(), "Named.ndd").Name, NHashedString("Top"));
}

TEST(DefCook, CookingThenDumpingGivesTheSameTree)
{
	testsupport::TempDir dir;
	dir.Write("Door.xml", "<!-- a door -->\n"
	                      "<CookDoor Width=\"2\" Locked=\"true\">\n"
	                      "\t<CookSound Event=\"Open\" File=\"door_open.ogg\" />\n"
	                      "\t<CookSound Event=\"Close\"><CookEcho Delay=\"0.5\"/></CookSound>\n"
	                      "</CookDoor>\n"
	                      "<CookDoor />\n");
	// The round trip is judged on the second cooked file, not on the XML text, so layout and the
	// source's comment play no part.
	ASSERT_EQ(DefCook({"cook", dir.File("Door.xml"), dir.File("Door.ndd")}), 0);
	ASSERT_EQ(DefCook({"dump", dir.File("Door.ndd"), dir.File("Dump.xml")}), 0);
	ASSERT_EQ(DefCook({"cook", dir.File("Dump.xml"), dir.File("Again.ndd")}), 0);

	const NDefFile first = LoadFromFolder(dir.Path(), "Door.ndd");
	const NDefFile again = LoadFromFolder(dir.Path(), "Again.ndd");
	EXPECT_EQ(Describe(again), Describe(first));
	EXPECT_EQ(first.Children.Count, 2u);
	// Index 1 is the second CookSound, the Close one, whose single child is CookEcho.
	EXPECT_EQ(first.GetChildByName("CookDoor").GetChildByName("CookSound", 1).Children.Count, 1u);
	EXPECT_EQ(testsupport::ReadFile(dir.File("Again.ndd")), testsupport::ReadFile(dir.File("Door.ndd")))
	    << "cooked within one run, the key order is the same";
}

TEST(DefCook, ReportsBadInput)
{
	testsupport::TempDir dir;
	dir.Write("Empty.xml", "<!-- nothing -->");
	dir.Write("Valid.xml", "<V />");
	// 2 is expected when no known command is given, 1 when a known command could not do its work.
	const struct
	{
		const char* Label;
		std::vector<std::string> Args;
		int Expected;
	} cases[] = {
	    {"no command", {}, 2},
	    {"unknown command", {"bake", "a", "b"}, 2},
	    {"missing source", {"cook", dir.File("Missing.xml"), dir.File("Out.ndd")}, 1},
	    {"no element", {"cook", dir.File("Empty.xml"), dir.File("Out.ndd")}, 1},
	    {"unwritable target", {"cook", dir.File("Valid.xml"), dir.File("no/folder/Out.ndd")}, 1},
	    {"missing cooked file", {"dump", dir.File("Missing.ndd")}, 1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(DefCook(c.Args), c.Expected) << c.Label;
	// Two of the failing cases name this target, and neither may leave a file there.
	EXPECT_FALSE(testsupport::Exists(dir.File("Out.ndd")));
}

TEST(Npk, BuildsAPackThatTheStreamSourcesRead)
{
	testsupport::TempDir dir;
	dir.Write("src/ten.bin", std::string(10, 'a'));
	dir.Write("src/twenty.bin", std::string(20, 'b'));
	dir.Write("src/thirty.bin", std::string(30, 'c'));
	ASSERT_EQ(Npk({"build", dir.File("Test.npk"), "data/Ten.bin=" + dir.File("src/ten.bin"),
	               "Twenty.bin=" + dir.File("src/twenty.bin"), "Thirty.bin=" + dir.File("src/thirty.bin")}),
	          0);
	// The files hold 10 + 20 + 30 = 60 bytes and the directory starts at 76, so 16 bytes are not
	// file data. The remaining 844 - 76 = 768 bytes are three directory entries of 256.
	const std::string bytes = testsupport::ReadFile(dir.File("Test.npk"));
	ASSERT_EQ(bytes.size(), 844u);
	EXPECT_EQ(uint8_t(bytes[8]), 76) << "directory offset";
	EXPECT_FALSE(testsupport::Exists(dir.File("Test.npk.part")));

	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourcePack(dir.File("Test.npk").c_str());
	// Asked for in another letter case than it was built with, the entry must still be found.
	EXPECT_EQ(NStreamMgr::GetInstance()->GetFileSizeS("DATA/ten.BIN", 3), 10);
	NStreamMgr::DestroyInstance();

	ASSERT_EQ(Npk({"delete", dir.File("Test.npk"), "twenty.bin"}), 0);
	const std::string compacted = testsupport::ReadFile(dir.File("Test.npk"));
	// Deleting also closes the gap: 16 + 10 + 30 = 56 bytes before the directory, then two entries
	// of 256.
	ASSERT_EQ(compacted.size(), 56u + 512u);
	EXPECT_EQ(uint8_t(compacted[8]), 56);
	EXPECT_EQ(Npk({"compact", dir.File("Test.npk")}), 0);
	EXPECT_EQ(testsupport::ReadFile(dir.File("Test.npk")), compacted) << "nothing left to compact";

	ASSERT_EQ(Npk({"extract", dir.File("Test.npk"), dir.File("out")}), 0);
	EXPECT_EQ(testsupport::ReadFile(dir.File("out/data/Ten.bin")), std::string(10, 'a'));
	EXPECT_EQ(testsupport::ReadFile(dir.File("out/Thirty.bin")), std::string(30, 'c'));
	EXPECT_FALSE(testsupport::Exists(dir.File("out/Twenty.bin")));
	EXPECT_EQ(Npk({"list", dir.File("Test.npk")}), 0);
}

TEST(Npk, RefusesBadInputAndUnsafeNames)
{
	testsupport::TempDir dir;
	dir.Write("file.bin", "x");
	const std::string file = dir.File("file.bin");
	const struct
	{
		const char* Label;
		std::vector<std::string> Args;
		int Expected;
	} cases[] = {
	    {"no command", {}, 2},
	    {"a pair without a name", {"build", dir.File("Bad.npk"), "=" + file}, 1},
	    {"a pair without '='", {"build", dir.File("Bad.npk"), file}, 1},
	    {"a missing source file", {"build", dir.File("Bad.npk"), "a=" + dir.File("missing.bin")}, 1},
	    {"a name given twice", {"build", dir.File("Bad.npk"), "a=" + file, "A=" + file}, 1},
	    {"a name too long", {"build", dir.File("Bad.npk"), std::string(248, 'n').append("=").append(file)}, 1},
	    {"list of a missing pack", {"list", dir.File("Missing.npk")}, 1},
	    {"delete of a missing entry", {"delete", dir.File("Good.npk"), "nothing"}, 1},
	};
	// Must exist before the loop, so the delete case fails on the absent entry and not on an
	// absent pack.
	ASSERT_EQ(Npk({"build", dir.File("Good.npk"), "a=" + file}), 0);
	for (const auto& c : cases)
		EXPECT_EQ(Npk(c.Args), c.Expected) << c.Label;
	EXPECT_FALSE(testsupport::Exists(dir.File("Bad.npk"))) << "a failed build leaves no pack";

	// Building takes these names as they are; extraction is what refuses them. From out, the first
	// would resolve to escape.txt in the test's folder, the path checked below.
	ASSERT_EQ(Npk({"build", dir.File("Unsafe.npk"), "../escape.txt=" + file, "/abs.txt=" + file, "ok.txt=" + file}), 0);
	EXPECT_EQ(Npk({"extract", dir.File("Unsafe.npk"), dir.File("out")}), 1) << "unsafe names are reported";
	EXPECT_FALSE(testsupport::Exists(dir.File("escape.txt"))) << "nothing is written outside the folder";
	EXPECT_EQ(testsupport::ReadFile(dir.File("out/ok.txt")), "x") << "safe names are still extracted";
}
