/*
 * Turns fixture text into file bytes through the tilepack writer, and builds instance definitions
 * as node trees that are saved cooked under the name the map reader looks for.
 */
#include "TileFixtures.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "data/NDefFile.h"
#include "tilepack/TilePackTool.h"

namespace tilefixtures
{

std::string Pack(const std::string& text, const std::string& version)
{
	std::string bytes, error;
	// ASSERT_TRUE needs a function returning void, so a failed pack is recorded here and the test
	// goes on.
	EXPECT_TRUE(TilePackText(text, "fixture", version, bytes, error)) << error;
	return bytes;
}

std::string MapText(const std::string& version, const std::string& body, const std::string& size)
{
	return "map " + version + "\nprefabsize " + size + "\n" + body;
}

void WriteInstanceDef(const testsupport::TempDir& dir, const std::string& prefix, unsigned id,
                      const std::string& templateName, const std::initializer_list<const char*>& tags)
{
	char name[300];
	// Prefix "CX_" and id 0x1a give "CX_EntInst_0000001a.ndd".
	snprintf(name, sizeof(name), "%sEntInst_%08x.ndd", prefix.c_str(), id);
	NDefFile def;
	def.GetChildForOutput(NHashedString("EntInst")).SetKeyValue(NHashedString("Template"), templateName.c_str());
	// An empty list leaves the definition without any "Tag" block.
	if (tags.size() > 0)
	{
		NDefFileNode& block = def.GetChildForOutput(NHashedString("Tag"));
		for (const char* tag : tags)
		{
			NDefFileNode child;
			child.Name = NHashedString("Tag");
			if (tag[0] != 0)
				child.SetKeyValue(NHashedString("Name"), tag);
			block.AddChild(child);
		}
	}
	ASSERT_TRUE(def.SaveCooked(dir.File(name).c_str())) << name;
}

} // namespace tilefixtures
