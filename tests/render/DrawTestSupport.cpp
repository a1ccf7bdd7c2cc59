#include "DrawTestSupport.h"

#include <cstring>

#include "data/NStreamMgr.h"

namespace drawtest
{

void PutU8(std::string& out, uint8_t v)
{
	out.push_back((char)v);
}

void PutU16(std::string& out, uint16_t v)
{
	out.push_back((char)(v & 0xFF));
	out.push_back((char)(v >> 8));
}

void PutU32(std::string& out, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out.push_back((char)((v >> (8 * i)) & 0xFF));
}

void PutI32(std::string& out, int32_t v)
{
	PutU32(out, (uint32_t)v);
}

void PutF32(std::string& out, float v)
{
	uint32_t bits;
	memcpy(&bits, &v, 4);
	PutU32(out, bits);
}

void PutBE32(std::string& out, uint32_t v)
{
	for (int i = 3; i >= 0; --i)
		out.push_back((char)((v >> (8 * i)) & 0xFF));
}

SourceFolder::SourceFolder()
{
	NStreamMgr::GetInstance()->AddSourceFolder(Path().c_str());
}

SourceFolder::~SourceFolder()
{
	NStreamMgr::GetInstance()->RemoveSourceFolder((Path() + "/").c_str());
}

std::string SourceFolder::Put(const std::string& name, const std::string& bytes) const
{
	Write(name, bytes);
	return name;
}

} // namespace drawtest
