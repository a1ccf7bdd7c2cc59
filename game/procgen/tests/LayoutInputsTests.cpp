// The layout plan and door list readers, their damaged inputs, and mapgen's layout command.
#include "procgen/LayoutInputs.h"

#include <string>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "data/NDefFileNode.h"
#include "mapgen/MapGenTool.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

std::string Text(const NString& text)
{
	// getString() can be null here, and building a std::string from a null pointer is undefined
	// behaviour, so null becomes the empty string.
	return text.getString() != nullptr ? text.getString() : "";
}

// Passes the length apart from the pointer, so a zero byte inside the text reaches the reader
// instead of ending it. The name "plan.txt" is fixed because the expected messages begin with it.
// error is overwritten on success as well, so a message left by an earlier call cannot linger.
bool Plan(const std::string& text, ProcGenDetails& plan, std::string& error)
{
	NString message;
	const bool ok = ReadLayoutPlan(text.data(), static_cast<int32_t>(text.size()), "plan.txt", plan, message);
	error = Text(message);
	return ok;
}

// The same for ReadDoorList, under the name "doors.xml". root belongs to the caller, and the tests
// below hand the same one to several reads in a row.
bool Doors(const std::string& text, NDefFileNode& root, std::string& error)
{
	NString message;
	const bool ok = ReadDoorList(text.data(), static_cast<int32_t>(text.size()), "doors.xml", root, message);
	error = Text(message);
	return ok;
}

// Both texts describe the same plan, so one set of expectations serves them. The second adds CRLF
// line ends, a leading space, a tab, comments and a blank line, and ends without a newline.
TEST(LayoutPlanText, ReadsNarratorsAndSetPieces)
{
	const struct
	{
		const char* name;
		std::string text;
	} cases[] = {
	    {"lf", "narrator first 3 1\nnarrator middle 2 4\nnarrator last 1 1\nminiboss 2 1\nboss 3 2\n"},
	    {"crlf and comments",
	     "# plan\r\nnarrator first 3 1\r\n narrator middle\t2 4 # middle\r\nnarrator last 1 1\r\n\r\nminiboss 2 "
	     "1\r\nboss 3 2"},
	};
	for (const auto& c : cases)
	{
		ProcGenDetails plan;
		std::string error;
		ASSERT_TRUE(Plan(c.text, plan, error)) << c.name << ": " << error;
		EXPECT_TRUE(plan.hasFirstNarrator && plan.hasMiddleNarrator && plan.hasLastNarrator) << c.name;
		// narratorHalfSize holds width and height pairs in the order first, middle, last: "first 3
		// 1", "middle 2 4" and "last 1 1" become 3, 1, 2, 4, 1, 1.
		const int32_t halves[6] = {3, 1, 2, 4, 1, 1};
		for (int i = 0; i < 6; ++i)
			EXPECT_EQ(plan.narratorHalfSize[i], halves[i]) << c.name << " " << i;
		EXPECT_EQ(plan.minibossHalfWidth, 2);
		EXPECT_EQ(plan.minibossHalfHeight, 1);
		EXPECT_EQ(plan.bossHalfWidth, 3);
		EXPECT_EQ(plan.bossHalfHeight, 2);
	}
	// An empty text is a valid plan, not a fault: the flags stay false and the sizes stay 0.
	ProcGenDetails empty;
	std::string error;
	EXPECT_TRUE(Plan("", empty, error));
	EXPECT_FALSE(empty.hasFirstNarrator) << "no line, no narrator";
	EXPECT_EQ(empty.bossHalfWidth, 0);
}

