#include "render/NImage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/NLog.h"
#include "data/NBinaryReader.h"
#include "data/NLittleEndian.h"

namespace
{

NColor8 MakeColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	NColor8 c;
	c.r = r;
	c.g = g;
	c.b = b;
	c.a = a;
	return c;
}

// Loaders refuse headers whose pixel data would not fit these bounds before allocating.
bool DimensionsAcceptable(int64_t width, int64_t height)
{
	return width > 0 && height > 0 && width <= NImage::MaxDimension && height <= NImage::MaxDimension;
}

} // namespace

NImage::NImage()
{
	zeroFields();
}

NImage::NImage(const NImage& other)
{
	zeroFields();
	copyFrom(other);
}

NImage& NImage::operator=(const NImage& other)
{
	if (this != &other)
		copyFrom(other);
	return *this;
}

NImage::~NImage()
{
	free();
}

void NImage::zeroFields()
{
	KeyColor = MakeColour(0, 0, 0, 0);
	FileType = 0;
	FileSize = 0;
	FileReserved1 = 0;
	FileReserved2 = 0;
	PixelDataOffset = 0;
	HeaderSize = 0;
	HeaderWidth = 0;
	HeaderHeight = 0;
	Planes = 0;
	BitsPerPixel = 0;
	Compression = 0;
	ImageSize = 0;
	PixelsPerMetreX = 0;
	PixelsPerMetreY = 0;
	ColoursUsed = 0;
	ColoursImportant = 0;
	Width = 0;
	Height = 0;
	BytesPerPixel = 0;
	Stride = 0;
	PaletteEntries = 0;
	Palette = nullptr;
	Pixels = nullptr;
}

void NImage::copyFrom(const NImage& other)
{
	free();
	init(other.Width, other.Height, other.BytesPerPixel, -1);
	if (Palette && other.Palette && other.PaletteEntries <= PaletteEntries)
	{
		PaletteEntries = other.PaletteEntries;
		memcpy(Palette, other.Palette, (size_t)PaletteEntries * 4);
		// The headers follow the palette that saveBMP will write.
		PixelDataOffset = 54 + 4 * (uint32_t)PaletteEntries;
		FileSize = PixelDataOffset + ImageSize;
	}
	if (!Pixels || !other.Pixels)
		return;
	int bpp = BytesPerPixel > other.BytesPerPixel ? BytesPerPixel : other.BytesPerPixel;
	size_t rowBytes = (size_t)Width * bpp;
	for (int y = 0; y < Height; ++y)
		memcpy(getRow(y), other.getRow(y), rowBytes);
}

bool NImage::init(int width, int height, int bytesPerPixel, int paletteBits)
{
	free();
	PaletteEntries = 256;
	bool packed = paletteBits >= 1 && paletteBits <= 7;
	if (packed)
	{
		PaletteEntries = 1 << paletteBits;
		BitsPerPixel = 8;
		BytesPerPixel = 1;
	}
	else
	{
		BitsPerPixel = (uint16_t)(8 * bytesPerPixel);
		BytesPerPixel = bytesPerPixel;
	}
	if (width < 0)
		width = 0;
	if (height < 0)
		height = 0;
	Width = width;
	Height = height;
	if (packed)
	{
		int rowBytes = (width * paletteBits + 7) / 8;
		rowBytes = (rowBytes + 3) & ~3;
		Stride = rowBytes * 8 / paletteBits;
	}
	else
	{
		int bpp = BytesPerPixel > 0 ? BytesPerPixel : 0;
		Stride = (width * bpp + 3) & ~3;
	}

	FileType = 0x4D42;
	FileReserved1 = 0;
	FileReserved2 = 0;
	PixelDataOffset = 54 + (BytesPerPixel == 1 ? 4 * PaletteEntries : 0);
	FileSize = PixelDataOffset + (uint32_t)(Height * Stride);
	HeaderSize = 40;
	HeaderWidth = Width;
	HeaderHeight = Height;
	Planes = 1;
	Compression = 0;
	ImageSize = (uint32_t)(Height * Stride);
	PixelsPerMetreX = 0;
	PixelsPerMetreY = 0;
	ColoursUsed = 0;
	ColoursImportant = 0;

	size_t bytes = (size_t)Height * (size_t)Stride;
	if (bytes > 0)
		Pixels = (uint8_t*)calloc(bytes, 1);
	if (BytesPerPixel == 1)
		Palette = (uint8_t*)calloc((size_t)PaletteEntries * 4, 1);
	return true;
}

