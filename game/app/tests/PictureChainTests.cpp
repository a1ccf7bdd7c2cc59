// The picture chain drawn under Xvfb from test cards written into "Clean Frame".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "PictureChainRig.h"
#include "app/TavrinGame.h"

namespace
{
// GTEST_SKIP returns from the function it stands in, so this belongs directly in the test body,
// ahead of the rig; inside a helper it would leave only the helper.
#define REQUIRE_CHAIN_GL()                                                                                             \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()
} // namespace

TEST(PictureChain, Dump)
{
	REQUIRE_CHAIN_GL();
	chaintest::PictureChainRig rig(true);
	rig.SetCard(chaintest::BarsCard());
	{
		// Read before the first Frame call, so it shows the card as written, to hold against the
		// "Clean Frame" line printed after three frames.
		chaintest::Picture c = rig.Read("Clean Frame");
		printf("clean before: %dx%d px(40,10)=%d,%d,%d\n", c.Width, c.Height, c.At(40, 10).r, c.At(40, 10).g, c.At(40, 10).b);
	}
	for (int k = 0; k < 3; ++k)
		rig.Frame();
	for (const char* name : {"Clean Frame", "Fade Frame", "NTSC Frame", "Composite Frame 1", "Composite Frame 2",
	                         "__Vorn_PreHUD_Pass_Texture"})
		chaintest::WritePPM(std::string("/tmp/chain_") + name + ".ppm", rig.Read(name));
	chaintest::WritePPM("/tmp/chain_window.ppm", rig.ReadWindow());
	// The pre-HUD texture is missing from this list: it goes to a PPM file above but gets no
	// printed line.
	for (const char* name : {"Clean Frame", "Fade Frame", "NTSC Frame", "Composite Frame 1", "Composite Frame 2"})
	{
		chaintest::Picture c = rig.Read(name);
		printf("%s: %dx%d px(40,10)=%d,%d,%d\n", name, c.Width, c.Height, c.At(40, 10).r, c.At(40, 10).g, c.At(40, 10).b);
	}
}