TEST(LayoutPlanText, FaultsNameTheFileLineAndField)
{
	// Two texts need care in how they are written. The byte order mark is split from "boss"
	// because a hex escape takes in following hex digits, and b is one. The text with a zero byte
	// gives its length, 9, since std::string would otherwise stop at the zero.
	const struct
	{
		const char* name;
		std::string text;
		const char* error;
	} cases[] = {
	    {"unknown keyword", "boss 1 1\n\nmonster 2 2\n",
	     "plan.txt:3: field \"keyword\": expected narrator, miniboss or boss, got \"monster\""},
	    {"missing height", "miniboss 2\n", "plan.txt:1: field \"half height\": missing"},
	    {"not a number", "boss 2 x\n",
	     "plan.txt:1: field \"half height\": expected an integer from 0 to 32, got \"x\""},
	    {"too large", "boss 33 1\n", "plan.txt:1: field \"half width\": expected an integer from 0 to 32, got \"33\""},
	    {"negative", "boss -1 1\n", "plan.txt:1: field \"half width\": expected an integer from 0 to 32, got \"-1\""},
	    {"trailing letters", "boss 2a 1\n",
	     "plan.txt:1: field \"half width\": expected an integer from 0 to 32, got \"2a\""},
	    {"extra word", "boss 2 1 1\n", "plan.txt:1: field \"half height\": unexpected \"1\" after the half height"},
	    {"which narrator", "narrator second 1 1\n",
	     "plan.txt:1: field \"which\": expected first, middle or last, got \"second\""},
	    {"no narrator", "narrator\n", "plan.txt:1: field \"which\": missing (expected first, middle or last)"},
	    {"byte order mark",
	     "\xEF\xBB\xBF"
	     "boss 1 1\n",
	     "plan.txt:1: field \"keyword\": expected narrator, miniboss or boss, got \"???boss\""},
	    {"zero byte", std::string("boss 1 \0\n", 9),
	     "plan.txt:1: field \"half height\": expected an integer from 0 to 32, got \"?\""},
	};
	for (const auto& c : cases)
	{
		ProcGenDetails plan;
		std::string error;
		EXPECT_FALSE(Plan(c.text, plan, error)) << c.name;
		EXPECT_EQ(error, c.error) << c.name;
	}
}

TEST(DoorListText, ReadsEntriesAndNamesAMissingField)
{
	NDefFileNode root;
	std::string error;
	ASSERT_TRUE(Doors(layouttest::Fixture("doors.xml"), root, error)) << error;
	const NDefFileNode& doors = root.GetChildByName(NHashedString("Doors"));
	ASSERT_EQ(doors.Children.Count, 3u);
	EXPECT_TRUE(doors.Children.Data[1].GetKeyValue(NHashedString("RoomType")) == "Shop");
	// root still holds the fixture's three doors on the first pass, so a count of 0 also shows
	// that a read replaces what was there. A text with no Doors element is accepted as an empty
	// list.
	for (const char* empty : {"", "<!-- nothing -->", "<Other/>", "<Doors/>"})
	{
		EXPECT_TRUE(Doors(empty, root, error)) << empty;
		EXPECT_EQ(root.GetChildByName(NHashedString("Doors")).Children.Count, 0u) << empty;
	}
	const struct
	{
		const char* name;
		const char* text;
		const char* error;
	} cases[] = {
	    {"no SideA", "<Doors>\n<Door SideB=\"b\" RoomType=\"Shop\"/>\n</Doors>\n",
	     "doors.xml:2: field \"SideA\": missing in door entry 0"},
	    {"empty RoomType",
	     "<!-- a\nlist -->\n<Doors>\n\t<Door SideA=\"a\" SideB=\"b\" RoomType=\"Shop\"/>\n\t<Door SideA=\"a\" "
	     "SideB=\"b\"\n\t      RoomType=\"\"></Door>\n</Doors>\n",
	     "doors.xml:5: field \"RoomType\": missing in door entry 1"},
	    {"after another element", "<Other><A/><B/></Other>\n<Doors>\n<Door SideA=\"a\" RoomType=\"x\"/></Doors>",
	     "doors.xml:3: field \"SideB\": missing in door entry 0"},
	};
	for (const auto& c : cases)
	{
		EXPECT_FALSE(Doors(c.text, root, error)) << c.name;
		EXPECT_EQ(error, c.error) << c.name;
	}
}

// A damaged copy may still be a readable text, so either outcome passes. What is fixed is that a
// refusal names its file and that the plan's sizes stay within the limit.
TEST(LayoutInputs, DamagedCopiesAreRefusedOrReadWithoutHarm)
{
	const std::string plan = layouttest::Fixture("plan-narrators.txt");
	const std::string doors = layouttest::Fixture("doors.xml");
	for (const testsupport::Mutation& m : testsupport::Mutations(plan, 52, 120))
	{
		ProcGenDetails read;
		std::string error;
		if (!Plan(m.Bytes, read, error))
		{
			// rfind with position 0 can match at the start alone, which makes this a prefix test.
			EXPECT_EQ(error.rfind("plan.txt:", 0), 0u) << m.What;
		}
		// Checked after a refusal too, so a plan filled in part before its fault must also keep to
		// the limit.
		for (int i = 0; i < 6; ++i)
			EXPECT_LE(read.narratorHalfSize[i], PlanHalfSizeMax) << m.What;
	}
	for (const testsupport::Mutation& m : testsupport::Mutations(doors, 53, 120))
	{
		NDefFileNode root;
		std::string error;
		if (!Doors(m.Bytes, root, error))
		{
			EXPECT_EQ(error.rfind("doors.xml:", 0), 0u) << m.What;
		}
	}
}

