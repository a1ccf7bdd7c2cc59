// The windows the factory builds, under Xvfb: the game window names its X window in the log, so the
// scripts that drive the program through the X server find it without walking the server's window
// tree; the splash window names none.
#include "app/NWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/LogCapture.h"

namespace
{

class WindowFactory : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
	void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// The X window behind an SDL window; 0 when SDL does not run on X11.
unsigned long X11Id(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return 0;
	return static_cast<unsigned long>(info.info.x11.window);
}

size_t Occurrences(const std::string& text, const std::string& what)
{
	size_t count = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
		++count;
	return count;
}

} // namespace

TEST_F(WindowFactory, OnlyTheGameWindowLogsItsX11IdOnce)
{
	testsupport::NLogCapture log;
	// The log may hold earlier tests' lines: only what this test adds counts.
	const size_t before = log.Text().size();
	NWindowParams params;
	params.Width = 320;
	params.Height = 200;
	params.Title = "Window id";

	std::unique_ptr<NWindow> splash(NWindowFactory::BuildSplashWindowOnly(params));
	ASSERT_NE(splash->Window, nullptr) << SDL_GetError();
	EXPECT_EQ(Occurrences(log.Text().substr(before), "Window id: "), 0u) << "the splash window logged an id";

	std::unique_ptr<NWindow> game(NWindowFactory::BuildGameWindowOnly(params));
	ASSERT_NE(game->Window, nullptr) << SDL_GetError();
	const unsigned long id = X11Id(game->Window);
	ASSERT_NE(id, 0ul) << "the test needs SDL on X11";
	char expected[64];
	std::snprintf(expected, sizeof(expected), ": Window id: 0x%lx\r\n", id);
	const std::string added = log.Text().substr(before);
	EXPECT_EQ(Occurrences(added, expected), 1u) << "expected the line \"" << expected << "\" once in:\n" << added;
	EXPECT_EQ(Occurrences(added, "Window id: "), 1u) << "expected one id line in:\n" << added;
}
