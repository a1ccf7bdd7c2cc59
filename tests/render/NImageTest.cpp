/*
 * Exercises image storage and the BMP, TGA, PNG, RAW, NCI and PAL readers, along with the BMP and
 * NCI writers. Most tests build a file in memory, put it in a SourceFolder, load it by its bare
 * name and compare pixels through getPixel, whose y counts from the top. The folder object
 * therefore has to exist before a load by name. Helpers here generate PNG and TGA data from pixel
 * formulas, and the same formulas supply the expected colours, so writer and check cannot drift
 * apart. Malformed variants check that a loader returns false.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "support/LogCapture.h"
#include "support/Bytes.h"
#include "render/NImage.h"

using namespace drawtest;

namespace
{

// Compares alpha as well as colour, so a wrong default alpha fails a test just as a wrong colour
// does.
bool Same(NColor8 a, NColor8 b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A zlib stream of stored blocks (at most 65535 bytes each) holding raw.
std::string StoredZlib(const std::string& raw, int blockType = 0)
{
	// The two zlib header bytes. Read as one big-endian number they must divide by 31, and 0x7801
	// is 30721 = 31 * 991.
	std::string z = "\x78\x01";
	size_t at = 0;
	// The body runs at least once, so empty input still yields one final block of length 0.
	do
	{
		size_t len = raw.size() - at < 65535 ? raw.size() - at : 65535;
		bool last = at + len == raw.size();
		// Bit 0 marks the last block and the next two bits hold the type. A stored block is type 0
		// and its length starts at the next byte boundary, so one whole byte is enough for this
		// header.
		z += testsupport::U8((uint8_t)((last ? 1 : 0) | (blockType << 1)));
		testsupport::PutU16(z, (uint16_t)len);
		// A stored block repeats its length as a one's complement, which lets a decoder check that
		// it is still in step.
		testsupport::PutU16(z, (uint16_t)~len);
		z += raw.substr(at, len);
		at += len;
	} while (at < raw.size());
	testsupport::PutU32(z, 0); // adler, not checked
	return z;
}

// The defaults describe a 2 x 2 RGBA picture that loads. A refusal test changes one field, so that
// field alone accounts for the failure.
struct PngLayout
{
	uint32_t Width = 2;
	uint32_t Height = 2;
	uint8_t Depth = 8;
	uint8_t ColourType = 6;
	uint8_t Interlace = 0;
	uint8_t Filter = 0;
	int BlockType = 0;
	size_t ExtraRawBytes = 0;
	int IdatPieces = 1;
};

// Pixel (x, y) of the generated PNG pictures.
NColor8 PngPixel(uint32_t x, uint32_t y)
{
	// The casts wrap modulo 256, so wide pictures still have defined values. Pixel (299, 79) is
	// red 2093 - 2048 = 45, green 395 - 256 = 139, blue 378 - 256 = 122 and alpha 212.
	return NColor8((uint8_t)(x * 7), (uint8_t)(y * 5), (uint8_t)(x + y), (uint8_t)(255 - x));
}

std::string MakePng(const PngLayout& s)
{
	// Bit 4 of the colour type means alpha is present: type 6 writes four channels, types 2 and 3
	// write three.
	const int channels = (s.ColourType & 4) ? 4 : 3;
	std::string raw;
	for (uint32_t y = 0; y < s.Height; ++y)
	{
		raw += testsupport::U8(s.Filter);
		for (uint32_t x = 0; x < s.Width; ++x)
		{
			NColor8 c = PngPixel(x, y);
			raw += testsupport::U8(c.r);
			raw += testsupport::U8(c.g);
			raw += testsupport::U8(c.b);
			if (channels == 4)
				raw += testsupport::U8(c.a);
		}
	}
	// The surplus goes in before the blocks are made, so the stream stays well formed and merely
	// holds more than the picture's rows.
	raw.append(s.ExtraRawBytes, '\0');
	std::string ihdr;
	ihdr += testsupport::U32BE(s.Width);
	ihdr += testsupport::U32BE(s.Height);
	ihdr += testsupport::U8(s.Depth);
	ihdr += testsupport::U8(s.ColourType);
	ihdr += testsupport::U8(0);
	ihdr += testsupport::U8(0);
	ihdr += testsupport::U8(s.Interlace);
	std::string png = "\x89PNG\r\n\x1a\n";
	png += PngChunk("IHDR", ihdr);
	// An ancillary chunk ahead of the pixel data: a reader has to step over it to reach IDAT.
	png += PngChunk("tEXt", "note");
	const std::string z = StoredZlib(raw, s.BlockType);
	// Adding 1 keeps the piece size above zero and the number of chunks within IdatPieces. The
	// cuts ignore block boundaries: 96096 bytes in 3 pieces give 32033, 32033 and 32030.
	const size_t piece = z.size() / s.IdatPieces + 1;
	for (size_t at = 0; at < z.size(); at += piece)
		png += PngChunk("IDAT", z.substr(at, piece));
	png += PngChunk("IEND", "");
	return png;
}

} // namespace

TEST(NImage, PixelAccessFollowsTheStoredLayout)
{
	NImage image;
	image.init(3, 2, 4, -1);
	EXPECT_EQ(image.Stride, 12);
	image.setPixel(1, 0, NColor8(10, 20, 30, 40));
	// Row 0 (top) is stored last; BGRA byte order.
	const uint8_t* top = image.Pixels + 1 * image.Stride + 4;
	EXPECT_EQ(top[0], 30);
	EXPECT_EQ(top[1], 20);
	EXPECT_EQ(top[2], 10);
	EXPECT_EQ(top[3], 40);
	EXPECT_TRUE(Same(image.getPixel(1, 0), NColor8(10, 20, 30, 40)));
	EXPECT_TRUE(Same(image.getPixel(-1, 0), NColor8(0, 0, 0, 0))) << "outside is transparent black";
	// Without a bounds check both writes would land at byte 24, just past the end of the 24-byte
	// buffer.
	image.setPixel(3, 0, NColor8(1, 1, 1, 1));
	image.setPixel(0, -1, NColor8(1, 1, 1, 1));
	EXPECT_TRUE(Same(image.getPixel(0, 0), NColor8(0, 0, 0, 0))) << "writes outside change nothing";

	NImage grey;
	grey.init(2, 1, 1, -1);
	// An image can be freed and initialised again with another pixel size. The checks below then
	// see 3-byte pixels.
	grey.free();
	grey.init(2, 1, 3, -1);
	grey.setPixel(0, 0, NColor8(1, 2, 3, 4));
	EXPECT_TRUE(Same(grey.getPixel(0, 0), NColor8(1, 2, 3, 255))) << "3-byte pixels read alpha 255";
}

TEST(NImage, PalettePixelsStoreTheNearestEntry)
{
	NImage image;
	// For a palette image the last argument is the power of two of the entry count: 1 gives 2
	// entries and 4 gives 16.
	image.init(1, 1, 1, 1); // two entries
	ASSERT_EQ(image.PaletteEntries, 2);
	// Entry 0 pure red, entry 1 pure blue (stored blue, green, red, reserved).
	image.Palette[2] = 255;
	image.Palette[4] = 255;
	// A colour written to a palette image is replaced by the index with the smallest squared
	// distance: 13025 to red against 64025 to blue, so index 0 is stored.
	image.setPixel(0, 0, NColor8(200, 0, 100, 255));
	EXPECT_EQ(image.Pixels[0], 0) << "red is nearer: 55^2 + 100^2 < 200^2 + 155^2";
	// The palette colour comes back, not the one written, and alpha reads 255 although the
	// reserved palette byte was never set.
	EXPECT_TRUE(Same(image.getPixel(0, 0), NColor8(255, 0, 0, 255)));
}

TEST(NImage, CopyKeepsPaletteSizeAndPixelsButNotTheKeyColour)
{
	NImage image;
	image.init(3, 3, 1, 4);
	image.KeyColor = NColor8(1, 2, 3, 4);
	for (int i = 0; i < 16; ++i)
		image.Palette[i * 4] = (uint8_t)i;
	// The cast selects the overload that stores a palette index as it is. Passing a colour would
	// search for the nearest entry instead.
	image.setPixel(2, 1, (unsigned char)7);
	NImage copy(image);
	EXPECT_EQ(copy.PaletteEntries, 16);
	EXPECT_EQ(copy.Palette[7 * 4], 7);
	EXPECT_EQ(copy.getRow(1)[2], 7);
	EXPECT_TRUE(Same(copy.KeyColor, NColor8(0, 0, 0, 0)));
	NImage assigned;
	assigned = image;
	EXPECT_EQ(assigned.getRow(1)[2], 7);
}

TEST(NImage, SaveBmpWritesTheHeaderFieldsAndLoadsBack)
{
	SourceFolder folder;
	NImage image;
	image.init(3, 2, 3, -1);
	image.setPixel(0, 0, NColor8(255, 0, 0, 255));
	image.setPixel(2, 1, NColor8(0, 0, 255, 255));
	ASSERT_TRUE(image.saveBMP(folder.File("out.bmp").c_str()));
	const std::string bytes = testsupport::ReadFile(folder.File("out.bmp"));
	// The 54 header bytes plus two rows of 12: 3 pixels of 3 bytes take 9, and BMP rows are filled
	// to a multiple of 4.
	ASSERT_EQ(bytes.size(), 78u);
	auto u32 = [&](size_t at)
	{
		// BMP fields are little-endian. Going through uint8_t first keeps a byte of 0x80 or more
		// from being sign-extended over the higher bits.
		return (uint32_t)(uint8_t)bytes[at] | ((uint32_t)(uint8_t)bytes[at + 1] << 8) |
		       ((uint32_t)(uint8_t)bytes[at + 2] << 16) | ((uint32_t)(uint8_t)bytes[at + 3] << 24);
	};
	EXPECT_EQ(bytes.substr(0, 2), "BM");
	EXPECT_EQ(u32(2), 78u) << "file size";
	EXPECT_EQ(u32(10), 54u) << "pixel offset";
	EXPECT_EQ(u32(34), 24u) << "image size = height x stride 12";

	NImage loaded;
	ASSERT_TRUE(loaded.loadBMP("out.bmp"));
	EXPECT_EQ(loaded.Width, 3);
	EXPECT_EQ(loaded.Height, 2);
	EXPECT_TRUE(Same(loaded.getPixel(0, 0), NColor8(255, 0, 0, 255)));
	EXPECT_TRUE(Same(loaded.getPixel(2, 1), NColor8(0, 0, 255, 255)));

	EXPECT_FALSE(image.saveBMP(folder.File("missing/dir/out.bmp").c_str())) << "an uncreatable file is a failure";
}

TEST(NImage, FourBitBmpUnpacksTwoPixelsPerByte)
{
	SourceFolder folder;
	std::string b = BmpHeader(9, 1, 4);
	for (int i = 0; i < 16; ++i)
	{
		// Entry i is blue i * 16, so a pixel's colour reveals its index: index 9 reads back as
		// blue 144.
		b += testsupport::U8((uint8_t)(i * 16)); // blue
		b += testsupport::U8(0);
		b += testsupport::U8(0);
		b += testsupport::U8(0);
	}
	// Width 9: 5 bytes of pixels, row filled to 8 bytes.
	const uint8_t row[8] = {0x12, 0x34, 0x56, 0x78, 0x9F, 0, 0, 0};
	b.append((const char*)row, 8);
	folder.Put("four.bmp", b);
	NImage image;
	ASSERT_TRUE(image.loadBMP("four.bmp"));
	EXPECT_EQ(image.PaletteEntries, 16);
	// The unpacked row is 16 bytes, twice the 8-byte file row, not 9 rounded up to 12.
	EXPECT_EQ(image.Stride, 16);
	// The high half of a byte is the left pixel: 0x12 gives 1, then 2. In the last byte, 0x9F,
	// only the 9 belongs to the picture, because the width is odd.
	const int expected[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
	for (int x = 0; x < 9; ++x)
		EXPECT_EQ(image.getRow(0)[x], expected[x]) << "pixel " << x;
	EXPECT_EQ(image.getPixel(8, 0).b, 9 * 16);
}

TEST(NImage, BmpFormsThatCannotBeReadAreRefused)
{
	SourceFolder folder;
	// Apart from the short header, each file is refused for what its header says. The absurd size
	// would need 2^30 * 2^30 * 4 = 2^62 bytes, far beyond 32-bit arithmetic.
	struct Case
	{
		const char* Name;
		std::string Bytes;
	} cases[] = {
	    {"negative height (top-down rows)", BmpHeader(2, -2, 24) + std::string(16, '\0')},
	    {"compressed", BmpHeader(2, 2, 8, 1) + std::string(1024 + 8, '\0')},
	    {"one bit per pixel", BmpHeader(8, 1, 1) + std::string(12, '\0')},
	    {"core header", BmpHeader(2, 2, 24, 0, 12) + std::string(16, '\0')},
	    {"zero width", BmpHeader(0, 2, 24)},
	    {"absurd size", BmpHeader(1 << 30, 1 << 30, 32)},
	    {"more palette entries than 8 bits address", BmpHeader(2, 2, 8, 0, 40, 257) + std::string(2048, '\0')},
	    {"truncated header", std::string("BM\0\0", 4)},
	};
	for (const Case& c : cases)
	{
		folder.Put("bad.bmp", c.Bytes);
		NImage image;
		EXPECT_FALSE(image.loadBMP("bad.bmp")) << c.Name;
		// A refused load on a fresh image must leave it without pixel storage, so a caller never
		// finds a half-filled buffer.
		EXPECT_EQ(image.Pixels, nullptr) << c.Name;
	}
	NImage image;
	EXPECT_FALSE(image.loadBMP("absent.bmp"));
}

TEST(NImage, ShortPalettesSaveAndLoadBack)
{
	SourceFolder folder;
	// A 16-entry palette image, and a copy of it: both write 16 entries and say so.
	NImage image;
	image.init(3, 2, 1, 4);
	// Green rises and red falls with the index, so the 16 colours are distinct and a shifted
	// palette would show.
	for (int i = 0; i < 16; ++i)
	{
		image.Palette[i * 4 + 1] = (uint8_t)(i * 16);  // green
		image.Palette[i * 4 + 2] = (uint8_t)(255 - i); // red
	}
	// The six pixels use indices 0, 3, 6, 9, 12 and 15, which spans the palette from its first
	// entry to its last.
	for (int i = 0; i < 6; ++i)
		image.setPixel(i % 3, i / 3, (unsigned char)(i * 3));
	const NImage copy(image);
	struct Case
	{
		const char* Name;
		NImage Source;
	} cases[] = {{"image", image}, {"copy", copy}};
	for (Case& c : cases)
	{
		ASSERT_TRUE(c.Source.saveBMP(folder.File("short.bmp").c_str())) << c.Name;
		const std::string bytes = testsupport::ReadFile(folder.File("short.bmp"));
		// Header 54, palette 64, then two rows of 3 index bytes filled to 4: 126 bytes in total.
		ASSERT_EQ(bytes.size(), 54u + 16 * 4 + 2 * 4) << c.Name;
		// Testing one byte of the 32-bit offset is enough, since 118 fits in it.
		EXPECT_EQ((uint8_t)bytes[10], 54 + 64) << c.Name << ": the pixels follow the 16 entries";
		EXPECT_EQ((uint8_t)bytes[46], 16) << c.Name << ": colours used";
		NImage loaded;
		ASSERT_TRUE(loaded.loadBMP("short.bmp")) << c.Name;
		for (int i = 0; i < 6; ++i)
			EXPECT_TRUE(Same(loaded.getPixel(i % 3, i / 3), image.getPixel(i % 3, i / 3))) << c.Name << " pixel " << i;
	}

	// A file with two palette entries: the rest of the palette is black.
	std::string b = BmpHeader(2, 1, 8, 0, 40, 2);
	// Palette entries are stored blue, green, red, reserved. Written little-endian, 0x00FF0000
	// becomes 00 00 FF 00, which is red.
	testsupport::PutU32(b, 0x00FF0000); // red
	testsupport::PutU32(b, 0x000000FF); // blue
	testsupport::PutU32(b, 0x00000100); // indices 0, 1, then the row's filling
	folder.Put("two.bmp", b);
	NImage two;
	ASSERT_TRUE(two.loadBMP("two.bmp"));
	EXPECT_TRUE(Same(two.getPixel(0, 0), NColor8(255, 0, 0, 255)));
	EXPECT_TRUE(Same(two.getPixel(1, 0), NColor8(0, 0, 255, 255)));
	EXPECT_EQ(two.Palette[2 * 4 + 2], 0) << "entries past the file's are black";
}

TEST(NImage, ShortBmpKeepsZeroesForMissingRows)
{
	SourceFolder folder;
	// The header promises two rows but only one follows. Rows are stored from the bottom, so the
	// missing one is the top row and stays zero.
	std::string b = BmpHeader(1, 2, 32);
	testsupport::PutU32(b, 0x11223344); // bottom row only
	folder.Put("short.bmp", b);
	NImage image;
	ASSERT_TRUE(image.loadBMP("short.bmp"));
	// The stored bytes are 44 33 22 11: blue, green, red, alpha. That non-zero alpha also makes
	// the file count as having alpha, so the missing row reads 0 there, not 255.
	EXPECT_TRUE(Same(image.getPixel(0, 1), NColor8(0x22, 0x33, 0x44, 0x11)));
	EXPECT_TRUE(Same(image.getPixel(0, 0), NColor8(0, 0, 0, 0)));
}

TEST(NImage, ThirtyTwoBitBmpWithUnusedFourthBytesIsOpaque)
{
	SourceFolder folder;
	// Rows bottom-up, pixels blue, green, red, fourth byte.
	const uint8_t unused[2][2][4] = {{{10, 20, 30, 0}, {40, 50, 60, 0}}, {{70, 80, 90, 0}, {1, 2, 3, 0}}};
	// With the fourth byte zero in each pixel the channel is taken as unused. Reading it as alpha
	// would make the whole picture invisible.
	std::string zero = BmpHeader(2, 2, 32);
	for (const auto& row : unused)
		for (const auto& p : row)
			zero += std::string((const char*)p, 4);
	folder.Put("zero.bmp", zero);
	NImage opaque;
	ASSERT_TRUE(opaque.loadBMP("zero.bmp"));
	EXPECT_TRUE(Same(opaque.getPixel(0, 1), NColor8(30, 20, 10, 255)));
	EXPECT_TRUE(Same(opaque.getPixel(1, 1), NColor8(60, 50, 40, 255)));
	EXPECT_TRUE(Same(opaque.getPixel(0, 0), NColor8(90, 80, 70, 255)));
	EXPECT_TRUE(Same(opaque.getPixel(1, 0), NColor8(3, 2, 1, 255)));

	// One non-zero alpha byte: every alpha byte is read as stored.
	std::string some = BmpHeader(2, 2, 32);
	for (int row = 0; row < 2; ++row)
		for (int x = 0; x < 2; ++x)
		{
			some += std::string((const char*)unused[row][x], 3);
			// The second stored row is the top one, so the single 128 belongs to picture pixel (1,
			// 0). It is enough to make the other three pixels transparent.
			some += testsupport::U8(row == 1 && x == 1 ? 128 : 0);
		}
	folder.Put("some.bmp", some);
	NImage alpha;
	ASSERT_TRUE(alpha.loadBMP("some.bmp"));
	EXPECT_TRUE(Same(alpha.getPixel(1, 0), NColor8(3, 2, 1, 128)));
	EXPECT_TRUE(Same(alpha.getPixel(0, 0), NColor8(90, 80, 70, 0)));
	EXPECT_TRUE(Same(alpha.getPixel(0, 1), NColor8(30, 20, 10, 0)));
}

TEST(NImage, TgaUncompressedAndRunLength)
{
	SourceFolder folder;
	std::string plain = TgaHeader(2, 3, 1, 24);
	for (int i = 0; i < 3; ++i)
	{
		// Blue carries the column number, so a misplaced pixel can be told from its neighbours.
		plain += testsupport::U8((uint8_t)i);
		plain += testsupport::U8(10);
		plain += testsupport::U8(20);
	}
	folder.Put("plain.tga", plain);
	NImage image;
	ASSERT_TRUE(image.loadTGA("plain.tga"));
	// Width 3 x 3 bytes is not a multiple of 4: each row is still read whole.
	EXPECT_TRUE(Same(image.getPixel(2, 0), NColor8(20, 10, 2, 255)));

	// Run-length: a run packet of 128 pixels over a 2 x 2 image stops at the image's end.
	std::string rle = TgaHeader(10, 2, 2, 32);
	// The high bit marks a run and the low seven bits hold the count less one, so this asks for
	// 128 pixels where the image has 4. The packet after it must not be used.
	rle += testsupport::U8(0x80 | 127);
	testsupport::PutU32(rle, 0xFF102030);
	rle += testsupport::U8(0x00);
	testsupport::PutU32(rle, 0xDEADBEEF);
	folder.Put("rle.tga", rle);
	NImage runs;
	ASSERT_TRUE(runs.loadTGA("rle.tga"));
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 2; ++x)
			EXPECT_TRUE(Same(runs.getPixel(x, y), NColor8(0x10, 0x20, 0x30, 0xFF)));

	// Raw packet followed by a run, the stored order being bottom row first.
	std::string mixed = TgaHeader(10, 2, 2, 24);
	// Header 0x01 is a raw packet of two pixels and fills the bottom row. Header 0x81 is a run of
	// two and fills the top row with one colour.
	mixed += testsupport::U8(0x01);
	mixed += std::string("\x01\x02\x03\x04\x05\x06", 6);
	mixed += testsupport::U8(0x81);
	mixed += std::string("\x07\x08\x09", 3);
	folder.Put("mixed.tga", mixed);
	NImage m;
	ASSERT_TRUE(m.loadTGA("mixed.tga"));
	EXPECT_TRUE(Same(m.getPixel(0, 1), NColor8(3, 2, 1, 255)));
	EXPECT_TRUE(Same(m.getPixel(1, 1), NColor8(6, 5, 4, 255)));
	EXPECT_TRUE(Same(m.getPixel(1, 0), NColor8(9, 8, 7, 255)));
}

// Colour of pixel (x, y), y counted from the top, in the origin fixtures.
NColor8 OriginPixel(int x, int y)
{
	// In the 3 x 4 fixtures no two pixels are equal: red steps 1, 41, 81 and green 2, 92, 182, 16
	// (272 wrapped). A flipped or mirrored picture therefore cannot pass.
	return NColor8((uint8_t)(40 * x + 1), (uint8_t)(90 * y + 2), (uint8_t)(x * 3 + y * 7 + 3), (uint8_t)(200 + x + y));
}

// A width x height TGA whose pixels are stored in the order the descriptor's origin bits give:
// stored row r is the picture's row r from the top (top origin) or from the bottom, stored
// column c its column c from the right (right origin) or from the left. Run-length files store
// each row as one raw packet.
std::string OriginTga(uint8_t type, uint8_t bits, uint8_t descriptor, int width, int height)
{
	std::string t = TgaHeader(type, (uint16_t)width, (uint16_t)height, bits, 0, 0, descriptor);
	for (int r = 0; r < height; ++r)
	{
		// A clear high bit means a raw packet, and the count is stored less one: width 3 writes 2.
		if (type == 10)
			t += testsupport::U8((uint8_t)(width - 1));
		// Bit 0x20 puts the first stored row at the top, and bit 0x10 below puts the first stored
		// column at the right.
		const int y = (descriptor & 0x20) ? r : height - 1 - r;
		for (int c = 0; c < width; ++c)
		{
			const int x = (descriptor & 0x10) ? width - 1 - c : c;
			const NColor8 p = OriginPixel(x, y);
			t += testsupport::U8(p.b);
			t += testsupport::U8(p.g);
			t += testsupport::U8(p.r);
			if (bits == 32)
				t += testsupport::U8(p.a);
		}
	}
	return t;
}

TEST(NImage, TgaOriginBitsPlaceRowsAndColumns)
{
	SourceFolder folder;
	struct Case
	{
		const char* Name;
		uint8_t Type;
		uint8_t Bits;
		uint8_t Descriptor;
	} cases[] = {
	    {"bottom-left", 2, 24, 0x00},
	    {"bottom-right", 2, 24, 0x10},
	    {"top-left", 2, 24, 0x20},
	    {"top-right", 2, 24, 0x30},
	    {"top-left, 8 alpha bits", 2, 32, 0x28},
	    {"bottom-left, 8 alpha bits", 2, 32, 0x08},
	    {"run-length top-left", 10, 32, 0x28},
	    {"run-length top-right", 10, 24, 0x30},
	    {"run-length bottom-right", 10, 24, 0x10},
	};
	// Unequal sides make swapped width and height fail the size checks.
	const int width = 3, height = 4;
	for (const Case& c : cases)
	{
		folder.Put("origin.tga", OriginTga(c.Type, c.Bits, c.Descriptor, width, height));
		NImage image;
		ASSERT_TRUE(image.loadTGA("origin.tga")) << c.Name;
		ASSERT_EQ(image.getWidth(), width) << c.Name;
		ASSERT_EQ(image.getHeight(), height) << c.Name;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
			{
				NColor8 expected = OriginPixel(x, y);
				// 24-bit files store no alpha, so the formula's alpha gives way to the loader's
				// 255.
				if (c.Bits == 24)
					expected.a = 255;
				EXPECT_TRUE(Same(image.getPixel(x, y), expected)) << c.Name << " at " << x << "," << y;
			}
	}
}

TEST(NImage, SixteenBitTgaIsRefusedAloudAndLeavesTheImage)
{
	SourceFolder folder;
	for (uint8_t type : {(uint8_t)2, (uint8_t)10})
	{
		std::string t = TgaHeader(type, 2, 1, 16);
		// The run-length form needs a packet header: one raw packet holding both pixels.
		if (type == 10)
			t += testsupport::U8(0x01);
		testsupport::PutU16(t, 0x7FFF); // white, 5 bits per channel
		testsupport::PutU16(t, 0x8000);
		folder.Put("sixteen.tga", t);
		// The capture has to exist before the load, so that the message is logged while it is
		// listening.
		testsupport::NLogCapture log;
		NImage image;
		// Starts from a filled image to show that this refusal comes before any re-initialisation.
		// loadRAW differs: it resizes first and keeps the new size when the file is absent.
		image.init(1, 1, 3, -1);
		image.setPixel(0, 0, NColor8(1, 2, 3, 255));
		EXPECT_FALSE(image.loadTGA("sixteen.tga")) << "type " << (int)type;
		EXPECT_EQ(image.getWidth(), 1) << "the image is left as it was";
		EXPECT_TRUE(Same(image.getPixel(0, 0), NColor8(1, 2, 3, 255)));
		EXPECT_NE(log.Text().find("Dev Error: TGA file sixteen.tga has 16-bit pixels"), std::string::npos)
		    << log.Text();
	}
}

TEST(NImage, TgaFormsThatCannotBeReadAreRefused)
{
	SourceFolder folder;
	struct Case
	{
		const char* Name;
		std::string Bytes;
	} cases[] = {
	    {"image id", TgaHeader(2, 1, 1, 24, 3) + "abc" + std::string(3, '\0')},
	    {"colour map", TgaHeader(2, 1, 1, 24, 0, 1) + std::string(3, '\0')},
	    {"colour-mapped type", TgaHeader(1, 1, 1, 8) + std::string(1, '\0')},
	    {"five-byte pixels", TgaHeader(2, 1, 1, 40) + std::string(5, '\0')},
	    {"zero size", TgaHeader(2, 0, 1, 24)},
	    {"short header", std::string(10, '\0')},
	};
	for (const Case& c : cases)
	{
		folder.Put("bad.tga", c.Bytes);
		NImage image;
		EXPECT_FALSE(image.loadTGA("bad.tga")) << c.Name;
	}
}

TEST(NImage, PngStoredBlocksAcrossChunksDecode)
{
	SourceFolder folder;
	PngLayout rgba;
	rgba.Width = 300;
	rgba.Height = 80; // 96080 bytes of rows: two stored blocks
	rgba.IdatPieces = 3;
	folder.Put("big.png", MakePng(rgba));
	NImage image;
	ASSERT_TRUE(image.loadPNG("big.png"));
	ASSERT_EQ(image.Width, 300);
	ASSERT_EQ(image.BytesPerPixel, 4);
	// The first stored block ends at raw byte 65535, inside row 54 (54 * 1201 = 64854) at the
	// start of pixel 170. Columns 0 and 1 of that row come from the first block, 218 and 299 from
	// the second.
	for (uint32_t y : {0u, 54u, 79u})
		for (uint32_t x : {0u, 1u, 218u, 299u})
			EXPECT_TRUE(Same(image.getPixel((int)x, (int)y), PngPixel(x, y))) << x << "," << y;

	PngLayout rgb;
	rgb.ColourType = 2;
	rgb.Width = 3;
	rgb.Height = 2;
	folder.Put("rgb.png", MakePng(rgb));
	NImage small;
	ASSERT_TRUE(small.loadPNG("rgb.png"));
	EXPECT_EQ(small.BytesPerPixel, 3);
	// Colour type 2 has no alpha channel, so the loaded pixel is expected to be opaque.
	NColor8 expected = PngPixel(2, 1);
	expected.a = 255;
	EXPECT_TRUE(Same(small.getPixel(2, 1), expected));
}

TEST(NImage, PngFormsThatCannotBeDecodedAreRefused)
{
	SourceFolder folder;
	struct Case
	{
		const char* Name;
		PngLayout Layout;
	} cases[5];
	cases[0] = {"compressed block", PngLayout()};
	// Only the type bits in the block header change. The bytes after them are still laid out as a
	// stored block, so the refusal has to come from the type.
	cases[0].Layout.BlockType = 1;
	cases[1] = {"row filter 1", PngLayout()};
	cases[1].Layout.Filter = 1;
	cases[2] = {"16-bit samples", PngLayout()};
	cases[2].Layout.Depth = 16;
	cases[3] = {"interlaced", PngLayout()};
	cases[3].Layout.Interlace = 1;
	cases[4] = {"more data than the image", PngLayout()};
	// The default picture has two rows of 1 + 8 bytes, 18 in all. The 100 bytes after them would
	// overrun a buffer sized for the picture.
	cases[4].Layout.ExtraRawBytes = 100;
	for (const Case& c : cases)
	{
		folder.Put("bad.png", MakePng(c.Layout));
		NImage image;
		EXPECT_FALSE(image.loadPNG("bad.png")) << c.Name;
		EXPECT_EQ(image.Pixels, nullptr) << c.Name;
	}
	PngLayout palette;
	palette.ColourType = 3;
	folder.Put("pal.png", MakePng(palette));
	NImage image;
	EXPECT_FALSE(image.loadPNG("pal.png")) << "palette colour type";

	// No IEND: the reader stops at the end of the file.
	std::string cut = MakePng(PngLayout());
	// The last 12 bytes are the whole IEND chunk: length, type and checksum of 4 bytes each, with
	// no data.
	cut.resize(cut.size() - 12);
	folder.Put("cut.png", cut);
	// This image has just had a load refused, so the check also shows that it can still be used
	// afterwards.
	EXPECT_TRUE(image.loadPNG("cut.png"));
	EXPECT_TRUE(Same(image.getPixel(1, 1), PngPixel(1, 1)));
}

TEST(NImage, RawRowsAreTopRowFirst)
{
	SourceFolder folder;
	folder.Put("img.raw", std::string("\x01\x02\x03\x04\x05\x06", 6));
	NImage image;
	// RAW data has no header, so the caller supplies the size: 3 x 2 one-byte pixels use up the 6
	// bytes.
	ASSERT_TRUE(image.loadRAW("img.raw", 3, 2));
	EXPECT_EQ(image.getRow(0)[0], 1);
	EXPECT_EQ(image.getRow(1)[2], 6);
	EXPECT_EQ(image.PaletteEntries, 256);
	EXPECT_FALSE(image.loadRAW("absent.raw", 2, 2));
	EXPECT_EQ(image.Width, 2) << "the image is re-initialised before the file is opened";
}

TEST(NImage, NciKeepsEachRowsFirstPixelAtFiveBits)
{
	SourceFolder folder;
	NImage image;
	image.init(1, 1, 3, -1);
	image.setPixel(0, 0, NColor8(255, 0, 0, 255));
	// Saving adds a random offset d to the channels, so the seed is fixed to make the run
	// repeatable.
	srand(1);
	ASSERT_TRUE(image.saveNCI(folder.File("red.nci").c_str()));
	EXPECT_EQ(testsupport::ReadFile(folder.File("red.nci")).size(), 11u);
	NImage loaded;
	ASSERT_TRUE(loaded.loadNCI("red.nci"));
	NColor8 c = loaded.getPixel(0, 0);
	// The loss is in the low three bits: 255 >> 3 is 31, and 31 << 3 is 248. For green the largest
	// sum, 6, shifts down to 0.
	EXPECT_EQ(c.r, 248) << "255 + d saturates at 255, then >> 3 << 3";
	EXPECT_EQ(c.a, 255);
	EXPECT_EQ(c.g, 0) << "0 + d (1..6) stays below the first 5-bit step";
}

TEST(NImage, RiffPaletteFillsAMatchingPalette)
{
	SourceFolder folder;
	std::string pal = "RIFF";
	testsupport::PutU32(pal, 0);
	pal += "PAL data";
	testsupport::PutU32(pal, 0);
	testsupport::PutU16(pal, 0x300);
	// The count stored here decides whether the palette is taken, as it has to equal the image's
	// own. The two size fields above are left at 0, and the file still loads.
	testsupport::PutU16(pal, 2);
	pal += std::string("\x0A\x0B\x0C\x00\x14\x15\x16\x00", 8);
	folder.Put("two.pal", pal);
	NImage image;
	image.init(1, 1, 1, 1);
	image.loadPAL("two.pal");
	// Entries in the file run red, green, blue, the reverse of the in-memory palette, so 0A 0B 0C
	// has to come out as red 10, green 11, blue 12.
	EXPECT_TRUE(Same(image.getPixel(0, 0), NColor8(10, 11, 12, 255)));
	NImage big;
	big.init(1, 1, 1, -1);
	big.loadPAL("two.pal");
	EXPECT_EQ(big.Palette[0], 0) << "a count other than the palette's changes nothing";
}