TEST(MapGen, PrintsTheSameBytesForTheSameArgumentsAndMatchesItsGolden)
{
	const std::string plan = layouttest::Fixture("plan.txt");
	const std::string doors = layouttest::Fixture("doors.xml");
	std::string first, second, error;
	ASSERT_TRUE(MapGenLayout(plan, "plan.txt", doors, "doors.xml", 0x2a, first, error)) << error;
	ASSERT_TRUE(MapGenLayout(plan, "plan.txt", doors, "doors.xml", 0x2a, second, error)) << error;
	EXPECT_EQ(first, second);
	// The golden layout of seed 0x2a, compared line by line so that a change names its first line.
	const std::string golden = layouttest::Fixture("mapgen-seed-0x0000002a.txt");
	// at is one offset used in both texts. That works because the loop goes on only while the
	// bytes before it are equal.
	size_t at = 0;
	int line = 1;
	while (at < first.size() && at < golden.size())
	{
		const size_t end = first.find('\n', at);
		// The line keeps its newline; a last line without one runs to the end of the text.
		const std::string got = first.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
		// compare cuts the length to what golden has left, so a golden text that ends inside this
		// line counts as different.
		if (golden.compare(at, got.size(), got) != 0)
		{
			ADD_FAILURE() << "mapgen-seed-0x0000002a.txt:" << line << ": printed \"" << got << "\"";
			break;
		}
		at += got.size();
		++line;
	}
	// The loop ends with the shorter text, so a surplus tail in the other shows up in the sizes
	// alone.
	EXPECT_EQ(first.size(), golden.size()) << "the golden layout of seed 0x2a";
	std::string other;
	ASSERT_TRUE(MapGenLayout(plan, "plan.txt", doors, "doors.xml", 0x2b, other, error));
	EXPECT_NE(first, other);
	EXPECT_FALSE(MapGenLayout("boss x 1\n", "p.txt", doors, "d.xml", 1, other, error));
	EXPECT_EQ(error, "p.txt:1: field \"half width\": expected an integer from 0 to 32, got \"x\"");
}

// The exit codes separate three outcomes: 0 for success, 2 for a command line that cannot be used,
// 1 for a file that is missing or refused. The seed 0x1ffffffff needs 33 bits and so is a bad
// command line.
TEST(MapGen, CommandLine)
{
	// The path strings are named variables because the argument lists below keep their c_str()
	// pointers, which must stay valid until MapGenMain has run.
	testsupport::TempDir dir;
	const std::string plan = dir.Write("plan.txt", layouttest::Fixture("plan.txt"));
	const std::string doors = dir.Write("doors.xml", layouttest::Fixture("doors.xml"));
	const std::string bad = dir.Write("bad.txt", "boss 1 1 1\n");
	const struct
	{
		const char* name;
		std::vector<const char*> args;
		int code;
	} cases[] = {
	    {"help", {"mapgen", "--help"}, 0},
	    {"layout", {"mapgen", "layout", "--seed", "0x2a", "--plan", plan.c_str(), "--doors", doors.c_str()}, 0},
	    {"decimal seed", {"mapgen", "layout", "--doors", doors.c_str(), "--seed", "42", "--plan", plan.c_str()}, 0},
	    {"no command", {"mapgen"}, 2},
	    {"no seed", {"mapgen", "layout", "--plan", plan.c_str(), "--doors", doors.c_str()}, 2},
	    {"bad seed",
	     {"mapgen", "layout", "--seed", "0x1ffffffff", "--plan", plan.c_str(), "--doors", doors.c_str()},
	     2},
	    {"negative seed", {"mapgen", "layout", "--seed", "-1", "--plan", plan.c_str(), "--doors", doors.c_str()}, 2},
	    {"unknown option", {"mapgen", "layout", "--size", "3"}, 2},
	    {"option without value", {"mapgen", "layout", "--seed"}, 2},
	    {"missing file",
	     {"mapgen", "layout", "--seed", "1", "--plan", "/nonexistent/plan", "--doors", doors.c_str()},
	     1},
	    {"refused plan", {"mapgen", "layout", "--seed", "1", "--plan", bad.c_str(), "--doors", doors.c_str()}, 1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(MapGenMain(static_cast<int>(c.args.size()), c.args.data()), c.code) << c.name;
}

} // namespace
