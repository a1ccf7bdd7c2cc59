/*
 * Checks how the list of screen sizes is built: display modes go in, the fixed sizes are appended,
 * exact duplicates are culled, and the rest is merged into a sorted list of width and height
 * pairs. Most tests feed hand-made modes to the single steps, so they need no display. The last
 * one starts SDL video and runs the real GetSortedDisplaySettings and GetBestDisplayMode. The
 * steps edit their vectors in place, which is why tests that reuse a list work on copies.
 */
#include "app/NScreenModes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Fills all four fields, since culling compares every one of them. The tests pass 0 for bits and
// rate where a mode should carry only a size.
NDispMode Mode(uint32_t width, uint32_t height, uint32_t bits, uint32_t hertz)
{
	NDispMode mode;
	mode.Width = width;
	mode.Height = height;
	mode.BitsPerPixel = bits;
	mode.RefreshRate = hertz;
	return mode;
}

// The culled and merged list that GetSortedDisplaySettings makes, from hand-made display modes
// followed by the fixed sizes.
std::vector<std::string> Sorted(const std::vector<NDispMode>& displayModes)
{
	NUtilVector<NDispMode> modes;
	for (const NDispMode& mode : displayModes)
		modes.push(mode);
	// The fixed sizes must go in before the cull and the merge, or a size that a display also
	// reports could be listed twice.
	AppendFixedDisplaySettings(modes);
	CullAvailableDisplaySettings(modes);
	NUtilVector<ScreenResolution> resolutions;
	// Merging drops bits and rate, so modes that survive the cull because they differ only there
	// still end up as one resolution.
	MergeDisplaySettings(modes, resolutions);
	std::vector<std::string> names;
	for (uint32_t i = 0; i < resolutions.Count; ++i)
		names.push_back(std::to_string(resolutions.Data[i].Width) + "x" + std::to_string(resolutions.Data[i].Height));
	return names;
}

// The 18 fixed sizes by width, then by height: 1280x720 comes before 1280x768, and 1600x900 before
// 1600x1200. Tests compare whole lists with it, so a change to the fixed sizes must be made here
// too, in sorted position.
const std::vector<std::string> FixedAscending = {
    "640x480",   "800x600",  "1024x600", "1024x768", "1152x864", "1280x720",  "1280x768",  "1280x800",  "1280x960",
    "1280x1024", "1360x768", "1366x768", "1440x900", "1600x900", "1600x1200", "1680x1050", "1920x1080", "1920x1200",
};

} // namespace

TEST(ScreenModes, NoDisplayModesGiveExactlyTheFixedSizesAscending)
{
	EXPECT_EQ(Sorted({}), FixedAscending);
}

TEST(ScreenModes, ASizeReportedAtSeveralRatesAppearsOnce)
{
	// 1920x1080 arrives three times with different rates or depths and is also a fixed size, yet
	// must appear once. 2560x1440 arrives as two identical modes, is not a fixed size, and so adds
	// one entry at the end.
	const std::vector<std::string> sorted =
	    Sorted({Mode(1920, 1080, 32, 60), Mode(1920, 1080, 32, 144), Mode(1920, 1080, 24, 60), Mode(2560, 1440, 32, 60),
	            Mode(2560, 1440, 32, 60)});
	std::vector<std::string> expected = FixedAscending;
	expected.push_back("2560x1440");
	EXPECT_EQ(sorted, expected);
}

TEST(ScreenModes, MergeKeepsEntriesAlreadyListedAndSortsAsUnsigned)
{
	NUtilVector<ScreenResolution> resolutions;
	ScreenResolution listed;
	listed.Width = 1280;
	listed.Height = 720;
	resolutions.push(listed);
	// Above 2^31 as unsigned: must sort last, not first.
	NUtilVector<NDispMode> modes;
	// Read as a signed 32-bit number, 0x80000000 is -2147483648 and would sort before 800.
	modes.push(Mode(0x80000000u, 600, 0, 0));
	modes.push(Mode(1280, 720, 32, 60));
	modes.push(Mode(800, 600, 0, 0));
	MergeDisplaySettings(modes, resolutions);
	// One entry was listed and three modes came in, but 1280x720 was already there, so 1 + 3 - 1 =
	// 3.
	ASSERT_EQ(resolutions.Count, 3u);
	EXPECT_EQ(resolutions.Data[0].Width, 800u);
	EXPECT_EQ(resolutions.Data[1].Width, 1280u);
	EXPECT_EQ(resolutions.Data[2].Width, 0x80000000u);
}