void NImage::free()
{
	::free(Pixels);
	::free(Palette);
	zeroFields();
}

uint8_t* NImage::getRow(int y)
{
	if (!Pixels || y < 0 || y >= Height)
		return nullptr;
	return Pixels + (size_t)(Height - 1 - y) * Stride;
}

const uint8_t* NImage::getRow(int y) const
{
	if (!Pixels || y < 0 || y >= Height)
		return nullptr;
	return Pixels + (size_t)(Height - 1 - y) * Stride;
}

NColor8 NImage::getPixel(int x, int y) const
{
	if (x < 0 || y < 0 || x >= Width || y >= Height || !Pixels)
		return MakeColour(0, 0, 0, 0);
	const uint8_t* p = getRow(y) + (size_t)x * BytesPerPixel;
	switch (BytesPerPixel)
	{
	case 4:
		return MakeColour(p[2], p[1], p[0], p[3]);
	case 3:
		return MakeColour(p[2], p[1], p[0], 255);
	case 1:
		if (Palette && PaletteEntries > 0)
		{
			const uint8_t* e = Palette + (size_t)(p[0] % PaletteEntries) * 4;
			return MakeColour(e[2], e[1], e[0], 255);
		}
		return MakeColour(p[0], p[0], p[0], 255);
	default:
		return MakeColour(0, 0, 0, 0);
	}
}

void NImage::setPixel(int x, int y, NColor8 colour)
{
	if (x < 0 || y < 0 || x >= Width || y >= Height || !Pixels)
		return;
	uint8_t* p = getRow(y) + (size_t)x * BytesPerPixel;
	switch (BytesPerPixel)
	{
	case 4:
		p[0] = colour.b;
		p[1] = colour.g;
		p[2] = colour.r;
		p[3] = colour.a;
		break;
	case 3:
		p[0] = colour.b;
		p[1] = colour.g;
		p[2] = colour.r;
		break;
	case 1:
		if (Palette && PaletteEntries >= 1)
		{
			int best = 0;
			int bestDistance = -1;
			for (int i = 0; i < PaletteEntries; ++i)
			{
				const uint8_t* e = Palette + (size_t)i * 4;
				int dr = (int)colour.r - e[2];
				int dg = (int)colour.g - e[1];
				int db = (int)colour.b - e[0];
				int d = dr * dr + dg * dg + db * db;
				if (bestDistance < 0 || d < bestDistance)
				{
					bestDistance = d;
					best = i;
				}
			}
			p[0] = (uint8_t)best;
		}
		else
			p[0] = colour.r;
		break;
	default:
		break;
	}
}

void NImage::setPixel(int x, int y, unsigned char value)
{
	getRow(y)[(size_t)x * BytesPerPixel] = value;
}

void NImage::clear()
{
	for (int y = 0; y < Height; ++y)
		for (int x = 0; x < Width; ++x)
			setPixel(x, y, KeyColor);
}

