/*
 * Checks the NPath functions, mostly as text in and text out: a path is resolved, split, joined or
 * compared, and the result is read back through Str. Where a call takes a folder flag, false keeps
 * it to text, and the last test passes true to see folders made on disk. The working folder is
 * process-wide state, so the test that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "data/NPath.h"
#include "support/TestSupport.h"

namespace
{
std::string Str(const NString& text)
{
	// Building a std::string from a null pointer is undefined, so a null text reads as "". These
	// checks therefore can't tell a null string from an empty one.
	return text.getString() != nullptr ? text.getString() : "";
}

struct PathCase
{
	const char* In;
	const char* Out;
};
} // namespace

TEST(NPath, ResolvePath)
{
	// A ".." cancels the node before it and stays when nothing is left to cancel: in "a/../../b"
	// the first removes "a", the second is kept, giving "../b". A "~" or "C:" node discards
	// everything before it.
	const PathCase cases[] = {
	    {"a/./b/../c", "a/c"},
	    {"/x/../../y", "y"}, // a ".." right after the root removes the root as well
	    {"../a", "../a"},
	    {"a/../../b", "../b"},
	    {"/home/u/~/docs", "~/docs"},
	    {"/home/u/C:/x", "C:/x"},
	    {"/x/../y", "/y"},
	    {"a//b/", "a/b"},
	    {"a\\b\\..\\c", "a/c"},
	    {"../../a/..", "../.."},
	    {"/x/..", "/"},
	    {"", ""},
	};
	for (const PathCase& c : cases)
		EXPECT_EQ(Str(NPath::ResolvePath(NString(c.In), PATH_TARGET_FILE, false)), c.Out) << c.In;
}

TEST(NPath, JoinTargets)
{
	EXPECT_EQ(Str(NPath::ResolvePath(NString("/a/b/"), PATH_TARGET_FOLDER, false)), "/a/b/");
	EXPECT_EQ(Str(NPath::ResolvePath(NString("/a/b/"), PATH_TARGET_FILE, false)), "/a/b");
	EXPECT_EQ(Str(NPath::ResolvePath(NString("/a/b/"), PATH_TARGET_UNKNOWN, false)), "/a/b")
	    << "FolderExists never says yes";
	EXPECT_EQ(Str(NPath::ResolvePath(NString("a"), PATH_TARGET_FOLDER, false)), "a/");
}

TEST(NPath, BuildPathNodes)
{
	// A leading separator of either kind becomes the $ROOT$ node, and the doubled slash leaves an
	// empty node between "a" and "b", which makes four.
	const NUtilVector<NString> nodes = NPath::BuildPathNodes(NString("\\a//b"));
	ASSERT_EQ(nodes.Count, 4u);
	EXPECT_EQ(Str(nodes.Data[0]), "$ROOT$");
	EXPECT_EQ(Str(nodes.Data[1]), "a");
	EXPECT_EQ(Str(nodes.Data[2]), "");
	EXPECT_EQ(Str(nodes.Data[3]), "b");
	EXPECT_EQ(NPath::BuildPathNodes(NString("")).Count, 0u) << "the empty path is not the root";
	EXPECT_EQ(Str(NPath::NormalizePath(NString("a\\b\\c"))), "a/b/c");
}

TEST(NPath, ConcatPaths)
{
	// An absolute second path replaces the first. Otherwise the two are joined and then resolved,
	// so "/data/" with "../x" loses "data" and gives "/x".
	const struct
	{
		const char* First;
		const char* Second;
		const char* Out;
	} cases[] = {
	    {"/data/", "/etc/x", "/etc/x"}, {"/data/", "x/y", "/data/x/y"}, {"/data/", "../x", "/x"},
	    {"/data", "~/x", "~/x"},        {"/data/", "", "/data"},        {"", "x", "x"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(Str(NPath::ConcatPaths(NString(c.First), NString(c.Second), PATH_TARGET_FILE, false)), c.Out)
		    << c.First << " + " << c.Second;
}

TEST(NPath, DiffPaths)
{
	// Only "/a" is shared, so "b" and "c" each cost one ".." before "d" is appended.
	EXPECT_EQ(Str(NPath::DiffPaths(NString("/a/b/c"), NString("/a/d"), PATH_TARGET_FILE, false)), "../../d");
	EXPECT_EQ(Str(NPath::DiffPaths(NString("/a/b"), NString("/a/b/c/d"), PATH_TARGET_FILE, false)), "c/d");
	EXPECT_EQ(Str(NPath::DiffPaths(NString("/A/B/"), NString("/a/b/c"), PATH_TARGET_FOLDER, false)), "c/")
	    << "nodes compare without regard to case";
}

TEST(NPath, AbsoluteRelativeAndExtension)
{
	for (const char* absolute : {"/usr", "~/x", "~"})
		EXPECT_TRUE(NPath::IsPathAbsolute(NString(absolute))) << absolute;
	// "C:/x" counts as relative here, although ResolvePath restarts a path at such a node.
	for (const char* relative : {"usr", "C:/x", "./a", ""})
		EXPECT_TRUE(NPath::IsPathRelative(NString(relative))) << relative;

	const PathCase extensions[] = {
	    {"dir.d/file", ""}, {"a.tar.gz", "gz"}, {".profile", "profile"}, {"/x/y.TXT", "TXT"}, {"noext", ""}, {"", ""},
	};
	for (const PathCase& c : extensions)
		EXPECT_EQ(Str(NPath::GetExtension(NString(c.In))), c.Out) << c.In;
}

TEST(NPath, CurrentAndProgramFolders)
{
	testsupport::TempDir dir;
	char saved[4096];
	ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
	ASSERT_EQ(chdir(dir.Path().c_str()), 0);
	// Up to the second chdir there are only EXPECT checks, which don't return on failure, so the
	// old working folder is restored even when one fails.
	const std::string current = Str(NPath::GetCurrDir());
	EXPECT_EQ(Str(NPath::AbsolutePath(NString("x/../y"), PATH_TARGET_FILE, false)), current + "/y");
	EXPECT_EQ(Str(NPath::AbsolutePath(NString("/q/./r"), PATH_TARGET_FILE, false)), "/q/r");
	ASSERT_EQ(chdir(saved), 0);
	EXPECT_NE(current.find(dir.Path().substr(dir.Path().rfind('/'))), std::string::npos);
	EXPECT_NE(current.back(), '/');

	const std::string exec = Str(NPath::GetExecDir());
	ASSERT_FALSE(exec.empty());
	EXPECT_EQ(exec.back(), '/');
	// Ties this test to the name of the test program; renaming that binary means changing this
	// string.
	EXPECT_TRUE(testsupport::Exists(exec + "tavrin_data_tests")) << exec;
}

TEST(NPath, JoiningWithCreateMakesEveryFolder)
{
	testsupport::TempDir dir;
	const NString made = NPath::ConcatPaths(NString(dir.Path().c_str()), NString("p/q/r"), PATH_TARGET_FOLDER, true);
	EXPECT_EQ(Str(made), dir.Path() + "/p/q/r/");
	EXPECT_TRUE(testsupport::Exists(dir.Path() + "/p/q/r"));
	NPath::ConcatPaths(NString(dir.Path().c_str()), NString("s/t.txt"), PATH_TARGET_FILE, true);
	EXPECT_TRUE(testsupport::Exists(dir.Path() + "/s"));
	EXPECT_FALSE(testsupport::Exists(dir.Path() + "/s/t.txt")) << "the last node of a file path is not made";
}