TEST(ScreenModes, CullRemovesOnlyModesEqualInAllFourFieldsKeepingOrder)
{
	NUtilVector<NDispMode> modes;
	// Seven modes shrink to three: 800x600 at 60, 800x600 at 75 and 640x480. The later repeats are
	// not next to their first occurrence, so comparing neighbours alone would miss them.
	for (const NDispMode& mode :
	     {Mode(800, 600, 32, 60), Mode(800, 600, 32, 60), Mode(800, 600, 32, 60), Mode(800, 600, 32, 75),
	      Mode(640, 480, 0, 0), Mode(800, 600, 32, 60), Mode(640, 480, 0, 0)})
		modes.push(mode);
	CullAvailableDisplaySettings(modes);
	ASSERT_EQ(modes.Count, 3u);
	EXPECT_EQ(modes.Data[0].RefreshRate, 60u);
	EXPECT_EQ(modes.Data[1].RefreshRate, 75u);
	EXPECT_EQ(modes.Data[2].Width, 640u);
}

TEST(ScreenModes, MatchingCriteriaOfZeroMatchAnything)
{
	NUtilVector<NDispMode> modes;
	modes.push(Mode(1920, 1080, 32, 60));
	AppendFixedDisplaySettings(modes);

	// The matching function removes entries from the vector it is given, so each check filters its
	// own copy and modes stays whole for the next.
	NUtilVector<NDispMode> deep = modes;
	GetPerfectlyMatchedDisplaySettings(deep, 0, 0, 32, 0);
	ASSERT_EQ(deep.Count, 1u) << "32 bits per pixel removes every fixed size";
	EXPECT_EQ(deep.Data[0].RefreshRate, 60u);

	NUtilVector<NDispMode> wide = modes;
	// Only the width is constrained here. The display's 1920x1080 and the fixed 1920x1080 both
	// stay, because matching does not merge equal sizes.
	GetPerfectlyMatchedDisplaySettings(wide, 1920, 0, 0, 0);
	EXPECT_EQ(wide.Count, 3u) << "the display's mode, 1920x1080 and 1920x1200";

	NUtilVector<NDispMode> any = modes;
	GetPerfectlyMatchedDisplaySettings(any, 0, 0, 0, 0);
	EXPECT_EQ(any.Count, modes.Count);
}

TEST(ScreenModes, ParseAppendsEachNewValueOnce)
{
	NUtilVector<NDispMode> modes;
	for (const NDispMode& mode : {Mode(800, 600, 32, 60), Mode(800, 600, 24, 60), Mode(640, 480, 32, 75)})
		modes.push(mode);
	NUtilVector<ScreenResolution> resolutions;
	NUtilVector<uint32_t> bits, rates;
	// Starting with 24 in the list shows that parsing appends to what the caller passes in: 24 is
	// not added again, and 32 lands behind it at index 1.
	bits.push(24);
	ParseAvailableDisplaySettings(modes, resolutions, bits, rates);
	EXPECT_EQ(resolutions.Count, 2u);
	ASSERT_EQ(bits.Count, 2u);
	EXPECT_EQ(bits.Data[1], 32u);
	ASSERT_EQ(rates.Count, 2u);
	EXPECT_EQ(rates.Data[0], 60u);
	EXPECT_EQ(rates.Data[1], 75u);
}

// The real list under the X server: the 18 fixed sizes and the screen's own mode.
TEST(ScreenModes, RealListHoldsTheFixedSizesAndTheScreensMode)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();

	NUtilVector<ScreenResolution> resolutions;
	GetSortedDisplaySettings(resolutions);
	std::vector<std::string> names;
	for (uint32_t i = 0; i < resolutions.Count; ++i)
		names.push_back(std::to_string(resolutions.Data[i].Width) + "x" + std::to_string(resolutions.Data[i].Height));
	// A count of exactly one also covers a desktop whose own size is one of the fixed ones, where
	// the two must have been merged.
	for (const std::string& fixed : FixedAscending)
		EXPECT_EQ(std::count(names.begin(), names.end(), fixed), 1) << fixed;
	const std::string own = std::to_string(desktop.w) + "x" + std::to_string(desktop.h);
	EXPECT_EQ(std::count(names.begin(), names.end(), own), 1) << own;
	for (size_t i = 1; i < names.size(); ++i)
	{
		const ScreenResolution& a = resolutions.Data[i - 1];
		const ScreenResolution& b = resolutions.Data[i];
		// The comparison is strict, so two equal neighbours fail as well as two in the wrong
		// order.
		EXPECT_TRUE(a.Width < b.Width || (a.Width == b.Width && a.Height < b.Height)) << names[i];
	}

	NDispMode best;
	ASSERT_TRUE(GetBestDisplayMode(best, 0, 0, 0, 0));
	// The four odd values act as a marker: if the failed search wrote to its output, the width
	// would no longer be 1.
	NDispMode none = Mode(1, 2, 3, 4);
	EXPECT_FALSE(GetBestDisplayMode(none, 7, 7, 0, 0));
	EXPECT_EQ(none.Width, 1u) << "unchanged when nothing matches";
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
