#include "GameSceneTest.h"

#include <cstdlib>

#include "app/TavrinGame.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "entity/NSerialResource.h"
#include "presentation/NSubPalMgr.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace scenetest
{

void GameSceneTest::SetUp()
{
	if (Renderer() == nullptr)
		GTEST_SKIP() << "no GL window: " << GLFailure();
	setenv("XDG_DATA_HOME", Home.Path().c_str(), 1);
	NSerialResource::DestroyInstance();
	NDefMgr::DestroyInstance();
	Rig = new TavrinSceneRig(true);
	// The game's string tables, read into a fresh manager so no earlier test's tables stay.
	NLocMgr::DestroyInstance();
	Game()->AddLocStringFiles();
	NLocMgr::GetInstance()->SetDefaultPath("", false);
	Game()->PreLoadEngineAssets();
	Game()->assets.CreateAssets();
	NSubPalMgr::GetInstance()->SetFadePct(0.0f);
}

void GameSceneTest::TearDown()
{
	if (Rig == nullptr)
		return;
	NSubroutineMgr::GetInstance()->Free();
	ReleaseScene();
	UsePackedPages();
	Rig->EndRun();
	delete Rig;
	Rig = nullptr;
	NSerialResource::DestroyInstance();
	NDefMgr::DestroyInstance();
}

void GameSceneTest::UsePages(const char* file, const std::string& xml)
{
	NDefFile def;
	def.BuildFromXMLFile(Pages.Write(std::string(file) + ".xml", xml).c_str(), true);
	ASSERT_TRUE(def.SaveCooked(Pages.File(file).c_str())) << file;
	TavrinSceneRig::PutSourceFolderFirst(Pages.Path());
	bPagesFolder = true;
}

void GameSceneTest::UsePackedPages()
{
	if (!bPagesFolder)
		return;
	TavrinSceneRig::RemoveSourceFolder(Pages.Path());
	bPagesFolder = false;
}

bool GameSceneTest::TitleMenuOpenOrOpening()
{
	NMenuMgr* menus = NMenuMgr::GetInstance();
	return menus->IsAnyMenuOpening() || (menus->TopMenu() != nullptr && menus->TopMenu()->IsTitleScreenMenu());
}

} // namespace scenetest
