/*
 * Shows splash pictures in a real SDL window and reads the result back from the window's surface.
 * The BMP files are built byte by byte, written to a temporary folder and found by name through
 * the stream manager, which has that folder as a source. NSplashScreen keeps its window in the
 * static SplashWindow, so that pointer tells the tests whether a splash is up. As it outlives a
 * single test, the fixture destroys the window after each one, before SDL video stops.
 */
#include "app/NSplashScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/NWindow.h"
#include "data/NStreamMgr.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace
{

// A bottom-up BMP whose top half is red and bottom half blue, with a green top-left pixel, so an
// image shown upside down or mirrored is told apart. bits 24 or 32.
std::string SplashBmp(int width, int height, int bits)
{
	const int bytes = bits / 8;
	// BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
	// stored as 16.
	const int stride = (width * bytes + 3) & ~3;
	std::string pixels;
	for (int stored = 0; stored < height; ++stored)
	{
		// Stored row 0 is the bottom of the picture. With a height of 200 it is y = 199, and the
		// top row y = 0 is written last.
		const int y = height - 1 - stored;
		std::string row;
		for (int x = 0; x < width; ++x)
		{
			uint8_t r = 0, g = 0, b = 0;
			if (x == 0 && y == 0)
				g = 255;
			else if (y < height / 2)
				r = 255;
			else
				b = 255;
			// BMP stores the channels as blue, green, red.
			row += U8(b) + U8(g) + U8(r);
			if (bytes == 4)
				row += U8(255);
		}
		row.resize(static_cast<size_t>(stride), '\0');
		pixels += row;
	}
	// The pixels start at byte 54, after the 14-byte file header and the 40-byte info header. A
	// positive height marks the rows as bottom-up. A width of 0 gives a file of headers alone,
	// which the damaged-file test uses.
	return std::string("BM") + U32(54 + static_cast<uint32_t>(pixels.size())) + U16(0) + U16(0) + U32(54) + U32(40) +
	       I32(width) + I32(height) + U16(1) + U16(static_cast<uint16_t>(bits)) + U32(0) +
	       U32(static_cast<uint32_t>(pixels.size())) + I32(2835) + I32(2835) + U32(0) + U32(0) + pixels;
}

// An 8-bit palette BMP of the given size.
std::string PaletteBmp(int width, int height)
{
	std::string palette;
	for (int i = 0; i < 256; ++i)
		palette += U8(static_cast<uint8_t>(i)) + U8(0) + U8(0) + U8(0);
	const int stride = (width + 3) & ~3;
	const std::string pixels(static_cast<size_t>(stride * height), '\x10');
	// The palette's 256 entries of four bytes, 1024 in all, sit between the headers and the
	// pixels, so the pixel offset moves by that much.
	const uint32_t offset = 54 + 1024;
	return std::string("BM") + U32(offset + static_cast<uint32_t>(pixels.size())) + U16(0) + U16(0) + U32(offset) +
	       U32(40) + I32(width) + I32(height) + U16(1) + U16(8) + U32(0) + U32(static_cast<uint32_t>(pixels.size())) +
	       I32(2835) + I32(2835) + U32(256) + U32(0) + palette + pixels;
}

// Gives each test a running SDL video subsystem and a temporary folder whose files the stream
// manager finds by bare name.
class SplashScreen : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
		NStreamMgr::GetInstance()->AddSourceFolder(Folder.Path().c_str());
	}
	void TearDown() override
	{
		// The window has to go while SDL video still runs. Destroying the stream manager then
		// drops the source folder, so later tests do not search it.
		NSplashScreen::DestroySplashWindow();
		NStreamMgr::DestroyInstance();
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
	}

	// The colour of a pixel of the splash window's surface.
	static uint32_t ColourAt(int x, int y)
	{
		SDL_Surface* surface = SDL_GetWindowSurface(NSplashScreen::SplashWindow->Window);
		// This value matches none of the colours the tests expect, so a missing surface shows up
		// as a failed comparison and not as a crash.
		if (surface == nullptr)
			return 0xDEADu;
		SDL_LockSurface(surface);
		const uint8_t* p =
		    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
		// A pixel may take fewer than four bytes. Only that many are copied, and the rest of the
		// value stays 0.
		uint32_t value = 0;
		memcpy(&value, p, surface->format->BytesPerPixel);
		SDL_UnlockSurface(surface);
		uint8_t r, g, b;
		// Going through the surface's format makes the result 0xRRGGBB whatever pixel layout the
		// window has.
		SDL_GetRGB(value, surface->format, &r, &g, &b);
		return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
	}

	TempDir Folder;
};

} // namespace

