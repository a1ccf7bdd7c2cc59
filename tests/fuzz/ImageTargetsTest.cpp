// The image fuzz targets load their input as the game loads a picture (by name, through the stream
// sources) and a valid file of each form reaches its pixel decoder: every seed the corpus starts from
// loads whole with the colours it was written with. The empty input is refused, as any missing file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ImageInput.h"
#include "render/NImage.h"

namespace
{

const char* KindName(fuzzimage::Kind kind)
{
	static const char* const names[fuzzimage::Kind_Count] = {"BMP", "TGA", "PNG", "NCI", "RAW", "PAL"};
	return names[kind];
}

const uint8_t* Bytes(const std::string& s)
{
	return reinterpret_cast<const uint8_t*>(s.data());
}

} // namespace

TEST(FuzzImageTargets, EverySeedReachesItsDecoder)
{
	for (int k = 0; k < fuzzimage::Kind_Count; ++k)
	{
		const fuzzimage::Kind kind = static_cast<fuzzimage::Kind>(k);
		int variants = 0;
		for (int variant = 0;; ++variant)
		{
			const std::string seed = fuzzimage::Seed(kind, variant);
			if (seed.empty())
				break;
			++variants;
			const std::string what = std::string(KindName(kind)) + " seed " + std::to_string(variant);
			NImage image;
			ASSERT_TRUE(fuzzimage::Load(kind, Bytes(seed), seed.size(), image)) << what;
			if (kind == fuzzimage::Kind_PAL)
			{
				// The palette image keeps its size; its 256 entries are the file's (blue, green, red).
				ASSERT_EQ(image.getPaletteEntries(), 256) << what;
				for (int i : {0, 1, 128, 255})
				{
					EXPECT_EQ(image.Palette[i * 4 + 2], i) << what << ", entry " << i;
					EXPECT_EQ(image.Palette[i * 4 + 1], 255 - i) << what << ", entry " << i;
					EXPECT_EQ(image.Palette[i * 4 + 0], uint8_t(i * 7)) << what << ", entry " << i;
				}
				continue;
			}
			ASSERT_EQ(image.getWidth(), 3) << what;
			ASSERT_EQ(image.getHeight(), 2) << what;
			for (int y = 0; y < 2; ++y)
				for (int x = 0; x < 3; ++x)
				{
					uint8_t want[4];
					fuzzimage::Colour(x, y, want);
					const std::string at = what + ", pixel " + std::to_string(x) + "," + std::to_string(y);
					if (kind == fuzzimage::Kind_RAW)
					{
						EXPECT_EQ(image.getRow(y)[x], want[0]) << at;
						continue;
					}
					const NColor8 got = image.getPixel(x, y);
					if (kind == fuzzimage::Kind_NCI)
					{
						// Column 0 in 5 bits per channel, dithered up by 1 to 6 before the cut.
						if (x != 0)
							continue;
						EXPECT_LE(std::abs(got.r - want[0]), 8) << at;
						EXPECT_LE(std::abs(got.g - want[1]), 8) << at;
						EXPECT_LE(std::abs(got.b - want[2]), 8) << at;
						continue;
					}
					EXPECT_EQ(got.r, want[0]) << at;
					EXPECT_EQ(got.g, want[1]) << at;
					EXPECT_EQ(got.b, want[2]) << at;
					if (image.getBytesPerPixel() == 4)
					{
						EXPECT_EQ(got.a, want[3]) << at;
					}
				}
		}
		EXPECT_GT(variants, 0) << KindName(kind) << " has no seed";
	}
}

TEST(FuzzImageTargets, TheEmptyInputIsRefusedLikeAMissingFile)
{
	static const uint8_t none = 0;
	for (fuzzimage::Kind kind :
	     {fuzzimage::Kind_BMP, fuzzimage::Kind_TGA, fuzzimage::Kind_PNG, fuzzimage::Kind_NCI, fuzzimage::Kind_RAW})
	{
		NImage image;
		EXPECT_FALSE(fuzzimage::Load(kind, &none, 0, image)) << KindName(kind);
	}
}
