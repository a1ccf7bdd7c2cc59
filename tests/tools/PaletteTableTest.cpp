// The master palette's text table as the content generator reads it and the file it writes from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "contentgen/PaletteTable.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

// Every cell of the grid, each a colour of its own.
std::string FullTable()
{
	std::string text = "# a test table\n\n";
	for (int row = 0; row < contentgen::PaletteTableRows; ++row)
		for (int column = 0; column < contentgen::PaletteTableColumns; ++column)
			text += std::to_string(column) + " " + std::to_string(row) + " " + std::to_string(column * 10) + " " +
			        std::to_string(row * 50) + " 7 " + std::to_string(200 + row) + "\n";
	return text;
}

} // namespace

TEST(PaletteTable, TheShippedTableFillsItsCellsAndLeavesTheRestOpaqueBlack)
{
	const std::string text =
	    testsupport::ReadFile(testsupport::SourcePath("content/engine/palette/master_palette.txt"));
	uint8_t entries[256][4];
	std::string error;
	ASSERT_TRUE(contentgen::ReadPaletteTable(text, entries, error)) << error;
	EXPECT_EQ(std::memcmp(entries[0], "\x48\x48\x48\xFF", 4), 0) << "cell 0 0, the first line";
	// An entry's index is row * 16 + column: 14 and 15 lie past the last column of row 0, 64 opens
	// the first row below the grid and 255 is the last entry. memcmp gets a length because these
	// colours start with zero bytes.
	for (int i : {14, 15, 16 * 4, 255})
		EXPECT_EQ(std::memcmp(entries[i], "\0\0\0\xFF", 4), 0) << "entry " << i << " is off the grid";

	const std::string bytes = contentgen::PaletteFileBytes(entries);
	// An ASSERT, since the checks below read at fixed offsets: 24 header bytes and 256 entries of
	// 4 bytes make 1048.
	ASSERT_EQ(bytes.size(), 24u + 256 * 4);
	EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
	EXPECT_EQ(bytes.compare(8, 8, "PAL data"), 0);
	EXPECT_EQ(std::memcmp(bytes.data() + 20, "\x00\x03\x00\x01", 4), 0) << "version 0x0300, 256 entries";
	EXPECT_EQ(std::memcmp(bytes.data() + 24, entries, sizeof(entries)), 0);
}

TEST(PaletteTable, BadTablesAreRefusedWithTheirLineOrTheMissingCell)
{
	struct Case
	{
		std::string Text;
		const char* Error;
	};
	const std::string full = FullTable();
	const Case cases[] = {
	    {full + "3 2 1 1 1 1\n", "line 59: cell 3 2 is given twice"},
	    // A table of 56 lines with one cell twice once passed by its count, the other cell left black.
	    {"5 1 1 1 1 1\n" + full.substr(full.find("1 0 10")), "line 20: cell 5 1 is given twice"},
	    {full.substr(0, full.rfind("13 3")), "cell 13 3 is missing"},
	    {"", "cell 0 0 is missing"},
	    {"14 0 1 1 1 1\n", "line 1: not \"column row red green blue alpha\" within range"},
	    {"0 4 1 1 1 1\n", "line 1: not \"column row red green blue alpha\" within range"},
	    {"0 0 256 1 1 1\n", "line 1: not \"column row red green blue alpha\" within range"},
	    {"0 0 1 1 1 -1\n", "line 1: not \"column row red green blue alpha\" within range"},
	    {"0 0 99999999999999999999 1 1 1\n", "line 1: not \"column row red green blue alpha\" within range"},
	    {"\n# x\n0 0 1 1 1\n", "line 3: not \"column row red green blue alpha\" within range"},
	    {"0 0 1 1 1 1x\n", "line 1: not \"column row red green blue alpha\" within range"},
	};
	for (const Case& c : cases)
	{
		uint8_t entries[256][4];
		std::string error;
		EXPECT_FALSE(contentgen::ReadPaletteTable(c.Text, entries, error)) << c.Text;
		EXPECT_EQ(error, c.Error) << c.Text;
	}
	// Windows line ends, indented comments and a remark after the six numbers read as the plain table.
	std::string crlf;
	for (char ch : full)
		crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
	// In the last text the search from 20 passes the heading's two line ends, at 14 and 15, so the
	// remark lands after the numbers of cell 0 0.
	for (const std::string& text : {crlf, "  # indented\n" + full,
	                                full.substr(0, full.find('\n', 20)) + " remark" + full.substr(full.find('\n', 20))})
	{
		uint8_t entries[256][4], plain[256][4];
		std::string error;
		ASSERT_TRUE(contentgen::ReadPaletteTable(text, entries, error)) << error;
		// Neither array is initialised, so the comparison relies on the reader filling all 256
		// entries, off the grid too.
		ASSERT_TRUE(contentgen::ReadPaletteTable(full, plain, error)) << error;
		EXPECT_EQ(std::memcmp(entries, plain, sizeof(plain)), 0);
	}
}

TEST(PaletteTable, DamagedCopiesOfTheShippedTableAreReadWholeOrRefusedWithAReason)
{
	const std::string original =
	    testsupport::ReadFile(testsupport::SourcePath("content/engine/palette/master_palette.txt"));
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 7717))
	{
		uint8_t entries[256][4];
		std::string error;
		if (!contentgen::ReadPaletteTable(m.Bytes, entries, error))
		{
			EXPECT_TRUE(error.rfind("line ", 0) == 0 || error.find(" is missing") != std::string::npos)
			    << m.What << ": " << error;
			continue;
		}
		for (int i = 0; i < 256; ++i)
		{
			// Entry 30 is column 14 of row 1, so off the grid. Cells on the grid go unchecked,
			// since damage may have turned one valid colour into another.
			const bool bOffTheGrid =
			    i % 16 >= contentgen::PaletteTableColumns || i / 16 >= contentgen::PaletteTableRows;
			if (bOffTheGrid)
			{
				EXPECT_EQ(std::memcmp(entries[i], "\0\0\0\xFF", 4), 0) << m.What << ": entry " << i;
			}
		}
	}
}
