/*
 * Checks the blits of NBlitter on tiny images whose expected pixels can be worked out by hand.
 * Ramp stores a pixel's own coordinates in its colour, so a copied pixel tells where it came from,
 * while Filled gives a uniform background that shows what was left alone. The tests cover
 * clipping, refused requests, key colours, blending and scaling in both directions.
 */
#include <gtest/gtest.h>

#include "render/NBlitter.h"
#include "render/NImage.h"

namespace
{

// An image whose pixel (x, y) has red x, green y, blue 100 and alpha 255.
NImage Ramp(int w, int h, int bpp = 3)
{
	NImage image;
	image.init(w, h, bpp, -1);
	// The casts to uint8_t keep the coordinates distinct only up to 256 pixels a side.
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			image.setPixel(x, y, NColor8((uint8_t)x, (uint8_t)y, 100, 255));
	return image;
}

NImage Filled(int w, int h, NColor8 c, int bpp = 3)
{
	NImage image;
	image.init(w, h, bpp, -1);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
			image.setPixel(x, y, c);
	return image;
}

} // namespace

TEST(NBlitter, BlitClipsToTheDestination)
{
	NImage src = Ramp(8, 4);
	NImage dst = Filled(4, 4, NColor8(9, 9, 9, 255));
	ASSERT_TRUE(NBlitter::Blit(dst, src, -2, 0, 1, 0, 5, 1, true));
	// dx = -2, w = 5: three columns from source column 1 + 2 = 3 land at destination column 0.
	EXPECT_EQ(dst.getPixel(0, 0).r, 3);
	// Source column 5 is the last of the three that survive the clipping.
	EXPECT_EQ(dst.getPixel(2, 0).r, 5);
	EXPECT_EQ(dst.getPixel(3, 0).r, 9) << "past the clipped width nothing changes";

	// From (2, 3) only two columns and one row of the 4 x 4 request fit, so destination (3, 3)
	// receives source (1, 0), whose red is 1.
	ASSERT_TRUE(NBlitter::Blit(dst, src, 2, 3, 0, 0, 4, 4, true));
	EXPECT_EQ(dst.getPixel(3, 3).r, 1) << "cut to the destination's right and bottom edges";
}

TEST(NBlitter, ClippingRefusals)
{
	NImage src = Ramp(4, 4);
	NImage dst = Filled(4, 4, NColor8(9, 9, 9, 255));
	NImage rgba = Ramp(4, 4, 4);
	// The blits run while the table is being initialised, before the loop looks at a result.
	// Source columns 2 to 4 overrun an image 4 wide, and a width of 2 placed at -2 ends just
	// before column 0.
	struct Case
	{
		const char* Name;
		bool Result;
	} cases[] = {
	    {"zero width", NBlitter::Blit(dst, src, 0, 0, 0, 0, 0, 1, true)},
	    {"source rectangle outside", NBlitter::Blit(dst, src, 0, 0, 2, 0, 3, 1, true)},
	    {"destination entirely left", NBlitter::Blit(dst, src, -2, 0, 0, 0, 2, 1, true)},
	    {"destination below", NBlitter::Blit(dst, src, 0, 4, 0, 0, 1, 1, true)},
	    {"pixel sizes differ", NBlitter::Blit(dst, rgba, 0, 0, 0, 0, 1, 1, true)},
	    {"masked with different pixel sizes", NBlitter::MaskedBlit(dst, rgba, 0, 0, 0, 0, 1, 1, true)},
	    {"opacity above 1", NBlitter::TransparentBlit(dst, src, 0, 0, 0, 0, 1, 1, true, 1.5f)},
	    {"alpha blit from 3 bytes", NBlitter::AlphaBlit(dst, src, 0, 0, 0, 0, 1, 1, true)},
	    {"scale up to nothing", NBlitter::ScaleUpBlit(dst, src, 0, 0, 0, 0, 0, 2, 2, 2, true, false)},
	};
	for (const Case& c : cases)
		EXPECT_FALSE(c.Result) << c.Name;
	// Source pixel (0, 0) has red 0, so a plain copy that went through at the origin would have
	// replaced the 9.
	EXPECT_EQ(dst.getPixel(0, 0).r, 9) << "refused requests change nothing";
	EXPECT_TRUE(NBlitter::Blit(dst, src, 0, 0, 0, 0, 1, 0, false)) << "unclipped h = 0 copies nothing";
	EXPECT_EQ(dst.getPixel(0, 0).r, 9);
}

TEST(NBlitter, MaskedBlitSkipsKeyPixels)
{
	NImage src = Filled(2, 1, NColor8(0, 0, 0, 255));
	src.setPixel(1, 0, NColor8(50, 60, 70, 255));
	// Pixel 0 equals this key and is left out; pixel 1 differs from it and is copied.
	src.KeyColor = NColor8(0, 0, 0, 255);
	NImage dst = Filled(2, 1, NColor8(9, 9, 9, 255));
	ASSERT_TRUE(NBlitter::MaskedBlit(dst, src, 0, 0, 0, 0, 2, 1, true));
	EXPECT_EQ(dst.getPixel(0, 0).r, 9) << "opaque black key pixel skipped";
	EXPECT_EQ(dst.getPixel(1, 0).r, 50);
}