TEST_F(SplashScreen, ShowsUprightInACentredWindowOfTheImagesSize)
{
	// The second pass shows its picture while the first splash is still up, so it also goes
	// through the replacement of a window.
	for (int bits : {24, 32})
	{
		SCOPED_TRACE(bits);
		Folder.Write("splash.bmp", SplashBmp(320, 200, bits));
		NSplashScreen::ShowSplashScreen("splash.bmp");
		ASSERT_NE(NSplashScreen::SplashWindow, nullptr);
		SDL_Window* window = NSplashScreen::SplashWindow->Window;
		ASSERT_NE(window, nullptr);
		int w = 0, h = 0, x = 0, y = 0;
		SDL_GetWindowSize(window, &w, &h);
		EXPECT_EQ(w, 320);
		EXPECT_EQ(h, 200);
		EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS, 0u);
		EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
		SDL_Rect bounds;
		ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
		SDL_GetWindowPosition(window, &x, &y);
		// The display's origin is added because it need not be 0. On a display 1280 wide starting
		// at 0, x is (1280 - 320) / 2 = 480.
		EXPECT_EQ(x, bounds.x + (bounds.w - 320) / 2);
		EXPECT_EQ(y, bounds.y + (bounds.h - 200) / 2);

		// The five points fix the orientation: a mirrored picture would have green at the top
		// right, and one upside down would have blue in the top row. Rows 99 and 100 lie on either
		// side of the colour change at 200 / 2.
		EXPECT_EQ(ColourAt(0, 0), 0x00FF00u) << "top-left pixel";
		EXPECT_EQ(ColourAt(319, 0), 0xFF0000u) << "top row";
		EXPECT_EQ(ColourAt(160, 99), 0xFF0000u) << "upper half";
		EXPECT_EQ(ColourAt(160, 100), 0x0000FFu) << "lower half";
		EXPECT_EQ(ColourAt(0, 199), 0x0000FFu) << "bottom row";
	}
}

TEST_F(SplashScreen, HideTwiceAndWithoutASplashIsHarmless)
{
	// No splash has been shown yet, so this call meets a null SplashWindow, as do the second hide
	// and the final destroy further down.
	NSplashScreen::HideSplashScreen();
	Folder.Write("splash.bmp", SplashBmp(32, 20, 24));
	NSplashScreen::ShowSplashScreen("splash.bmp");
	ASSERT_NE(NSplashScreen::SplashWindow, nullptr);
	NSplashScreen::HideSplashScreen();
	EXPECT_EQ(NSplashScreen::SplashWindow, nullptr);
	NSplashScreen::HideSplashScreen();
	EXPECT_EQ(NSplashScreen::SplashWindow, nullptr);
	NSplashScreen::DestroySplashWindow();
}

// A splash that cannot be shown as it is shows no window at all, not an empty one.
TEST_F(SplashScreen, DamagedOrUnsuitableFilesShowNoWindow)
{
	const std::string good = SplashBmp(32, 20, 24);
	struct Case
	{
		const char* Name;
		std::string Bytes;
	};
	const Case cases[] = {
	    {"empty", ""},
	    {"not a picture", "hello, splash"},
	    {"cut in the file header", good.substr(0, 10)},
	    {"palette image", PaletteBmp(32, 20)},
	    {"zero width", SplashBmp(0, 20, 24)},
	};
	for (const Case& c : cases)
	{
		Folder.Write("splash.bmp", c.Bytes);
		NSplashScreen::ShowSplashScreen("splash.bmp");
		EXPECT_EQ(NSplashScreen::SplashWindow, nullptr) << c.Name;
		// Starts each case without a window, so one failing case cannot affect the next.
		NSplashScreen::DestroySplashWindow();
	}
	NSplashScreen::ShowSplashScreen("missing.bmp");
	EXPECT_EQ(NSplashScreen::SplashWindow, nullptr) << "missing file";
	NSplashScreen::ShowSplashScreen(nullptr);
	EXPECT_EQ(NSplashScreen::SplashWindow, nullptr) << "no name";
}

TEST_F(SplashScreen, ShowingAgainReplacesTheWindow)
{
	Folder.Write("splash.bmp", SplashBmp(32, 20, 24));
	Folder.Write("wide.bmp", SplashBmp(64, 20, 24));
	NSplashScreen::ShowSplashScreen("splash.bmp");
	NSplashScreen::ShowSplashScreen("wide.bmp");
	ASSERT_NE(NSplashScreen::SplashWindow, nullptr);
	int w = 0, h = 0;
	SDL_GetWindowSize(NSplashScreen::SplashWindow->Window, &w, &h);
	// The two pictures differ only in width, so 64 proves that the window belongs to the second
	// one.
	EXPECT_EQ(w, 64);
	NSplashScreen::ShowSplashScreen("missing.bmp");
	EXPECT_EQ(NSplashScreen::SplashWindow, nullptr) << "the old splash goes even when the new one fails";
}
