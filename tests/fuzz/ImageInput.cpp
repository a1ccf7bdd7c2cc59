#include "ImageInput.h"

#include <fstream>
#include <iterator>

#include "FuzzSupport.h"
#include "render/NImage.h"
#include "support/Bytes.h"

using namespace testsupport;

namespace fuzzimage
{

namespace
{

constexpr int SeedWidth = 3;
constexpr int SeedHeight = 2;

// An image the engine's writer saves: written into the fuzz folder and read back whole.
std::string Written(NImage& image, bool nci)
{
	const std::string path = fuzzsupport::Folder() + (nci ? "/seed.nci" : "/seed.bmp");
	if (!(nci ? image.saveNCI(path.c_str()) : image.saveBMP(path.c_str())))
		return std::string();
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 3 x 2 image of the seed colours with the given bytes per pixel (1: palette entry per pixel).
NImage Picture(int bytesPerPixel)
{
	NImage image;
	(void)image.init(SeedWidth, SeedHeight, bytesPerPixel, bytesPerPixel == 1 ? 0 : -1);
	for (int y = 0; y < SeedHeight; ++y)
		for (int x = 0; x < SeedWidth; ++x)
		{
			uint8_t c[4];
			Colour(x, y, c);
			if (bytesPerPixel == 1)
			{
				// Entry i holds pixel i's colour (blue, green, red, reserved), so the file reads back exact.
				const int entry = y * SeedWidth + x;
				image.Palette[entry * 4 + 0] = c[2];
				image.Palette[entry * 4 + 1] = c[1];
				image.Palette[entry * 4 + 2] = c[0];
				image.setPixel(x, y, static_cast<unsigned char>(entry));
			}
			else
				image.setPixel(x, y, NColor8(c[0], c[1], c[2], bytesPerPixel == 4 ? c[3] : 255));
		}
	return image;
}

// Pixel (x, y) from the top in TGA order: blue, green, red[, alpha].
std::string TgaPixel(int x, int y, int bytes)
{
	uint8_t c[4];
	Colour(x, y, c);
	std::string p = U8(c[2]) + U8(c[1]) + U8(c[0]);
	return bytes == 4 ? p + U8(c[3]) : p;
}

std::string TgaHeader(uint8_t type, uint8_t bits, uint8_t descriptor)
{
	return U8(0) + U8(0) + U8(type) + std::string(9, '\0') + U16(SeedWidth) + U16(SeedHeight) + U8(bits) +
	       U8(descriptor);
}

// Variant 0: uncompressed 24-bit rows from the bottom. Variant 1: run-length 32-bit rows from the top,
// the first row one run packet and three literal pixels for the second.
std::string Tga(int variant)
{
	if (variant == 0)
	{
		std::string t = TgaHeader(2, 24, 0);
		for (int y = SeedHeight - 1; y >= 0; --y)
			for (int x = 0; x < SeedWidth; ++x)
				t += TgaPixel(x, y, 3);
		return t;
	}
	std::string t = TgaHeader(10, 32, 0x28);
	for (int y = 0; y < SeedHeight; ++y)
	{
		t += U8(SeedWidth - 1);
		for (int x = 0; x < SeedWidth; ++x)
			t += TgaPixel(x, y, 4);
	}
	return t;
}

std::string PngChunk(const char* type, const std::string& body)
{
	// The reader does not check the CRC; a zero one keeps the file well-formed for it.
	return U32BE(static_cast<uint32_t>(body.size())) + type + body + U32BE(0);
}

// 8-bit RGBA (variant 0) or RGB (variant 1) rows of filter 0 in one zlib stream of stored blocks, one
// block per row, the stream split over two IDAT chunks.
std::string Png(int variant)
{
	const int channels = variant == 0 ? 4 : 3;
	std::string z = "\x78\x01";
	for (int y = 0; y < SeedHeight; ++y)
	{
		std::string row = U8(0);
		for (int x = 0; x < SeedWidth; ++x)
		{
			uint8_t c[4];
			Colour(x, y, c);
			row += std::string(reinterpret_cast<const char*>(c), static_cast<size_t>(channels));
		}
		z += U8(y == SeedHeight - 1 ? 1 : 0) + U16(static_cast<uint16_t>(row.size())) +
		     U16(static_cast<uint16_t>(~row.size())) + row;
	}
	z += U32BE(0); // Adler-32, not checked
	const std::string header =
	    U32BE(SeedWidth) + U32BE(SeedHeight) + U8(8) + U8(variant == 0 ? 6 : 2) + U8(0) + U8(0) + U8(0);
	const size_t half = z.size() / 2;
	return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", z.substr(0, half)) +
	       PngChunk("IDAT", z.substr(half)) + PngChunk("IEND", std::string());
}

// A RIFF palette of 256 entries: entry i is red i, green 255 - i, blue i * 7 (low byte).
std::string Pal()
{
	std::string p = "RIFF" + U32(4 + 12 + 4 + 4 * 256) + "PAL data" + U32(4 + 4 * 256) + U16(0x300) + U16(256);
	for (int i = 0; i < 256; ++i)
		p += U8(static_cast<uint8_t>(i)) + U8(static_cast<uint8_t>(255 - i)) + U8(static_cast<uint8_t>(i * 7)) + U8(0);
	return p;
}

} // namespace

const char* FileName(Kind kind)
{
	static const char* const names[Kind_Count] = {"input.bmp", "input.tga", "input.png",
	                                              "input.nci", "input.raw", "input.pal"};
	return kind >= 0 && kind < Kind_Count ? names[kind] : "input";
}

bool Load(Kind kind, const uint8_t* data, size_t size, NImage& image)
{
	fuzzsupport::UseFolderAsStreamSource();
	const char* name = FileName(kind);
	switch (kind)
	{
	case Kind_BMP:
		fuzzsupport::WriteInput(data, size, name);
		return image.loadBMP(name);
	case Kind_TGA:
		fuzzsupport::WriteInput(data, size, name);
		return image.loadTGA(name);
	case Kind_PNG:
		fuzzsupport::WriteInput(data, size, name);
		return image.loadPNG(name);
	case Kind_NCI:
		fuzzsupport::WriteInput(data, size, name);
		return image.loadNCI(name);
	case Kind_RAW:
		if (size < 2)
			return false;
		fuzzsupport::WriteInput(data + 2, size - 2, name);
		return image.loadRAW(name, data[0], data[1]);
	case Kind_PAL:
		fuzzsupport::WriteInput(data, size, name);
		(void)image.init(4, 4, 1, 0);
		image.loadPAL(name);
		return true;
	default:
		return false;
	}
}

std::string Seed(Kind kind, int variant)
{
	switch (kind)
	{
	case Kind_BMP:
	{
		// 24-bit, 32-bit with alpha, 8-bit with a palette.
		static const int bytes[3] = {3, 4, 1};
		if (variant < 0 || variant > 2)
			return std::string();
		NImage image = Picture(bytes[variant]);
		return Written(image, false);
	}
	case Kind_TGA:
		return variant == 0 || variant == 1 ? Tga(variant) : std::string();
	case Kind_PNG:
		return variant == 0 || variant == 1 ? Png(variant) : std::string();
	case Kind_NCI:
	{
		if (variant != 0)
			return std::string();
		NImage image = Picture(3);
		return Written(image, true);
	}
	case Kind_RAW:
	{
		if (variant != 0)
			return std::string();
		std::string r = U8(SeedWidth) + U8(SeedHeight);
		// Rows from the top, as the loader fills them.
		for (int y = 0; y < SeedHeight; ++y)
			for (int x = 0; x < SeedWidth; ++x)
			{
				uint8_t c[4];
				Colour(x, y, c);
				r += U8(c[0]);
			}
		return r;
	}
	case Kind_PAL:
		return variant == 0 ? Pal() : std::string();
	default:
		return std::string();
	}
}

void Colour(int x, int y, uint8_t rgba[4])
{
	rgba[0] = static_cast<uint8_t>(40 * x + 10);
	rgba[1] = static_cast<uint8_t>(60 * y + 20);
	rgba[2] = static_cast<uint8_t>(30 * x + 50 * y + 5);
	rgba[3] = static_cast<uint8_t>(100 + 50 * x + 20 * y);
}

} // namespace fuzzimage