TEST(NBlitter, TransparentAndAlphaBlends)
{
	NImage dst = Filled(1, 1, NColor8(10, 10, 10, 255));
	NImage src = Filled(1, 1, NColor8(21, 21, 21, 255));
	// A key that no source pixel matches, so the results below come from the blending alone.
	src.KeyColor = NColor8(1, 1, 1, 1);
	ASSERT_TRUE(NBlitter::TransparentBlit(dst, src, 0, 0, 0, 0, 1, 1, true, 0.5f));
	// 10 x 0.5 + 21 x 0.5 = 15.5, truncated to 15.
	EXPECT_EQ(dst.getPixel(0, 0).r, 15);
	dst = Filled(1, 1, NColor8(10, 10, 10, 255));
	ASSERT_TRUE(NBlitter::TransparentBlit(dst, src, 0, 0, 0, 0, 1, 1, true, 0.25f));
	EXPECT_EQ(dst.getPixel(0, 0).r, 12) << "7.5 + 5.25 truncated";

	NImage alphaSrc = Filled(1, 1, NColor8(255, 255, 255, 0), 4);
	alphaSrc.KeyColor = NColor8(1, 1, 1, 1);
	NImage alphaDst = Filled(1, 1, NColor8(0, 0, 0, 255), 4);
	ASSERT_TRUE(NBlitter::AlphaBlit(alphaDst, alphaSrc, 0, 0, 0, 0, 1, 1, true));
	EXPECT_EQ(alphaDst.getPixel(0, 0).r, 0) << "alpha 0 leaves the destination";
	// Even full alpha falls one short of 255, because the shift divides by 256: 65025 / 256 is
	// just over 254.
	alphaSrc.setPixel(0, 0, NColor8(255, 255, 255, 255));
	ASSERT_TRUE(NBlitter::AlphaBlit(alphaDst, alphaSrc, 0, 0, 0, 0, 1, 1, true));
	EXPECT_EQ(alphaDst.getPixel(0, 0).r, 254) << "(255 x 255) >> 8";
	EXPECT_EQ(alphaDst.getPixel(0, 0).a, 255) << "destination alpha untouched";
}

TEST(NBlitter, ScalingDownAveragesOrPicks)
{
	NImage src = Ramp(4, 4);
	NImage smooth = Filled(2, 2, NColor8(0, 0, 0, 0));
	// Each destination pixel stands for a 2 x 2 block, so (1, 1) covers source columns and rows 2
	// and 3.
	ASSERT_TRUE(NBlitter::ScaleDownBlit(smooth, src, 0, 0, 0, 0, 2, 2, 4, 4, false, true));
	EXPECT_EQ(smooth.getPixel(1, 1).r, 2) << "mean of 2 and 3 truncated";
	EXPECT_EQ(smooth.getPixel(1, 1).g, 2);
	NImage picked = Filled(2, 2, NColor8(0, 0, 0, 0));
	ASSERT_TRUE(NBlitter::ScaleDownBlit(picked, src, 0, 0, 0, 0, 2, 2, 4, 4, false, false));
	EXPECT_EQ(picked.getPixel(1, 1).r, 2) << "top-left pixel of the block";
	// Destination row 0 covers source rows 0 and 1, and picking takes row 0.
	EXPECT_EQ(picked.getPixel(1, 0).g, 0);
}

TEST(NBlitter, ScalingUpKeepsTheCornerAndInterpolates)
{
	NImage src = Filled(2, 2, NColor8(0, 0, 0, 255));
	src.setPixel(0, 0, NColor8(200, 0, 0, 255));
	src.setPixel(1, 0, NColor8(100, 0, 0, 255));
	NImage dst = Filled(4, 4, NColor8(9, 9, 9, 9));
	ASSERT_TRUE(NBlitter::ScaleUpBlit(dst, src, 0, 0, 0, 0, 4, 4, 2, 2, true, true));
	EXPECT_EQ(dst.getPixel(0, 0).r, 200) << "u = v = 0 takes the source's top-left pixel";
	// i = 2: u = 0.5, halfway between 200 and 100.
	EXPECT_EQ(dst.getPixel(2, 0).r, 150);
	// The scaled image is 4 wide but starts at -1 in a destination 2 wide, so only i = 1 and i = 2
	// land inside. i = 1 still falls in source column 0, hence 200.
	NImage partly = Filled(2, 2, NColor8(9, 9, 9, 9));
	ASSERT_TRUE(NBlitter::ScaleUpBlit(partly, src, -1, 0, 0, 0, 4, 4, 2, 2, true, false));
	EXPECT_EQ(partly.getPixel(0, 0).r, 200) << "destination column -1 is skipped, column 0 is i = 1";
}
