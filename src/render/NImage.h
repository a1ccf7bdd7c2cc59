#pragma once

#include <cstdint>

#include "core/NColor.h"

// A CPU image in the BMP layout: rows stored bottom-up, pixels blue, green, red[, alpha],
// each row filled to a multiple of 4 bytes. The BMP headers are kept current by init, so the
// image can be written as a BMP file at any time.
class NImage
{
public:
	NImage();
	NImage(const NImage& other);
	NImage& operator=(const NImage& other);
	~NImage();

	// Replaces everything with a zeroed image. paletteBits 1..7 makes a palette image of
	// 2^paletteBits entries (one stored byte per pixel); otherwise bytesPerPixel is used and a
	// 1-byte image gets a 256-entry palette. Always true.
	bool init(int width, int height, int bytesPerPixel, int paletteBits);
	// Frees pixels and palette and zeroes every field.
	void free();

	// The pixel's colour as red, green, blue, alpha; transparent black outside the image.
	NColor8 getPixel(int x, int y) const;
	// Stores a colour; nothing outside the image. Palette images store the nearest entry.
	void setPixel(int x, int y, NColor8 colour);
	// Stores one byte at the pixel's first byte; x and y must lie inside the image.
	void setPixel(int x, int y, unsigned char value);
	// Fills every pixel with the key colour.
	void clear();

	// Loaders read through the stream manager (packs and folders). False when the file cannot
	// be opened or its form is refused; a refused file leaves the image empty or as it was.
	// A 32-bit BMP whose fourth bytes are all 0 reads as opaque (writers leave that byte unused).
	[[nodiscard]] bool loadBMP(const char* path);
	// Honours the descriptor's origin bits (bottom or top, left or right). 16-bit pixels are
	// refused with a "Dev Error: " line naming the file.
	[[nodiscard]] bool loadTGA(const char* path);
	// Reads 8-bit RGB or RGBA files without interlacing whose zlib data uses stored blocks only
	// and whose rows use filter 0; refuses everything else.
	[[nodiscard]] bool loadPNG(const char* path);
	[[nodiscard]] bool loadNCI(const char* path);
	// Re-initialises the image as width x height grey bytes before opening the file.
	[[nodiscard]] bool loadRAW(const char* path, int width, int height);
	// Writers create the file directly at the path; false when it cannot be written.
	[[nodiscard]] bool saveBMP(const char* path);
	[[nodiscard]] bool saveNCI(const char* path);
	// Fills the existing palette from a RIFF palette when its entry count matches.
	void loadPAL(const char* path);

	int getWidth() const { return Width; }
	int getHeight() const { return Height; }
	int getBytesPerPixel() const { return BytesPerPixel; }
	int getStride() const { return Stride; }
	int getPaletteEntries() const { return PaletteEntries; }
	// Stored row y (0 = top of the image); null when y lies outside.
	uint8_t* getRow(int y);
	const uint8_t* getRow(int y) const;

	// Largest width or height a loader accepts; larger headers are refused.
	static constexpr int MaxDimension = 16384;

	// Skipped by masked and blended blits; clear fills with it. Transparent black by default.
	NColor8 KeyColor;

	// BMP file header, as written.
	uint16_t FileType = 0;
	uint32_t FileSize = 0;
	uint16_t FileReserved1 = 0;
	uint16_t FileReserved2 = 0;
	uint32_t PixelDataOffset = 0;

	// BMP information header (40-byte form), as written.
	uint32_t HeaderSize = 0;
	int32_t HeaderWidth = 0;
	int32_t HeaderHeight = 0;
	uint16_t Planes = 0;
	uint16_t BitsPerPixel = 0;
	uint32_t Compression = 0;
	uint32_t ImageSize = 0;
	int32_t PixelsPerMetreX = 0;
	int32_t PixelsPerMetreY = 0;
	uint32_t ColoursUsed = 0;
	uint32_t ColoursImportant = 0;

	int Width = 0;
	int Height = 0;
	// 1 (palette index or grey), 3 (BGR), 4 (BGRA); 2 is stored but not interpreted.
	int BytesPerPixel = 0;
	// Bytes per stored row.
	int Stride = 0;
	int PaletteEntries = 0;
	// PaletteEntries x 4 bytes (blue, green, red, reserved); only for 1-byte images. Owned.
	uint8_t* Palette = nullptr;
	// Height x Stride bytes. Owned.
	uint8_t* Pixels = nullptr;

private:
	void copyFrom(const NImage& other);
	// Moves pixels decoded in stored order to a TGA file's origin: rows reversed for a top origin,
	// pixels within each row reversed for a right origin.
	void applyOrigin(bool topOrigin, bool rightOrigin);
	void zeroFields();
};