bool NImage::loadBMP(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return false;

	uint8_t magic[2] = {0, 0};
	uint32_t size = 0, offset = 0, headerSize = 0, compression = 0, imageSize = 0, used = 0, important = 0;
	uint16_t res1 = 0, res2 = 0, planes = 0, bits = 0;
	int32_t width = 0, height = 0, ppmX = 0, ppmY = 0;
	bool complete = file.ReadBytes(magic, 2) && file.ReadU32LE(size) && file.ReadU16LE(res1) && file.ReadU16LE(res2) &&
	                file.ReadU32LE(offset) && file.ReadU32LE(headerSize) && file.ReadI32LE(width) &&
	                file.ReadI32LE(height) && file.ReadU16LE(planes) && file.ReadU16LE(bits) &&
	                file.ReadU32LE(compression) && file.ReadU32LE(imageSize) && file.ReadI32LE(ppmX) &&
	                file.ReadI32LE(ppmY) && file.ReadU32LE(used) && file.ReadU32LE(important);
	FileType = (uint16_t)(magic[0] | (magic[1] << 8));
	FileSize = size;
	FileReserved1 = res1;
	FileReserved2 = res2;
	PixelDataOffset = offset;
	HeaderSize = headerSize;
	HeaderWidth = width;
	HeaderHeight = height;
	Planes = planes;
	BitsPerPixel = bits;
	Compression = compression;
	ImageSize = imageSize;
	PixelsPerMetreX = ppmX;
	PixelsPerMetreY = ppmY;
	ColoursUsed = used;
	ColoursImportant = important;
	if (!complete || headerSize != 40 || planes != 1 || compression != 0)
		return false;
	// Top-down rows (negative height) and 1- and 2-bit pixels are not read.
	if (!DimensionsAcceptable(width, height))
		return false;
	if (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
		return false;
	// A palette image may store fewer entries than its bits allow (colours used says how many);
	// the rest of the palette stays black.
	if ((bits == 4 || bits == 8) && used > (1u << bits))
		return false;

	init(width, height, bits / 8, bits);
	if (BytesPerPixel == 1 && Palette)
		file.ReadSome(Palette, (int64_t)(used != 0 ? used : (uint32_t)PaletteEntries) * 4);
	if (PaletteEntries == 256)
	{
		file.ReadSome(Pixels, (int64_t)Height * Stride);
	}
	else
	{
		// 4-bit rows: stride / 2 stored bytes, two pixels per byte, high nibble first.
		std::vector<uint8_t> packed((size_t)Stride / 2);
		for (int row = 0; row < Height; ++row)
		{
			int64_t got = file.ReadSome(packed.data(), (int64_t)packed.size());
			uint8_t* out = Pixels + (size_t)row * Stride;
			for (int64_t i = 0; i < got; ++i)
			{
				out[2 * i] = packed[i] >> 4;
				out[2 * i + 1] = packed[i] & 0x0F;
			}
		}
	}
	// Many writers leave the fourth byte of 32-bit pixels unused (zero) in this header form; such a
	// file would read as fully transparent, so when no pixel has a non-zero alpha it is opaque.
	if (bits == 32 && Pixels)
	{
		const size_t bytes = (size_t)Height * Stride;
		bool anyAlpha = false;
		for (size_t i = 3; i < bytes && !anyAlpha; i += 4)
			anyAlpha = Pixels[i] != 0;
		if (!anyAlpha)
			for (size_t i = 3; i < bytes; i += 4)
				Pixels[i] = 255;
	}
	return true;
}

bool NImage::loadTGA(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return false;
	uint8_t header[18];
	if (!file.ReadBytes(header, 18))
		return false;
	int idLength = header[0];
	int mapType = header[1];
	int type = header[2];
	int width = header[12] | (header[13] << 8);
	int height = header[14] | (header[15] << 8);
	int bits = header[16];
	const uint8_t descriptor = header[17];
	// Image IDs, colour maps, other image types and pixels that are not whole bytes of 1 to 4
	// are forms this reader does not decode.
	if (idLength != 0 || mapType != 0 || (type != 2 && type != 10))
		return false;
	// 16-bit pixels pack 5 bits per channel; taken as bytes they would read as a transparent
	// black picture, so the file is refused aloud rather than shown wrong.
	if (bits % 8 != 0 || bits < 8 || bits > 32 || bits == 16)
	{
		NLogDevErrorf("TGA file %s has %d-bit pixels, which are not read.", path, bits);
		return false;
	}
	if (!DimensionsAcceptable(width, height))
		return false;
	// The pixels must be there before a byte is allocated for them: stored pixels take bpp bytes each,
	// and a run-length packet of 1 + bpp bytes gives at most 128. A file whose data ends before its
	// declared pixels is damaged; refusing it here bounds the work by the bytes present.
	const int64_t pixelBytes = bits / 8;
	const int64_t declared = static_cast<int64_t>(width) * height;
	const int64_t needed = type == 2 ? declared * pixelBytes : (declared + 127) / 128 * (1 + pixelBytes);
	if (file.Remaining() < needed)
	{
		NLogDevErrorf("TGA file %s: %d x %d pixels declared, but its data ends first.", path, width, height);
		return false;
	}

	init(width, height, bits / 8, -1);
	const int bpp = BytesPerPixel;
	const size_t rowBytes = (size_t)Width * bpp;
	// Pixels are decoded in stored order as if the origin were bottom-left (the stored-row order
	// of this image), then moved to where the descriptor's origin bits put them.
	const bool topOrigin = (descriptor & 0x20) != 0;
	const bool rightOrigin = (descriptor & 0x10) != 0;
	// Data that runs out before the last pixel: nothing is kept and nothing is flipped.
	auto refuse = [&]()
	{
		NLogDevErrorf("TGA file %s: its pixel data ends before its last pixel.", path);
		free();
		return false;
	};
	if (type == 2)
	{
		for (int row = 0; row < Height; ++row)
			if (file.ReadSome(Pixels + (size_t)row * Stride, (int64_t)rowBytes) < (int64_t)rowBytes)
				return refuse();
		applyOrigin(topOrigin, rightOrigin);
		return true;
	}

	// Run-length packets fill pixels in stored order; a packet running past the last pixel
	// stops there.
	const int64_t total = (int64_t)Width * Height;
	int64_t done = 0;
	uint8_t pixel[4];
	auto put = [&](const uint8_t* src)
	{
		int64_t row = done / Width;
		int64_t col = done % Width;
		memcpy(Pixels + (size_t)row * Stride + (size_t)col * bpp, src, (size_t)bpp);
		++done;
	};
	while (done < total)
	{
		uint8_t packet;
		if (!file.ReadU8(packet))
			return refuse();
		int count = (packet & 0x7F) + 1;
		if (packet & 0x80)
		{
			if (!file.ReadBytes(pixel, bpp))
				return refuse();
			for (int i = 0; i < count && done < total; ++i)
				put(pixel);
		}
		else
		{
			for (int i = 0; i < count && done < total; ++i)
			{
				if (!file.ReadBytes(pixel, bpp))
					return refuse();
				put(pixel);
			}
		}
	}
	applyOrigin(topOrigin, rightOrigin);
	return true;
}

void NImage::applyOrigin(bool topOrigin, bool rightOrigin)
{
	if (!Pixels)
		return;
	const size_t rowBytes = (size_t)Width * BytesPerPixel;
	if (topOrigin)
	{
		std::vector<uint8_t> swap(rowBytes);
		for (int row = 0; row < Height / 2; ++row)
		{
			uint8_t* a = Pixels + (size_t)row * Stride;
			uint8_t* b = Pixels + (size_t)(Height - 1 - row) * Stride;
			memcpy(swap.data(), a, rowBytes);
			memcpy(a, b, rowBytes);
			memcpy(b, swap.data(), rowBytes);
		}
	}
	if (rightOrigin)
	{
		const size_t bpp = (size_t)BytesPerPixel;
		uint8_t swap[4];
		for (int row = 0; row < Height; ++row)
		{
			uint8_t* line = Pixels + (size_t)row * Stride;
			for (int x = 0; x < Width / 2; ++x)
			{
				uint8_t* a = line + (size_t)x * bpp;
				uint8_t* b = line + (size_t)(Width - 1 - x) * bpp;
				memcpy(swap, a, bpp);
				memcpy(a, b, bpp);
				memcpy(b, swap, bpp);
			}
		}
	}
}

bool NImage::loadPNG(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return false;
	static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
	uint8_t sig[8];
	if (!file.ReadBytes(sig, 8) || memcmp(sig, signature, 8) != 0)
		return false;

	bool haveHeader = false;
	uint32_t width = 0, height = 0;
	int channels = 0;
	std::vector<uint8_t> zdata;
	// Chunks until IEND or the end of the file, whichever comes first.
	for (;;)
	{
		uint32_t length = 0;
		uint8_t type[4];
		if (!file.ReadU32BE(length) || !file.ReadBytes(type, 4))
			break;
		if ((int64_t)length > file.Remaining())
			return false;
		if (memcmp(type, "IEND", 4) == 0)
			break;
		if (memcmp(type, "IHDR", 4) == 0)
		{
			uint8_t fields[5];
			if (length != 13 || !file.ReadU32BE(width) || !file.ReadU32BE(height) || !file.ReadBytes(fields, 5))
				return false;
			int depth = fields[0], colourType = fields[1], method = fields[2], filter = fields[3],
			    interlace = fields[4];
			if (depth != 8 || (colourType != 2 && colourType != 6) || method != 0 || filter != 0 || interlace != 0)
				return false;
			if (!DimensionsAcceptable(width, height))
				return false;
			channels = (colourType & 4) ? 4 : 3;
			haveHeader = true;
		}
		else if (memcmp(type, "IDAT", 4) == 0)
		{
			size_t at = zdata.size();
			zdata.resize(at + length);
			if (!file.ReadBytes(zdata.data() + at, length))
				return false;
		}
		else if (!file.Skip(length))
			return false;
		if (!file.Skip(4)) // CRC, not verified
			break;
	}
	if (!haveHeader)
		return false;

	// The image data of all IDAT chunks is one zlib stream; only stored blocks are decoded.
	const size_t rowBytes = 1 + (size_t)width * channels;
	const size_t expected = rowBytes * height;
	// Stored blocks never expand their data, so a header promising more rows than the file holds
	// is refused before anything is sized from it.
	if (zdata.size() < 2 || expected > zdata.size())
		return false;
	NBinaryReader stream;
	uint8_t cmf = 0, flg = 0;
	if (!stream.OpenMemory(zdata.data(), (int64_t)zdata.size()) || !stream.ReadU8(cmf) || !stream.ReadU8(flg))
		return false;
	if ((cmf & 0x0F) != 8 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20))
		return false;
	std::vector<uint8_t> raw;
	raw.reserve(expected);
	bool last = false;
	while (!last)
	{
		// A stored block's three header bits are padded to a whole byte, so every block starts on one.
		uint8_t blockHeader = 0;
		uint16_t len = 0, nlen = 0;
		if (!stream.ReadU8(blockHeader))
			return false;
		last = (blockHeader & 1) != 0;
		if (((blockHeader >> 1) & 3) != 0)
			return false;
		if (!stream.ReadU16LE(len) || !stream.ReadU16LE(nlen))
			return false;
		if ((uint16_t)~len != nlen || len > stream.Remaining())
			return false;
		if (raw.size() + len > expected)
			return false;
		const size_t at = raw.size();
		raw.resize(at + len);
		if (!stream.ReadBytes(raw.data() + at, len))
			return false;
	}
	if (raw.size() != expected)
		return false;
	for (uint32_t row = 0; row < height; ++row)
		if (raw[row * rowBytes] != 0)
			return false;

	init((int)width, (int)height, channels, -1);
	for (uint32_t row = 0; row < height; ++row)
	{
		const uint8_t* p = raw.data() + row * rowBytes + 1;
		for (uint32_t x = 0; x < width; ++x, p += channels)
			setPixel((int)x, (int)row, MakeColour(p[0], p[1], p[2], channels == 4 ? p[3] : 255));
	}
	return true;
}

