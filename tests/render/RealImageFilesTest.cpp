// Images written by an independent tool, ImageMagick's convert, read pixel for pixel as that tool
// meant them. Skipped when convert is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "support/LogCapture.h"
#include "render/NImage.h"

using namespace drawtest;

namespace
{

bool HaveConvert()
{
	return std::system("convert -version 2>/dev/null | grep -q ImageMagick") == 0;
}

// A width x height picture as RGBA rows from the top.
struct Picture
{
	int Width;
	int Height;
	std::vector<NColor8> Pixels;
};

Picture Make(int width, int height, bool varyAlpha, bool zeroAlpha)
{
	Picture p{width, height, {}};
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			const uint8_t alpha = zeroAlpha ? 0 : varyAlpha ? (uint8_t)(60 + 50 * x + 25 * y) : 255;
			p.Pixels.push_back(
			    NColor8((uint8_t)(30 * x + 7), (uint8_t)(70 * y + 11), (uint8_t)(x * 13 + y * 29 + 5), alpha));
		}
	return p;
}

// The picture as a netpbm file: P6 (RGB) when every alpha is 255, else P7 with RGB_ALPHA tuples.
std::string Netpbm(const Picture& p)
{
	bool opaque = true;
	for (const NColor8& c : p.Pixels)
		opaque = opaque && c.a == 255;
	std::string out;
	if (opaque)
		out = "P6\n" + std::to_string(p.Width) + " " + std::to_string(p.Height) + "\n255\n";
	else
		out = "P7\nWIDTH " + std::to_string(p.Width) + "\nHEIGHT " + std::to_string(p.Height) +
		      "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
	for (const NColor8& c : p.Pixels)
	{
		out += (char)c.r;
		out += (char)c.g;
		out += (char)c.b;
		if (!opaque)
			out += (char)c.a;
	}
	return out;
}

// Runs convert in the folder; true when it succeeded and wrote the output.
bool Convert(const SourceFolder& folder, const std::string& input, const std::string& options,
             const std::string& output, const std::string& fileName)
{
	const std::string command = "cd '" + folder.Path() + "' && convert " + input + " " + options + " " + output;
	return std::system(command.c_str()) == 0 && testsupport::Exists(folder.File(fileName));
}

} // namespace

TEST(RealImageFiles, ConvertWrittenTgaAndBmpFilesDecodePixelExact)
{
	if (!HaveConvert())
		GTEST_SKIP() << "ImageMagick's convert is not installed";
	SourceFolder folder;
	// convert writes rows in the order it holds them and records the origin given by -orient, so
	// -flip and -flop first put the rows where that origin says they are.
	struct Case
	{
		const char* Name;
		bool VaryAlpha;
		bool ZeroAlpha;
		const char* Options;
		const char* Output;
		const char* File;
		bool Tga;
		bool Opaque; // every pixel reads with alpha 255
	} cases[] = {
	    {"TGA top-left", false, false, "-orient TopLeft", "out.tga", "out.tga", true, true},
	    {"TGA top-right", false, false, "-flop -orient TopRight", "out.tga", "out.tga", true, true},
	    {"TGA bottom-left", false, false, "-flip -orient BottomLeft", "out.tga", "out.tga", true, true},
	    {"TGA bottom-right", false, false, "-flip -flop -orient BottomRight", "out.tga", "out.tga", true, true},
	    {"TGA run-length top-left", false, false, "-compress RLE -orient TopLeft", "out.tga", "out.tga", true, true},
	    {"TGA 32-bit top-left", true, false, "-orient TopLeft", "out.tga", "out.tga", true, false},
	    {"TGA 32-bit run-length top-right", true, false, "-flop -orient TopRight -compress RLE", "out.tga", "out.tga",
	     true, false},
	    {"BMP 24-bit", false, false, "", "bmp3:out.bmp", "out.bmp", false, true},
	    {"BMP 32-bit with alpha", true, false, "-define bmp3:alpha=true", "bmp3:out.bmp", "out.bmp", false, false},
	    {"BMP 32-bit, fourth bytes 0", false, true, "-define bmp3:alpha=true", "bmp3:out.bmp", "out.bmp", false, true},
	};
	for (const Case& c : cases)
	{
		const Picture picture = Make(5, 3, c.VaryAlpha, c.ZeroAlpha);
		folder.Put("in.pnm", Netpbm(picture));
		std::remove(folder.File(c.File).c_str());
		ASSERT_TRUE(Convert(folder, "in.pnm", c.Options, c.Output, c.File)) << c.Name;
		NImage image;
		ASSERT_TRUE(c.Tga ? image.loadTGA(c.File) : image.loadBMP(c.File)) << c.Name;
		ASSERT_EQ(image.getWidth(), picture.Width) << c.Name;
		ASSERT_EQ(image.getHeight(), picture.Height) << c.Name;
		for (int y = 0; y < picture.Height; ++y)
			for (int x = 0; x < picture.Width; ++x)
			{
				NColor8 expected = picture.Pixels[(size_t)(y * picture.Width + x)];
				if (c.Opaque)
					expected.a = 255;
				const NColor8 got = image.getPixel(x, y);
				EXPECT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a)
				    << c.Name << " at " << x << "," << y << ": got " << (int)got.r << "," << (int)got.g << ","
				    << (int)got.b << "," << (int)got.a;
			}
	}
}

TEST(RealImageFiles, ConvertWrittenSixteenBitTgaIsRefusedAloud)
{
	if (!HaveConvert())
		GTEST_SKIP() << "ImageMagick's convert is not installed";
	SourceFolder folder;
	folder.Put("in.pnm", Netpbm(Make(4, 2, false, false)));
	ASSERT_TRUE(Convert(folder, "in.pnm", "-depth 5", "sixteen.tga", "sixteen.tga"));
	ASSERT_EQ(testsupport::ReadFile(folder.File("sixteen.tga"))[16], 16) << "convert wrote 16-bit pixels";
	testsupport::NLogCapture log;
	NImage image;
	EXPECT_FALSE(image.loadTGA("sixteen.tga"));
	EXPECT_EQ(image.getWidth(), 0);
	EXPECT_NE(log.Text().find("Dev Error: TGA file sixteen.tga has 16-bit pixels"), std::string::npos) << log.Text();
}
