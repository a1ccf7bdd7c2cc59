#pragma once

#include <cstdint>
#include <string>

#include "support/TestSupport.h"

// Helpers shared by the drawing-side renderer tests.
namespace drawtest
{

// Little-endian byte builders for hand-made files.
void PutU8(std::string& out, uint8_t v);
void PutU16(std::string& out, uint16_t v);
void PutU32(std::string& out, uint32_t v);
void PutI32(std::string& out, int32_t v);
void PutF32(std::string& out, float v);
void PutBE32(std::string& out, uint32_t v);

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