bool NImage::loadRAW(const char* path, int width, int height)
{
	if (!DimensionsAcceptable(width, height))
		return false;
	init(width, height, 1, -1);
	NBinaryReader file;
	if (!file.Open(path))
		return false;
	for (int y = 0; y < Height; ++y)
		if (file.ReadSome(getRow(y), Width) < Width)
			break;
	return true;
}

bool NImage::loadNCI(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return false;
	uint16_t width = 0, height = 0;
	uint8_t bpp = 0, reserved[3];
	if (!file.ReadU16LE(width) || !file.ReadU16LE(height) || !file.ReadU8(bpp) || !file.ReadBytes(reserved, 3))
		return false;
	if (bpp < 1 || bpp > 4 || width > MaxDimension || height > MaxDimension)
		return false;
	init(width, height, bpp, -1);
	for (int y = 0; y < Height; ++y)
	{
		uint8_t rgb[3];
		if (!file.ReadBytes(rgb, 3))
			break;
		setPixel(0, y, MakeColour((uint8_t)(rgb[0] << 3), (uint8_t)(rgb[1] << 3), (uint8_t)(rgb[2] << 3), 255));
	}
	return true;
}

bool NImage::saveBMP(const char* path)
{
	if (!path)
		return false;
	FILE* f = fopen(path, "wb");
	if (!f)
		return false;
	NLittleEndian::WriteU16(f, FileType);
	NLittleEndian::WriteU32(f, FileSize);
	NLittleEndian::WriteU16(f, FileReserved1);
	NLittleEndian::WriteU16(f, FileReserved2);
	NLittleEndian::WriteU32(f, PixelDataOffset);
	NLittleEndian::WriteU32(f, HeaderSize);
	NLittleEndian::WriteI32(f, HeaderWidth);
	NLittleEndian::WriteI32(f, HeaderHeight);
	NLittleEndian::WriteU16(f, Planes);
	NLittleEndian::WriteU16(f, BitsPerPixel);
	NLittleEndian::WriteU32(f, Compression);
	NLittleEndian::WriteU32(f, ImageSize);
	NLittleEndian::WriteI32(f, PixelsPerMetreX);
	NLittleEndian::WriteI32(f, PixelsPerMetreY);
	// A palette shorter than 256 entries is written whole and nothing more, so the file must say
	// how many entries it holds or readers would take pixels for palette entries.
	const bool shortPalette = BitsPerPixel == 8 && Palette && PaletteEntries < 256;
	NLittleEndian::WriteU32(f, shortPalette ? (uint32_t)PaletteEntries : ColoursUsed);
	NLittleEndian::WriteU32(f, ColoursImportant);
	if (BitsPerPixel == 8 && Palette)
		fwrite(Palette, 4, (size_t)PaletteEntries, f);
	if (Pixels)
		fwrite(Pixels, 1, (size_t)Height * Stride, f);
	bool ok = ferror(f) == 0;
	return fclose(f) == 0 && ok;
}

