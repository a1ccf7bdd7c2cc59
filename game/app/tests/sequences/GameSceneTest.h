#pragma once

// A test on the scene rig with the game's texts and assets loaded, as the sequences and cards of a run
// need them. Set-up (skipped without a GL window, Rig then null): the per-user data folder moved to
// Home, the save store and the definitions read so far forgotten, the rig made on the game's render
// path, the string tables read afresh, the engine's and the game's assets made and the picture at full
// brightness. Tear-down: the subroutines freed, ReleaseScene, the packed pages back, the run the test
// started ended, the rig gone, the save store and the definitions forgotten again.
#include <gtest/gtest.h>

#include <string>

#include "TavrinSceneRig.h"
#include "support/TestSupport.h"

class TavrinGame;

namespace scenetest
{

class GameSceneTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	// Runs at tear-down after the subroutines are freed and before the packed pages come back, the run
	// ends and the rig goes: a fixture lets go here of what must go while the game still stands (the
	// menus a test opened). Runs only when the set-up made the rig.
	virtual void ReleaseScene() {}

	TavrinGame* Game() const { return Rig->Game(); }

	// The definition file (a name such as "Intro.ndd") is cooked from xml into Pages, which is put ahead
	// of the packs, so it and the pictures written into Pages replace the shipped ones until
	// UsePackedPages (or the tear-down).
	void UsePages(const char* file, const std::string& xml);
	// The shipped files again: Pages taken out of the stream sources; nothing when it is not in them.
	void UsePackedPages();
	// Whether the title screen is on top of the menus or a menu is opening.
	static bool TitleMenuOpenOrOpening();

	testsupport::TempDir Home;
	testsupport::TempDir Pages;
	bool bPagesFolder = false;
	TavrinSceneRig* Rig = nullptr;
};

} // namespace scenetest
