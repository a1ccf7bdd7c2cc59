#pragma once

#include <cstdint>
#include <string>

#include "support/TestSupport.h"

// Helpers shared by the drawing-side renderer tests.
namespace drawtest
{

// Image file headers written field by field; the caller appends palette and pixels.
// A BMP file header and information header (54 bytes) with pixel data at offset 54.
std::string BmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0, uint32_t headerSize = 40,
                      uint32_t coloursUsed = 0);
// An 18-byte TGA header; descriptor holds the alpha bits and the origin bits (0x10 right, 0x20 top).
std::string TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t idLength = 0,
                      uint8_t mapType = 0, uint8_t descriptor = 0);
// A PNG chunk: big-endian length, type, data and a zero CRC.
std::string PngChunk(const char* type, const std::string& data);

// A temporary folder added as a stream source for the object's lifetime, so loaders find the
// files written into it by name.
class SourceFolder : public testsupport::TempDir
{
public:
	SourceFolder();
	~SourceFolder();
	// Writes a file under the folder and returns its name (the argument).
	std::string Put(const std::string& name, const std::string& bytes) const;
};

} // namespace drawtest