bool NImage::saveNCI(const char* path)
{
	if (!path)
		return false;
	FILE* f = fopen(path, "wb");
	if (!f)
		return false;
	NLittleEndian::WriteU16(f, (uint16_t)Width);
	NLittleEndian::WriteU16(f, (uint16_t)Height);
	NLittleEndian::WriteU8(f, (uint8_t)BytesPerPixel);
	NLittleEndian::WriteU8(f, 0);
	NLittleEndian::WriteU8(f, 0);
	NLittleEndian::WriteU8(f, 0);
	auto dither = []() { return (int)std::floor((rand() + 0.5) / 2147483648.0 * 6.0) + 1; };
	for (int y = 0; y < Height; ++y)
	{
		NColor8 c = getPixel(0, y);
		int d = dither();
		auto code = [d](int channel) { return (uint8_t)((channel + d > 255 ? 255 : channel + d) >> 3); };
		NLittleEndian::WriteU8(f, code(c.r));
		NLittleEndian::WriteU8(f, code(c.g));
		NLittleEndian::WriteU8(f, code(c.b));
		// The rest of the row is not stored, but each of its pixels still draws a dither value
		// so that the generator's sequence after a save stays what callers expect.
		for (int x = 1; x < Width; ++x)
			(void)dither();
	}
	bool ok = ferror(f) == 0;
	return fclose(f) == 0 && ok;
}

void NImage::loadPAL(const char* path)
{
	NBinaryReader file;
	if (!file.Open(path))
		return;
	uint16_t version = 0, count = 0;
	if (!file.Skip(20) || !file.ReadU16LE(version) || !file.ReadU16LE(count))
		return;
	if (!Palette || count != PaletteEntries)
		return;
	for (int i = 0; i < count; ++i)
	{
		uint8_t e[4];
		if (!file.ReadBytes(e, 4))
			return;
		Palette[i * 4 + 0] = e[2];
		Palette[i * 4 + 1] = e[1];
		Palette[i * 4 + 2] = e[0];
		Palette[i * 4 + 3] = 0;
	}
}
