#pragma once

// The game's fonts in the drawing tests' GL window, from the engine's and the game's packs. Set-up
// (a fatal failure without a GL renderer, Game then null): the packs added, a TavrinGame on an
// application fixture with its engine hooks, the render groups the render path would make, image names
// reaching the glyph sets as written (no pad chosen), and the engine's assets loaded, the game's fonts
// among them. Tear-down: the game's fonts deleted, the engine's assets unloaded, the hooks removed, the
// groups and the fixture gone.
#include <gtest/gtest.h>

#include <array>

#include "AppTestSupport.h"
#include "core/NHashedString.h"

class TavrinGame;

namespace gametest
{

class GameFontTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	// The render groups the set-up makes: "Glyph Group", "Font Group" and "__Vorn_Menu_Group".
	static const std::array<NHashedString, 3>& Groups();

	apptest::GameFixture* Fixture = nullptr;
	TavrinGame* Game = nullptr;
};

} // namespace gametest
