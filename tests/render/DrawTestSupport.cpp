/*
 * Builds image files in memory and makes them loadable by name. The header builders append fields
 * in file order, so a test can state sizes or types that do not match its pixels. SourceFolder
 * registers its temporary folder on construction and withdraws it on destruction.
 */
#include "DrawTestSupport.h"

#include <cstring>

#include "data/NStreamMgr.h"
#include "support/Bytes.h"

namespace drawtest
{

SourceFolder::SourceFolder()
{
	NStreamMgr::GetInstance()->AddSourceFolder(Path().c_str());
}

// Runs before the TempDir base is destroyed, so Path() is still valid here.
SourceFolder::~SourceFolder()
{
	NStreamMgr::GetInstance()->RemoveSourceFolder((Path() + "/").c_str());
}

std::string SourceFolder::Put(const std::string& name, const std::string& bytes) const
{
	Write(name, bytes);
	return name;
}

std::string BmpHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t headerSize,
                      uint32_t coloursUsed)
{
	std::string b = "BM";
	testsupport::PutU32(b, 0);
	testsupport::PutU16(b, 0);
	testsupport::PutU16(b, 0);
	// Pixel offset: 14 bytes of file header plus 40 of information header. It stays 54 whatever
	// headerSize says.
	testsupport::PutU32(b, 54);
	testsupport::PutU32(b, headerSize);
	b += testsupport::I32(width);
	b += testsupport::I32(height);
	testsupport::PutU16(b, 1);
	testsupport::PutU16(b, bits);
	testsupport::PutU32(b, compression);
	testsupport::PutU32(b, 0);
	b += testsupport::I32(0);
	b += testsupport::I32(0);
	testsupport::PutU32(b, coloursUsed);
	testsupport::PutU32(b, 0);
	return b;
}

std::string TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t idLength, uint8_t mapType,
                      uint8_t descriptor)
{
	std::string t;
	t += testsupport::U8(idLength);
	t += testsupport::U8(mapType);
	t += testsupport::U8(type);
	// The colour map description is left zero; with the 3 bytes before it and the 10 after, the
	// header comes to 18.
	t.append(5, '\0');
	testsupport::PutU16(t, 0);
	testsupport::PutU16(t, 0);
	testsupport::PutU16(t, width);
	testsupport::PutU16(t, height);
	t += testsupport::U8(bits);
	t += testsupport::U8(descriptor);
	return t;
}

// The length counts the data alone, not the type or CRC. The type has to be four characters.
std::string PngChunk(const char* type, const std::string& data)
{
	std::string c;
	c += testsupport::U32BE((uint32_t)data.size());
	c += type;
	c += data;
	c += testsupport::U32BE(0); // CRC, not checked by the loader
	return c;
}

} // namespace drawtest
