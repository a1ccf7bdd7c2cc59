#pragma once

#include <string>

#include "support/TestSupport.h"

// Fixtures of the tile world's files, written from text by the tilepack writer.
namespace tilefixtures
{

// The bytes of the file the text describes; fails the test (and returns empty) when it does not pack.
std::string Pack(const std::string& text, const std::string& version = "");

// A map text of one or more prefabs, at the version of its first line.
std::string MapText(const std::string& version, const std::string& body, const std::string& size = "16 14 3");

// Writes a cooked instance definition "<prefix>EntInst_<id as %08x>.ndd" to dir with the template and
// one "Tag" child per name (an empty name gives a "Tag" without a "Name" key).
void WriteInstanceDef(const testsupport::TempDir& dir, const std::string& prefix, unsigned id,
                      const std::string& templateName, const std::initializer_list<const char*>& tags);

} // namespace tilefixtures
