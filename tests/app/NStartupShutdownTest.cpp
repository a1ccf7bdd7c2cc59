/*
 * Runs the program's real start-up and shut-down objects inside the test process. The start-up
 * test looks at what remains after NStartup has been created and deleted: the working folder, the
 * stream sources and the SDL subsystems. The shut-down test creates the singletons, lets an
 * observer record the name of each one as it is deleted, and compares the order. Both change state
 * shared by the whole process, so they put back the working folder, the observer and the handle
 * table's flag for later tests.
 */
#include "app/NShutdown.h"
#include "app/NStartup.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/NAudioMgr.h"
#include "core/NHandleTable.h"
#include "core/NHashedString.h"
#include "core/NLogger.h"
#include "data/NConfigFile.h"
#include "core/NSteamworks.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NTickableManager.h"
#include "data/NDefMgr.h"
#include "data/NLangMgr.h"
#include "data/NLocMgr.h"
#include "data/NPath.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "presentation/NSubPalMgr.h"
#include "input/NInputTranslator.h"
#include "render/NGLObjMgr.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "ui/NSubroutineMgr.h"
#include "support/TestSupport.h"
#include "ui/NMenuMgr.h"
#include "physics/NCollisionSpace.h"

using namespace testsupport;

namespace
{

std::vector<std::string> gDeleted;
// Whether the singletons deleted later still existed when each one went.
bool gLaterStillThere = true;

// Called by NShutdown through its observer for each step. NThreadTagger stands last in the order,
// so its instance must still exist at every call, including the one that reports NThreadTagger
// itself.
void RecordStep(const char* name)
{
	gDeleted.push_back(name);
	if (NThreadTagger::Instance == nullptr)
		gLaterStillThere = false;
}

std::string WorkingFolder()
{
	char buffer[4096] = {};
	// The added slash makes the result comparable with the program folder, which ends in one. If
	// getcwd fails the string is empty, and the comparison fails.
	return getcwd(buffer, sizeof(buffer) - 1) != nullptr ? std::string(buffer) + "/" : std::string();
}

} // namespace

// Started from another folder, the program works in its own folder and finds a loose file beside
// itself through the stream sources.
TEST(Startup, MovesToTheProgramsFolderAndFindsLooseFilesThere)
{
	TempDataHome home;
	// Must be read before the first chdir, as the end of the test returns to it.
	const std::string previous = WorkingFolder();
	TempDir elsewhere;
	ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);

	const NString exeDir = NPath::GetExecDir();
	ASSERT_NE(exeDir.getString(), nullptr);
	const std::string folder = exeDir.getString();
	ASSERT_FALSE(folder.empty());
	// The file name is appended directly, which relies on the folder ending in a slash.
	const std::string probe = folder + "startup_probe.txt";
	FILE* file = fopen(probe.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	fputs("beside the program", file);
	fclose(file);

	NStartup::Instance = new NStartup();
	// The object is gone before anything is checked, so the checks cover only what outlasts it.
	delete NStartup::Instance;
	NStartup::Instance = nullptr;

	EXPECT_EQ(WorkingFolder(), folder);
	// The last argument selects where to look. The loose file is found with 3 but not with 1,
	// which shows that it came from a folder source.
	EXPECT_TRUE(NStreamMgr::GetInstance()->FileExistsS("startup_probe.txt", 3));
	EXPECT_FALSE(NStreamMgr::GetInstance()->FileExistsS("startup_probe.txt", 1)) << "a folder, not a pack";
	// SDL_WasInit returns the part of the mask that is running, so equality requires all three
	// subsystems.
	EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER),
	          static_cast<uint32_t>(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER));

	remove(probe.c_str());
	// Undoes the start-up through the real shut-down, so that the next test does not inherit its
	// singletons or SDL.
	delete new NShutdown();
	ASSERT_EQ(chdir(previous.c_str()), 0);
}

// Every singleton that exists is deleted, in the fixed order, then SDL stops.
TEST(Shutdown, DeletesTheExistingSingletonsInOrderThenQuitsSdl)
{
	TempDataHome home;
	ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
	// Shut-down reports only singletons that exist, so all 27 are created here to get the full
	// list. They are created in the same order as they are deleted, not in the reverse.
	NSerialResource::GetInstance();
	NDefMgr::GetInstance();
	NSubPalMgr::GetInstance();
	NMenuMgr::GetInstance();
	NCollisionSpace::GetInstance();
	NGlyphSetMgr::GetInstance();
	NHandleTable::GetInstance();
	NGLObjMgr::GetInstance();
	NRenderer::GetInstance();
	NAudioMgr::GetInstance();
	NStringMgr::GetInstance();
	NInputRecorder::GetInstance();
	NTickableManager::GetInstance();
	NHashedStringTable::GetInstance();
	NControlConfig::GetInstance();
	NInputHandler::GetInstance();
	NInputTranslator::GetInstance();
	NTexMgr::GetInstance();
	NShaderMgr::GetInstance();
	NStreamMgr::GetInstance();
	NSubroutineMgr::GetInstance();
	NLogger::GetInstance();
	NLocMgr::GetInstance();
	NLangMgr::GetInstance();
	NSteamworks::GetInstance();
	NConfigFile::GetInstance();
	NThreadTagger::GetInstance();

	gDeleted.clear();
	NShutdown::Observer = RecordStep;
	NShutdown::Instance = new NShutdown();
	delete NShutdown::Instance;
	NShutdown::Instance = nullptr;
	// The observer is static. Left set, it would go on recording any later shut-down in this
	// process.
	NShutdown::Observer = nullptr;

	// This order is a contract: whoever adds or moves a singleton in the shut-down has to update
	// both this list and the calls above.
	const std::vector<std::string> expected = {
	    "NSerialResource", "NDefMgr",          "NSubPalMgr",       "NMenuMgr",           "NCollisionSpace",
	    "NGlyphSetMgr",    "NHandleTable",     "NGLObjMgr",        "NRenderer",          "NAudioMgr",
	    "NStringMgr",      "NInputRecorder",   "NTickableManager", "NHashedStringTable", "NControlConfig",
	    "NInputHandler",   "NInputTranslator", "NTexMgr",          "NShaderMgr",         "NStreamMgr",
	    "NSubroutineMgr",  "NLogger",          "NLocMgr",          "NLangMgr",           "NSteamworks",
	    "NConfigFile",     "NThreadTagger",
	};
	EXPECT_EQ(gDeleted, expected);
	EXPECT_TRUE(gLaterStillThere);
	EXPECT_TRUE(NHandleTable::bShutDown);
	// With a mask of 0, SDL_WasInit reports every running subsystem, so 0 means that none is left.
	EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL quit";
	EXPECT_EQ(NSerialResource::Instance, nullptr);
	EXPECT_EQ(NRenderer::Instance, nullptr);
	EXPECT_EQ(NLogger::Instance, nullptr);
	EXPECT_EQ(NThreadTagger::Instance, nullptr);

	// Handles made by later tests in this process may make a table again.
	NHandleTable::bShutDown = false;
}
