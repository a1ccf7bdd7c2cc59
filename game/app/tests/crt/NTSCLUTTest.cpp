// The NTSC look-up texture's refresh: only an image and a texture of exactly 1024 x 32 are copied,
// texel for texel; anything else leaves the texture as it was and says so; the change callback does
// nothing without its texture.
#include <gtest/gtest.h>

#include <string>

#include "DrawTestGL.h"
#include "app/TavrinGame.h"
#include "core/NColor.h"
#include "data/NStreamMgr.h"
#include "render/NImage.h"
#include "render/NTexture.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace
{

// A texel colour that differs at every (x, y) of the look-up size.
NColor8 Pattern(int x, int y)
{
	return NColor8((uint8_t)(x & 0xFF), (uint8_t)(x >> 8 | y << 2), (uint8_t)(y * 7), 255);
}

NImage PatternImage(int width, int height)
{
	NImage image;
	(void)image.init(width, height, 4, 0);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			image.setPixel(x, y, Pattern(x, y));
	return image;
}

// The texel at (x, y) as read back from level 0.
NColor8 Texel(NTexture& texture, int x, int y)
{
	const uint8_t* bytes = static_cast<const uint8_t*>(texture.lock(0));
	const uint8_t* p = bytes + ((size_t)y * (size_t)texture.Width + (size_t)x) * 4;
	const NColor8 c(p[0], p[1], p[2], p[3]);
	texture.unlock(0);
	return c;
}

} // namespace

TEST(NTSCLUT, AnImageOfTheLookUpSizeIsCopiedTexelForTexel)
{
	REQUIRE_DRAW_GL();
	NTexture texture(TavrinGame::NTSCLUTWidth, TavrinGame::NTSCLUTHeight, NTF_ARGB8, NHashedString("LUT test"), false,
	                 false, false);
	ASSERT_EQ(texture.Width, 1024);
	ASSERT_TRUE(TavrinGame::CopyNTSCLUT(&texture, PatternImage(1024, 32)));
	for (const auto& xy :
	     {std::pair{0, 0}, std::pair{1023, 0}, std::pair{0, 31}, std::pair{517, 13}, std::pair{1023, 31}})
		EXPECT_EQ(Texel(texture, xy.first, xy.second), Pattern(xy.first, xy.second)) << xy.first << "," << xy.second;
}

TEST(NTSCLUT, OtherSizesLeaveTheTextureAndLogADevError)
{
	REQUIRE_DRAW_GL();
	NTexture texture(1024, 32, NTF_ARGB8, NHashedString("LUT test"), false, false, false);
	ASSERT_TRUE(TavrinGame::CopyNTSCLUT(&texture, PatternImage(1024, 32)));
	const struct
	{
		const char* Name;
		int Width, Height;
	} cases[] = {{"empty (no palette file)", 0, 0},
	             {"too narrow", 512, 32},
	             {"too short", 1024, 16},
	             {"too large", 2048, 64},
	             {"one row", 1024, 1}};
	for (const auto& c : cases)
	{
		NImage image;
		if (c.Width > 0)
		{
			(void)image.init(c.Width, c.Height, 4, 0);
			for (int y = 0; y < c.Height; ++y)
				for (int x = 0; x < c.Width; ++x)
					image.setPixel(x, y, NColor8(9, 9, 9, 9));
		}
		testsupport::NLogCapture capture;
		EXPECT_FALSE(TavrinGame::CopyNTSCLUT(&texture, image)) << c.Name;
		EXPECT_NE(capture.Text().find("Dev Error: The NTSC look-up image is"), std::string::npos) << c.Name;
		EXPECT_EQ(Texel(texture, 5, 3), Pattern(5, 3)) << c.Name << ": the texture keeps its texels";
	}
	// A texture of another size is refused too.
	NTexture small(256, 32, NTF_ARGB8, NHashedString("LUT small"), false, false, false);
	testsupport::NLogCapture capture;
	EXPECT_FALSE(TavrinGame::CopyNTSCLUT(&small, PatternImage(1024, 32)));
	EXPECT_NE(capture.Text().find("Dev Error: The NTSC look-up texture is 256 x 32"), std::string::npos);
	EXPECT_FALSE(TavrinGame::CopyNTSCLUT(nullptr, PatternImage(1024, 32)));
}

TEST(NTSCLUT, TheCallbackFillsTheGamesTextureWithTheGeneratedPalettesCube)
{
	REQUIRE_DRAW_GL();
	TavrinGame game;
	ASSERT_EQ(game.ntscLUTTexture, nullptr);
	TavrinGame::ConfigCallback_RebuildNTSCLUT(); // no texture, no work

	// The reference palette file comes with the engine's pack.
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NTexture texture(1024, 32, NTF_ARGB8, NHashedString("LUT test"), false, false, false);
	game.ntscLUTTexture = &texture;
	TavrinGame::ConfigCallback_RebuildNTSCLUT();
	game.ntscLUTTexture = nullptr;
	// Every cell is the generated colour of its nearest reference entry: black at (0, 0), and the
	// white corner takes a bright grey of the generated palette's upper rows.
	EXPECT_EQ(Texel(texture, 0, 0), NColor8(0, 0, 0, 255));
	const NColor8 white = Texel(texture, 1023, 31);
	EXPECT_EQ(white.r, white.g);
	EXPECT_EQ(white.g, white.b);
	EXPECT_GE(white.r, 174) << "(1023, 31) is a light grey";
	EXPECT_EQ(white.a, 255);
}
