#pragma once

// A test on the scene rig whose saves carry a build's changelists past the last unusable ones, so a
// run's default save counts as usable for the next run: set-up (skipped without a GL window, Rig then
// null) forgets the save store, installs the changelists and makes the rig on the game's render path;
// tear-down ends the run the test started, deletes the rig, removes the changelists and forgets the
// save store again.
#include <gtest/gtest.h>

#include <cstdint>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "entity/FakeSaveBuildHost.h"
#include "entity/NSerialResource.h"

namespace scenetest
{

class StampedSavesSceneTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << GLFailure();
		NSerialResource::DestroyInstance();
		Builds.Engine = &EngineChangelist;
		Builds.Project = &ProjectChangelist;
		Rig = new TavrinSceneRig(true);
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		NSerialResource::DestroyInstance();
	}

	TavrinGame* Game() const { return Rig->Game(); }

	entitytest::FakeSaveBuildHost Builds;
	TavrinSceneRig* Rig = nullptr;

private:
	static uint32_t EngineChangelist() { return 3500; }
	static uint32_t ProjectChangelist() { return 1100; }
};

} // namespace scenetest
