#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <unistd.h>

#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"

namespace
{

// The build folder's root, where the content pipeline writes its packs; this test runs from tests/tools.
std::string BuildRoot()
{
	char self[PATH_MAX] = {};
	const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
	std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
	return path.substr(0, path.rfind('/')) + "/../..";
}

NString GuessGameFilename(const NString& name)
{
	return NString("XK_") + name + ".ndd";
}

} // namespace

// The packs built from content/ are found the way the program finds them: its folder first, then the
// engine's pack, then the game's.
TEST(ContentPacks, TheBuiltPacksHoldTheCookedSamples)
{
	const std::string root = BuildRoot();
	NStreamMgr::DestroyInstance();
	NDefMgr::DestroyInstance();
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(root.c_str());
	streams->AddSourcePack((root + "/Engine.npk").c_str());
	streams->AddSourcePack((root + "/Tavrin.npk").c_str());
	ASSERT_EQ(streams->GetSourceCount(), 3) << "both packs exist beside the program (build the content targets)";
	EXPECT_FALSE(streams->FileExistsS("Engine_Sample.ndd", NStreamMgr::SOURCE_FOLDERS))
	    << "cooked files are packed, not loose";

	NDefMgr::dFilenameGuesser.Functions.push(&GuessGameFilename);
	NDefMgr* defs = NDefMgr::GetInstance();
	const NDefFileNode& engine = defs->GetDefMapRef("Engine_Sample.ndd").GetChildByName("Sample");
	EXPECT_STREQ(engine.GetKeyValue("Title").getString(), "Engine content");
	const NDefFileNode& game = defs->GetDefByName("Sample").GetChildByName("Sample");
	EXPECT_STREQ(game.GetKeyValue("Title").getString(), "Game content");
	EXPECT_STREQ(game.GetChildByName("Entry").GetKeyValue("Value").getString(), "Well met");

	NDefMgr::dFilenameGuesser.Functions.clear();
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}
