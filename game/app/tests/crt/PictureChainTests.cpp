// The picture chain drawn under Xvfb from test cards written straight into "Clean Frame": properties
// of each stage, and golden pictures.
//
// Goldens live in game/app/tests/golden/crtpicture/ as binary PPM files. A picture matches when at
// least 99.8 % of its channels lie within 3/255 of the golden's; a mismatch writes the actual picture
// and a difference picture (each channel's |difference| x 16) beside the test's temporary folder and
// names them. The goldens are rewritten only by the documented command:
//   TAVRIN_REWRITE_GOLDENS=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/game/app/tavrin_crtpicture_tests --gtest_filter='PictureChainGolden*'
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "PictureChainRig.h"
#include "app/TavrinGame.h"
#include "crt/PaletteGen.h"
#include "crt/PostEffectMaterials.h"
#include "data/NConfigFile.h"
#include "presentation/NSubPalMgr.h"
#include "render/NRenderPass.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"
#include "support/TestSupport.h"

namespace
{

using chaintest::Picture;
using chaintest::PictureChainRig;

void SetFloat(const char* section, const char* key, float value)
{
	NConfigFile::GetInstance()->Access(NHashedString(section), NHashedString(key))->Value.Float = value;
}

float Luma(const NColor8& c)
{
	return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// The mean luma of a rectangle.
float MeanLuma(const Picture& p, int x0, int y0, int w, int h)
{
	double sum = 0.0;
	for (int y = y0; y < y0 + h; ++y)
		for (int x = x0; x < x0 + w; ++x)
			sum += Luma(p.At(x, y));
	return (float)(sum / ((double)w * h));
}

// The keys the moire check sets to 0: the tube's darkening, the glass's glow and its light.
const struct
{
	const char* Section;
	const char* Key;
} NoMoireOff[] = {{"CRT", "Dim"},
                  {"CRT", "Refl"},
                  {"Lighting", "DiffuseLight"},
                  {"Lighting", "SpecularLight"},
                  {"Lighting", "FresnelLight"}};

// The scanlines' modulation down a column: the summed change of the row means from row to row.
float RowModulation(const Picture& p, int x0, int y0, int w, int h)
{
	float sum = 0.0f, previous = MeanLuma(p, x0, y0, w, 1);
	for (int y = y0 + 1; y < y0 + h; ++y)
	{
		const float row = MeanLuma(p, x0, y, w, 1);
		sum += std::abs(row - previous);
		previous = row;
	}
	return sum;
}

// Chroma: the spread of a pixel's channels.
int Chroma(const NColor8& c)
{
	const int hi = std::max(c.r, std::max(c.g, c.b)), lo = std::min(c.r, std::min(c.g, c.b));
	return hi - lo;
}

// A box average of a picture by factor (for the window's goldens).
Picture Shrink(const Picture& p, int factor)
{
	Picture out{p.Width / factor, p.Height / factor, {}};
	out.Pixels.resize((size_t)out.Width * out.Height);
	for (int y = 0; y < out.Height; ++y)
		for (int x = 0; x < out.Width; ++x)
		{
			int sum[3] = {0, 0, 0};
			for (int j = 0; j < factor; ++j)
				for (int i = 0; i < factor; ++i)
				{
					const NColor8& c = p.At(x * factor + i, y * factor + j);
					sum[0] += c.r;
					sum[1] += c.g;
					sum[2] += c.b;
				}
			const int n = factor * factor;
			out.At(x, y) = NColor8((uint8_t)(sum[0] / n), (uint8_t)(sum[1] / n), (uint8_t)(sum[2] / n), 255);
		}
	return out;
}

void ExpectGolden(const Picture& actual, const std::string& name)
{
	const std::string golden = testsupport::SourcePath("game/app/tests/golden/crtpicture/" + name + ".ppm");
	if (std::getenv("TAVRIN_REWRITE_GOLDENS") != nullptr)
	{
		std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
		ASSERT_TRUE(chaintest::WritePPM(golden, actual)) << golden;
		return;
	}
	const Picture expected = chaintest::ReadPPM(golden);
	ASSERT_EQ(expected.Width, actual.Width) << name << ": no golden of this size at " << golden;
	ASSERT_EQ(expected.Height, actual.Height) << name;
	Picture difference = actual;
	size_t within = 0;
	for (size_t i = 0; i < actual.Pixels.size(); ++i)
	{
		const NColor8 a = actual.Pixels[i], e = expected.Pixels[i];
		const int d[3] = {std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)};
		for (int k : d)
			within += k <= 3 ? 1 : 0;
		difference.Pixels[i] = NColor8((uint8_t)std::min(255, d[0] * 16), (uint8_t)std::min(255, d[1] * 16),
		                               (uint8_t)std::min(255, d[2] * 16), 255);
	}
	const double share = (double)within / (double)(actual.Pixels.size() * 3);
	if (share < 0.998)
	{
		const std::string stem = (std::filesystem::temp_directory_path() / ("crtpicture_" + name)).string();
		chaintest::WritePPM(stem + "_actual.ppm", actual);
		chaintest::WritePPM(stem + "_difference.ppm", difference);
		ADD_FAILURE() << name << ": " << share * 100.0 << " % of channels within 3/255 (99.8 % needed); see " << stem
		              << "_actual.ppm and " << stem << "_difference.ppm";
	}
}

class PictureChain : public ::testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_CHAIN_PACKS();
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	}
	void TearDown() override
	{
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
		NConfigFile* config = NConfigFile::GetInstance();
		for (const char* key : {"NTSCLUTBlend", "NTSC", "NTSCBlend", "Pers", "ScanOpacity", "Dim"})
			config->Access(NHashedString("CRT"), NHashedString(key))->Value.Float =
			    config->GetDefaultVariableValue_Float(NHashedString("CRT"), NHashedString(key));
	}
};

using PictureChainGolden = PictureChain;

} // namespace

TEST_F(PictureChain, TheNTSCStageSnapsToTheGeneratedPaletteAtFullStrength)
{
	PictureChainRig rig(true);
	NColor8 entries[256];
	ASSERT_TRUE(PaletteGen::ReadReferencePalette(entries));
	const Picture card = chaintest::MixedCard();
	rig.SetCard(card);

	SetFloat("CRT", "NTSCLUTBlend", 0.0f);
	rig.Frame();
	const Picture fade = PictureChainRig::Read("Fade Frame");
	const Picture identity = PictureChainRig::Read("NTSC Frame");
	int off = 0;
	for (size_t i = 0; i < fade.Pixels.size(); ++i)
	{
		const NColor8 a = fade.Pixels[i], b = identity.Pixels[i];
		off += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2 ? 1 : 0;
	}
	EXPECT_EQ(off, 0) << "strength 0 leaves the faded picture within 2/255";

	SetFloat("CRT", "NTSCLUTBlend", 1.0f);
	rig.Frame();
	const Picture snapped = PictureChainRig::Read("NTSC Frame");
	NColor8 palette[256];
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString ntsc("NTSC");
	PaletteGen::MakePalette(palette, config->GetVariableValue_Float(ntsc, NHashedString("Tint")),
	                        config->GetVariableValue_Float(ntsc, NHashedString("IScalar")),
	                        config->GetVariableValue_Float(ntsc, NHashedString("QScalar")));
	int foreign = 0;
	for (const NColor8& c : snapped.Pixels)
	{
		bool found = false;
		for (int row = 0; row < 4 && !found; ++row)
			for (int column = 0; column < 14 && !found; ++column)
			{
				const NColor8& p = palette[16 * row + column];
				found = std::abs(p.r - c.r) <= 1 && std::abs(p.g - c.g) <= 1 && std::abs(p.b - c.b) <= 1;
			}
		foreign += found ? 0 : 1;
	}
	EXPECT_EQ(foreign, 0) << "every pixel at strength 1 is a generated-palette colour";
}

// The look-up shows each colour as the generated entry of its nearest palette cell, so a cell out of
// place among the television's greys shows a dark step lighter than a bright one. The wedge's sixteen
// steps keep their order at the default strength and at full strength, from black to white.
TEST_F(PictureChain, TheGreyWedgeKeepsItsOrderThroughThePaletteLookUp)
{
	PictureChainRig rig(true);
	rig.SetCard(chaintest::WedgeCard());
	const float strengths[] = {
	    NConfigFile::GetInstance()->GetDefaultVariableValue_Float(NHashedString("CRT"), NHashedString("NTSCLUTBlend")),
	    1.0f};
	for (float strength : strengths)
	{
		SetFloat("CRT", "NTSCLUTBlend", strength);
		rig.Frame();
		const Picture snapped = PictureChainRig::Read("NTSC Frame");
		ASSERT_EQ(snapped.Width, 256);
		float previous = 0.0f;
		for (int step = 0; step < 16; ++step)
		{
			const float luma = Luma(snapped.At(step * 16 + 8, 120));
			EXPECT_GE(luma + 1.0f, previous)
			    << "grey " << step * 17 << " shows darker than grey " << (step - 1) * 17 << " at strength " << strength;
			previous = luma;
		}
		EXPECT_LE(Luma(snapped.At(8, 120)), 8.0f) << "black stays black at strength " << strength;
		EXPECT_GE(previous, 240.0f) << "white stays white at strength " << strength;
	}
}

TEST_F(PictureChain, TheFadeSnapsToThePaletteAndItsLastStepIsEntry13)
{
	PictureChainRig rig(true);
	NColor8 entries[256];
	ASSERT_TRUE(PaletteGen::ReadReferencePalette(entries));
	rig.SetCard(chaintest::ChartCard(entries));
	rig.Frame();
	const Picture step0 = PictureChainRig::Read("Fade Frame");
	// Step 0 shows each master-palette colour as itself (block centres).
	for (int k = 0; k < 64; ++k)
	{
		if (k % 16 >= 14)
			continue;
		const NColor8 e = entries[16 * (k / 16) + k % 16];
		const NColor8 got = step0.At((k % 8) * 32 + 16, (k / 8) * 30 + 15);
		EXPECT_TRUE(got.r == e.r && got.g == e.g && got.b == e.b) << "entry " << 16 * (k / 16) + k % 16;
	}
	NSubPalMgr::GetInstance()->SetFadePct(1.0f);
	rig.Frame();
	const Picture step4 = PictureChainRig::Read("Fade Frame");
	const NColor8 last = entries[13];
	int other = 0;
	for (const NColor8& c : step4.Pixels)
		other += c.r == last.r && c.g == last.g && c.b == last.b ? 0 : 1;
	EXPECT_EQ(other, 0) << "fade step 4 is entry 13 everywhere";
}

TEST_F(PictureChain, StripesGainChromaAndAWhitePixelsTrailReachesBlack)
{
	PictureChainRig rig(true);
	// One parity's decode: the two parities' artefacts are opposite and cancel when mixed.
	SetFloat("CRT", "NTSC", 1.0f);
	SetFloat("CRT", "NTSCBlend", 0.0f);
	SetFloat("CRT", "NTSCLUTBlend", 0.0f);
	rig.SetCard(chaintest::StripesCard());
	rig.Frame();
	rig.Frame();
	const Picture composite = PictureChainRig::Read("Composite Frame 2");
	int coloured = 0;
	for (int x = 20; x < 236; ++x)
		coloured += Chroma(composite.At(x, 100)) > 24 ? 1 : 0;
	EXPECT_GT(coloured, 100) << "grey stripes on the subcarrier decode with colour";

	// Flat grey stays grey: the luma box spans one whole colour cycle.
	rig.SetCard(chaintest::GreyCard(128));
	SetFloat("CRT", "Pers", 0.0f);
	rig.Frame();
	rig.Frame();
	const Picture grey = PictureChainRig::Read("Composite Frame 2");
	EXPECT_LE(Chroma(grey.At(128, 120)), 4) << "a flat grey has no artefact colour";

	// Persistence: a white pixel, then black; its trail falls to 0 within a few frames.
	SetFloat("CRT", "Pers", 0.6f);
	SetFloat("CRT", "NTSC", 0.0f);
	rig.SetCard(chaintest::WhitePixelCard());
	rig.Frame();
	rig.SetCard(chaintest::GreyCard(0));
	int frames = 0;
	int brightest = 255;
	while (frames < 40 && brightest > 0)
	{
		rig.Frame();
		++frames;
		const Picture f = PictureChainRig::Read(frames % 2 == 1 ? "Composite Frame 2" : "Composite Frame 1");
		const NColor8 c = f.At(128, 120);
		brightest = std::max(c.r, std::max(c.g, c.b));
		if (frames == 1)
		{
			EXPECT_GT(brightest, 100) << "the first black frame still glows";
		}
	}
	EXPECT_EQ(brightest, 0) << "the trail reaches black (after " << frames << " frames)";
}

namespace
{

// The mean colour of a rectangle: red, green and blue.
std::array<float, 3> MeanColour(const Picture& p, int x0, int y0, int w, int h)
{
	double sum[3] = {0.0, 0.0, 0.0};
	for (int y = y0; y < y0 + h; ++y)
		for (int x = x0; x < x0 + w; ++x)
		{
			const NColor8& c = p.At(x, y);
			sum[0] += c.r;
			sum[1] += c.g;
			sum[2] += c.b;
		}
	const double n = (double)w * h;
	return {(float)(sum[0] / n), (float)(sum[1] / n), (float)(sum[2] / n)};
}

// A flat card of colour through the whole television at its current settings, both composite frames
// drawn and the persistence settled: the glass before the bloom and the HUD.
Picture GlassOfFlatCard(const NColor8& colour)
{
	PictureChainRig rig(true);
	rig.SetCard(Picture{256, 240, std::vector<NColor8>(256 * 240, colour)});
	for (int frame = 0; frame < 4; ++frame)
		rig.Frame();
	return PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
}

} // namespace

// Flat cards through the whole television at its default settings, read on the glass before the bloom
// and the HUD: black and the dark backdrops (colours the fade snaps to the palette's darkest cells)
// stay dark, a mid grey stays mid and white stays bright, whatever the palette look-up pulls them to.
// The maps' own backdrops stay dark in every channel and keep their strongest channel: the look-up
// shows a colour as the television's entry of its nearest palette cell, and the television draws the
// darkest row's blues and reds far brighter than the palette cells they stand for (a dark azure cell
// shows 187 in blue on the glass). Its darkest greens show about 78 in green there, the darkest
// hue the television has, so a channel up to 96 counts as dark.
TEST_F(PictureChain, TheTelevisionKeepsDarkColoursDarkAndWhiteBright)
{
	const struct
	{
		const char* Name;
		NColor8 Card;
		float Lowest;
		float Highest;
	} cases[] = {
	    {"black", NColor8(0, 0, 0, 255), 0.0f, 16.0f},
	    {"a dark grey backdrop", NColor8(30, 30, 34, 255), 0.0f, 64.0f},
	    {"a dark green backdrop", NColor8(16, 40, 24, 255), 0.0f, 64.0f},
	    {"a dark blue backdrop", NColor8(16, 32, 48, 255), 0.0f, 64.0f},
	    {"mid grey", NColor8(128, 128, 128, 255), 96.0f, 208.0f},
	    {"white", NColor8(255, 255, 255, 255), 208.0f, 255.0f},
	};
	for (const auto& c : cases)
	{
		const Picture glass = GlassOfFlatCard(c.Card);
		ASSERT_FALSE(glass.Pixels.empty()) << c.Name;
		const float luma =
		    MeanLuma(glass, glass.Width * 3 / 8, glass.Height * 3 / 8, glass.Width / 4, glass.Height / 4);
		EXPECT_GE(luma, c.Lowest) << c.Name << ": mean luma of the glass's middle";
		EXPECT_LE(luma, c.Highest) << c.Name << ": mean luma of the glass's middle";
	}

	// The backdrop colours the maps give (BackColor of the shipped campaign and of the moves fixture).
	const struct
	{
		const char* Name;
		NColor8 Backdrop;
	} backdrops[] = {
	    {"City #182838", NColor8(0x18, 0x28, 0x38, 255)},
	    {"Wilderness #102818", NColor8(0x10, 0x28, 0x18, 255)},
	    {"Yard #102030", NColor8(0x10, 0x20, 0x30, 255)},
	    {"Heath #203010", NColor8(0x20, 0x30, 0x10, 255)},
	};
	for (const auto& b : backdrops)
	{
		const Picture glass = GlassOfFlatCard(b.Backdrop);
		ASSERT_FALSE(glass.Pixels.empty()) << b.Name;
		const std::array<float, 3> shown =
		    MeanColour(glass, glass.Width * 3 / 8, glass.Height * 3 / 8, glass.Width / 4, glass.Height / 4);
		const int authored[3] = {b.Backdrop.r, b.Backdrop.g, b.Backdrop.b};
		const int strongest = (int)(std::max_element(authored, authored + 3) - authored);
		const char* const channel[3] = {"red", "green", "blue"};
		for (int k = 0; k < 3; ++k)
		{
			EXPECT_LE(shown[k], 96.0f) << b.Name << ": mean " << channel[k] << " of the glass's middle";
			if (k != strongest)
			{
				EXPECT_LT(shown[k], shown[strongest])
				    << b.Name << ": " << channel[strongest] << " stays the strongest channel, " << channel[k]
				    << " shows " << shown[k] << " against " << shown[strongest];
			}
		}
	}
}

TEST_F(PictureChain, ScanlinesKeepTheBrightnessAndShowNoMoire)
{
	// The glass's middle: a column a eighth of the width wide, rows from a sixth to five sixths of the
	// height, scaled with the render size.
	const struct
	{
		int Width;
		int Height;
	} sizes[] = {{1280, 720}, {1920, 1080}};
	for (const auto& size : sizes)
	{
		SCOPED_TRACE(testing::Message() << size.Height << " lines");
		PictureChainRig rig(true);
		if (size.Width != scenetest::WindowWidth)
			rig.SetRenderSize(size.Width, size.Height);
		SetFloat("CRT", "ScanOpacity", 0.0f);
		rig.SetCard(chaintest::GreyCard(128));
		rig.Frame();
		rig.Frame();
		const Picture plain = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
		ASSERT_EQ(plain.Width, size.Width);
		ASSERT_EQ(plain.Height, size.Height);
		SetFloat("CRT", "ScanOpacity", 1.0f);
		rig.Frame();
		rig.Frame();
		const Picture lined = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
		const int x0 = size.Width * 11 / 32, y0 = size.Height * 2 / 9, side = size.Height * 5 / 9;
		const float without = MeanLuma(plain, x0, y0, side, side), with = MeanLuma(lined, x0, y0, side, side);
		EXPECT_NEAR(with / without, 1.0f, 0.05f) << "scanlines and mask keep the mean brightness";

		// Bands of 24 rows down the middle of the glass have the same mean: no beat between lines and
		// pixels. The tube's darkening toward its corners and the light and glow on the glass are off:
		// they change the picture smoothly down the glass, which is no moire.
		for (const auto& key : NoMoireOff)
			SetFloat(key.Section, key.Key, 0.0f);
		rig.Frame();
		const Picture flat = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
		float lo = 1e9f, hi = 0.0f;
		for (int y = size.Height / 6; y + 24 <= size.Height * 5 / 6; y += 24)
		{
			const float mean = MeanLuma(flat, size.Width * 7 / 16, y, size.Width / 8, 24);
			lo = std::min(lo, mean);
			hi = std::max(hi, mean);
		}
		EXPECT_LE((hi - lo) / hi, 0.03f) << "24-row bands within 3 %";
		for (const auto& key : NoMoireOff)
			SetFloat(key.Section, key.Key,
			         NConfigFile::GetInstance()->GetDefaultVariableValue_Float(NHashedString(key.Section),
			                                                                   NHashedString(key.Key)));
	}
}

TEST_F(PictureChain, TheAntiAliasingKeepsTheScanlines)
{
	PictureChainRig rig(true);
	NRenderableInterface* quad =
	    NRenderer::GetInstance()->ExpectSingleItemInGroup(NHashedString("__Vorn_PreHUD_Group"));
	ASSERT_NE(quad, nullptr) << "the pre-HUD pass's quad";
	NMaterialInterface* const built = quad->Material;
	// The pre-HUD pass's picture with the anti-aliasing level given on the quad (the level is fixed when
	// the material is built); the render path's own material goes back after it.
	auto drawn = [&](int level)
	{
		std::unique_ptr<TavrinPreHUDPassMaterial> material(new TavrinPreHUDPassMaterial(EEnforcement_None, level));
		quad->Material = material.get();
		rig.Frame();
		rig.Frame();
		quad->Material = built;
		return PictureChainRig::Read("__Vorn_Final_Pass_Texture");
	};

	// The checkerboard's edges are smoothed at the highest level: the levels are in use.
	rig.SetCard(chaintest::CheckerCard());
	const Picture checkerPlain = drawn(0), checkerSmoothed = drawn(4);
	int smoothed = 0;
	for (size_t i = 0; i < checkerPlain.Pixels.size(); ++i)
		smoothed += checkerPlain.Pixels[i].r != checkerSmoothed.Pixels[i].r ? 1 : 0;
	EXPECT_GT(smoothed, 1000) << "the anti-aliasing changes the checkerboard's edges";

	// On a grey card every level keeps 90 % of the row-to-row modulation that the picture has without
	// anti-aliasing.
	rig.SetCard(chaintest::GreyCard(128));
	const float lined = RowModulation(drawn(0), 560, 120, 160, 480);
	ASSERT_GT(lined, 100.0f) << "the television shows scanlines";
	for (int level = 1; level <= 4; ++level)
		EXPECT_GE(RowModulation(drawn(level), 560, 120, 160, 480) / lined, 0.9f)
		    << "FXAA level " << level << " keeps 90 % of the scanlines' modulation";
}

// Channel c of a picture read with linear filtering at (u, v) in GL's texture coordinates (v up),
// clamped to the edge, in 0..255.
float Bilinear(const Picture& p, float u, float v, int c)
{
	const float x = u * p.Width - 0.5f, y = v * p.Height - 0.5f;
	const int x0 = (int)std::floor(x), y0 = (int)std::floor(y);
	const float fx = x - x0, fy = y - y0;
	auto texel = [&](int tx, int ty)
	{
		tx = std::clamp(tx, 0, p.Width - 1);
		ty = std::clamp(ty, 0, p.Height - 1);
		const NColor8& t = p.At(tx, p.Height - 1 - ty);
		return (float)(c == 0 ? t.r : c == 1 ? t.g : t.b);
	};
	const float bottom = texel(x0, y0) + (texel(x0 + 1, y0) - texel(x0, y0)) * fx;
	const float top = texel(x0, y0 + 1) + (texel(x0 + 1, y0 + 1) - texel(x0, y0 + 1)) * fx;
	return bottom + (top - bottom) * fy;
}

// The bloom laid over the television: the small corner picture the downsample drew, read back to full
// size as a tent of two linear taps half of "BloomUp" apart on a diagonal (kept one render pixel inside
// the corner), at the eight bits of a full-size picture, times "Bloom".
TEST_F(PictureChain, TheBloomIsTheCornerPictureLaidBackAsATent)
{
	PictureChainRig rig(true);
	NRenderableInterface* quad =
	    NRenderer::GetInstance()->ExpectSingleItemInGroup(NHashedString("__Vorn_PreHUD_Group"));
	ASSERT_NE(quad, nullptr) << "the pre-HUD pass's quad";
	NMaterialInterface* const built = quad->Material;
	std::unique_ptr<TavrinPreHUDPassMaterial> plain(new TavrinPreHUDPassMaterial(EEnforcement_None, 0));
	quad->Material = plain.get();
	SetFloat("CRT", "Bloom", 1.0f);
	rig.SetCard(chaintest::MixedCard());
	rig.Frame();
	rig.Frame();
	quad->Material = built;
	SetFloat("CRT", "Bloom", 0.25f);
	const Picture tube = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
	const Picture corner = PictureChainRig::Read("Downsampled Buffer");
	const Picture shown = PictureChainRig::Read("__Vorn_Final_Pass_Texture");
	ASSERT_EQ(shown.Width, 1280);
	ASSERT_EQ(corner.Width, 1280);

	const float w = 1280.0f, h = 720.0f;
	const NVec4 region = UpsampleMaterial::SampleRegion(1280, 720, 0.0625f);
	const float rx = 0.025f * h / w * 0.5f, ry = 0.025f * 0.5f;
	auto tap = [&](float u, float v, int c)
	{
		return Bilinear(corner, std::clamp(u * region.x, 1.0f / w, region.x - 1.0f / w),
		                std::clamp(v * region.y, 1.0f / h, region.y - 1.0f / h), c);
	};
	int off = 0, glowing = 0;
	float worst = 0.0f;
	for (int y = 0; y < shown.Height; y += 3)
		for (int x = 0; x < shown.Width; x += 3)
		{
			const float u = (x + 0.5f) / w, v = (shown.Height - 1 - y + 0.5f) / h;
			const NColor8& t = tube.At(x, y);
			const NColor8& s = shown.At(x, y);
			const float tubeC[3] = {(float)t.r, (float)t.g, (float)t.b};
			const float shownC[3] = {(float)s.r, (float)s.g, (float)s.b};
			for (int c = 0; c < 3; ++c)
			{
				const float bloom = std::floor((tap(u + rx, v + ry, c) + tap(u - rx, v - ry, c)) * 0.5f + 0.5f);
				const float expected = std::min(tubeC[c] + bloom, 255.0f);
				const float d = std::fabs(shownC[c] - expected);
				worst = std::max(worst, d);
				off += d > 2.0f ? 1 : 0;
				glowing += bloom >= 16.0f && expected < 255.0f ? 1 : 0;
			}
		}
	EXPECT_EQ(off, 0) << "channels more than 2/255 from the tube plus its tent of the corner; worst " << worst;
	EXPECT_GT(glowing, 1000) << "the card glows where the tube is not yet white";
}

TEST_F(PictureChain, ThePlainPictureIs768PixelsWideOn16By9)
{
	PictureChainRig rig(false);
	rig.SetCard(chaintest::GreyCard(255));
	rig.Frame();
	// The high-performance mode draws straight into the final pass's texture.
	const Picture window = PictureChainRig::Read("__Vorn_Final_Pass_Texture");
	ASSERT_EQ(window.Width, 1280);
	int lit = 0;
	for (int x = 0; x < window.Width; ++x)
		lit += Luma(window.At(x, 360)) > 128.0f ? 1 : 0;
	EXPECT_EQ(lit, 768);
}

// The pipeline switch clears the composite frames between frames and gives the renderer back the
// target it had. After a chain whose targets were all deleted and made again (the render path
// applied anew), that is the window: also when the last frame ended on a target of its own because
// its final pass was hidden, whose deleted target must not be bound again.
TEST_F(PictureChain, TheSwitchAfterTheTargetsWereMadeAgainLeavesTheWindowBound)
{
	const struct
	{
		const char* Name;
		bool HideFinalPass;
	} cases[] = {{"the final pass drawn", false}, {"the final pass hidden", true}};
	for (const auto& c : cases)
	{
		{
			PictureChainRig first(true);
			if (c.HideFinalPass)
				NRenderer::GetInstance()
				    ->GetRenderPass<NRenderPassInterface>(NHashedString("__Vorn_Final_Pass"))
				    ->bVisible = false;
			first.SetCard(chaintest::GreyCard(200));
			first.Frame();
			first.Frame();
		}
		PictureChainRig second(true);
		GLint framebuffer = -1, viewport[4] = {};
		glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
		glGetIntegerv(GL_VIEWPORT, viewport);
		EXPECT_EQ(framebuffer, 0) << c.Name << ": the window is bound";
		EXPECT_EQ(viewport[2], scenetest::WindowWidth) << c.Name;
		EXPECT_EQ(viewport[3], scenetest::WindowHeight) << c.Name;
		for (const char* name : {"Composite Frame 1", "Composite Frame 2"})
		{
			const Picture frame = PictureChainRig::Read(name);
			ASSERT_FALSE(frame.Pixels.empty()) << c.Name << ": " << name;
			EXPECT_TRUE(std::all_of(frame.Pixels.begin(), frame.Pixels.end(),
			                        [](const NColor8& p) { return p.r == 0 && p.g == 0 && p.b == 0; }))
			    << c.Name << ": " << name << " is black";
		}
		second.SetCard(chaintest::GreyCard(200));
		second.Frame();
		const Picture window = PictureChainRig::ReadWindow();
		EXPECT_GT(MeanLuma(window, 540, 300, 200, 120), 64.0f) << c.Name << ": the next frame reaches the window";
	}
}

// While the final pass would only copy the final texture one to one, the frame folds it away and draws
// the final texture's passes straight into the window; any setting that gives the final pass work of
// its own (brightness, colour blindness, a turned picture, bars around a narrower picture, the plain
// picture's own use of the final texture) brings it back in the frame the setting changed. Either way the window shows,
// pixel for pixel, what the same frame shows through the final pass.
TEST_F(PictureChain, TheFinalPassFoldsIntoTheWindowOnlyWhereItChangesNothing)
{
	const struct
	{
		const char* Name;
		float Brightness;
		int Tate, ColorBlindType;
		float Correction, Simulation;
		float Aspect; // Video.FixedAspectRatio; 0 keeps the window's
		bool bPlain, bFold;
	} cases[] = {
	    {"every setting neutral", 0, 0, 0, 0, 0, 0, false, true},
	    {"a colour-blind type chosen at no intensity", 0, 0, 4, 0, 0, 0, false, true},
	    {"brightness raised", 0.5f, 0, 0, 0, 0, 0, false, false},
	    {"brightness lowered", -1, 0, 0, 0, 0, 0, false, false},
	    {"correction on", 0, 0, 1, 1, 0, 0, false, false},
	    {"simulation at a quarter", 0, 0, 4, 0, 0.25f, 0, false, false},
	    {"turned half way round", 0, 2, 0, 0, 0, 0, false, false},
	    {"4:3 between bars", 0, 0, 0, 0, 0, 4.0f / 3.0f, false, false},
	    {"the plain picture", 0, 0, 0, 0, 0, 0, true, false},
	    {"every setting neutral again", 0, 0, 0, 0, 0, 0, false, true},
	};
	PictureChainRig rig(true);
	rig.SetCard(chaintest::MixedCard());
	NRenderer* renderer = NRenderer::GetInstance();
	NRenderPass_SetTarget* setter =
	    renderer->GetRenderPass<NRenderPass_SetTarget>(NHashedString("__Vorn_Final_RT_Setter"));
	NRenderPassInterface* finalPass = renderer->GetRenderPass<NRenderPassInterface>(NHashedString("__Vorn_Final_Pass"));
	ASSERT_NE(setter, nullptr);
	ASSERT_NE(finalPass, nullptr);
	NConfigFile* config = NConfigFile::GetInstance();
	const auto var = [config](const char* section, const char* key)
	{ return config->Access(NHashedString(section), NHashedString(key)); };

	float aspect = 0;
	for (const auto& c : cases)
	{
		if (c.Aspect != aspect)
		{
			// The render size follows the ratio; the window stays 1280 x 720.
			aspect = c.Aspect;
			var("Video", "FixedAspectRatio")->Value.Float = aspect;
			rig.SetRenderSize(1280, 720);
		}
		rig.SetCRT(!c.bPlain);
		var("Video", "Brightness")->Value.Float = c.Brightness;
		NBaseGame::ConfigCallback_Brightness();
		var("Video", "Tate")->Value.Int = c.Tate;
		var("Accessibility", "ColorBlindType")->Value.Int = c.ColorBlindType;
		var("Accessibility", "ColorBlindCorrection")->Value.Float = c.Correction;
		var("Accessibility", "ColorBlindSimulation")->Value.Float = c.Simulation;
		rig.Frame();
		EXPECT_EQ(setter->Target == nullptr, c.bFold) << c.Name << ": the final target's setter draws into the window";
		EXPECT_EQ(finalPass->bVisible, !c.bFold) << c.Name << ": the final pass is shown";
		const Picture folded = PictureChainRig::ReadWindow();

		// The same frame again through the final pass: the frame's preparation does not run, so every
		// input of the chain (the composite frame of this parity among them) stays as it was.
		NTexture* finalTexture = NTexMgr::GetInstance()->get(NHashedString("__Vorn_Final_Pass_Texture"));
		ASSERT_TRUE(finalTexture != nullptr && finalTexture->Target != nullptr) << c.Name << ": the final target";
		setter->Target = finalTexture->Target;
		finalPass->bVisible = true;
		scenetest::TavrinSceneRig::RenderFrame();
		const Picture copied = PictureChainRig::ReadWindow();

		ASSERT_EQ(folded.Pixels.size(), copied.Pixels.size()) << c.Name;
		int differing = 0;
		for (size_t i = 0; i < folded.Pixels.size(); ++i)
		{
			const NColor8 &a = folded.Pixels[i], &b = copied.Pixels[i];
			differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
		}
		EXPECT_EQ(differing, 0) << c.Name << ": pixels of the window that differ from the final pass's picture";
		EXPECT_GT(MeanLuma(copied, 0, 0, copied.Width, copied.Height), 16.0f) << c.Name << ": the card is shown";
	}
}

// The filmic look's strength changes with the menus and the running sequences between configuration
// changes: each frame shows "Camera Effects Pass" exactly while the look applies, so the pre-HUD pass
// never reads a buffer that was not drawn, and no full-size picture is drawn that nothing reads.
TEST_F(PictureChain, TheCameraEffectsPassRunsExactlyWhileTheLookApplies)
{
	// Set without the change callbacks, as a menu or a sequence changes the look's strength. Each rig
	// makes the configuration anew.
	const auto setLook = [](bool forced, float strength)
	{
		NConfigFile* config = NConfigFile::GetInstance();
		config->Access(NHashedString("CRT"), NHashedString("ForceCameraEffects"))->Value.Bool = forced;
		config->Access(NHashedString("CRT"), NHashedString("CameraEffects"))->Value.Float = strength;
	};
	const struct
	{
		const char* Name;
		bool ForcedAtStart;
		bool Forced;
		float Strength;
		bool Shown;
	} cases[] = {
	    {"the look begins after the chain was set up", false, true, 1.0f, true},
	    {"the look ends after the chain was set up with it", true, false, 1.0f, false},
	    {"forced at strength 0", true, true, 0.0f, false},
	};
	for (const auto& c : cases)
	{
		PictureChainRig rig(true);
		rig.SetCard(chaintest::GreyCard(200));
		if (c.ForcedAtStart)
		{
			setLook(true, 1.0f);
			TavrinGame::ConfigCallback_CameraEffects(); // as the setting's change calls it
			rig.Frame();
		}
		setLook(false, 1.0f);
		rig.Frame();
		const float plain = MeanLuma(PictureChainRig::Read("__Vorn_Final_Pass_Texture"), 540, 300, 200, 120);
		setLook(c.Forced, c.Strength);
		rig.Frame();
		const NRenderPassInterface* pass =
		    NRenderer::GetInstance()->GetRenderPass<NRenderPassInterface>(NHashedString("Camera Effects Pass"));
		ASSERT_NE(pass, nullptr) << c.Name;
		EXPECT_EQ(pass->bVisible, c.Shown) << c.Name;
		const float shown = MeanLuma(PictureChainRig::Read("__Vorn_Final_Pass_Texture"), 540, 300, 200, 120);
		EXPECT_GT(plain, 64.0f) << c.Name << ": the grey card reaches the pre-HUD pass's picture";
		EXPECT_NEAR(shown, plain, 0.1f * plain) << c.Name << ": the picture's centre keeps its brightness";
		setLook(false, 1.0f);
	}
}

// The filmic look at full strength, without grain: each pixel of "Camera Effects Buffer" is the seven
// taps of the television's picture, tap k read with linear filtering at the pixel's position scaled
// about the centre by the material's coordinate scale k, tinted by tint k, the sum normalised by the
// tints' sums. A tap read at the wrong place, a scale or tint that does not reach the shader, or one
// tap lost, moves the card's edges and bars by whole texels there.
TEST_F(PictureChain, TheFilmicLookIsSevenTintedTapsOfThePicture)
{
	PictureChainRig rig(true);
	NConfigFile* config = NConfigFile::GetInstance();
	const auto setLook = [&](bool forced, float grain)
	{
		config->Access(NHashedString("CRT"), NHashedString("ForceCameraEffects"))->Value.Bool = forced;
		config->Access(NHashedString("CRT"), NHashedString("CameraEffects"))->Value.Float = 1.0f;
		SetFloat("CRT", "GrainIntensity", grain);
	};
	const float grainDefault =
	    config->GetDefaultVariableValue_Float(NHashedString("CRT"), NHashedString("GrainIntensity"));
	setLook(true, 0.0f);
	rig.SetCard(chaintest::MixedCard());
	rig.Frame();
	rig.Frame();
	const Picture tube = PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture");
	const Picture look = PictureChainRig::Read("Camera Effects Buffer");
	setLook(false, grainDefault);
	ASSERT_EQ(look.Width, tube.Width);
	ASSERT_EQ(look.Height, tube.Height);
	ASSERT_EQ(look.Width, 1280);

	const float spread = config->GetVariableValue_Float(NHashedString("CRT"), NHashedString("ChrAbbSpread"));
	const float colour = config->GetVariableValue_Float(NHashedString("CRT"), NHashedString("ChrAbbColor"));
	NVec4 scale[7], tint[7];
	for (int k = 0; k < 7; ++k)
	{
		scale[k] = CameraEffectsMaterial::TapCoordScalar(k + 1, 1.0f, spread);
		tint[k] = CameraEffectsMaterial::TapTint(k + 1, colour);
	}
	const NVec4 rcp = CameraEffectsMaterial::RcpTintSum(colour);
	const float w = (float)look.Width, h = (float)look.Height;
	size_t within = 0, checked = 0, moved = 0;
	float worst = 0.0f;
	for (int y = 0; y < look.Height; y += 3)
		for (int x = 0; x < look.Width; x += 3)
		{
			const float u = (x + 0.5f) / w, v = (look.Height - 1 - y + 0.5f) / h;
			const NColor8& l = look.At(x, y);
			const NColor8& t = tube.At(x, y);
			const float shown[3] = {(float)l.r, (float)l.g, (float)l.b};
			const float plain[3] = {(float)t.r, (float)t.g, (float)t.b};
			for (int c = 0; c < 3; ++c)
			{
				float sum = 0.0f;
				for (int k = 0; k < 7; ++k)
					sum +=
					    Bilinear(tube, (u - 0.5f) * scale[k].x + 0.5f, (v - 0.5f) * scale[k].y + 0.5f, c) * tint[k][c];
				const float expected = std::clamp(sum * rcp[c], 0.0f, 255.0f);
				const float d = std::fabs(shown[c] - expected);
				worst = std::max(worst, d);
				within += d <= 3.0f ? 1 : 0;
				moved += std::fabs(expected - plain[c]) > 8.0f ? 1 : 0;
				++checked;
			}
		}
	EXPECT_GE((double)within / (double)checked, 0.998)
	    << within << " of " << checked << " channels within 3/255 of the seven tinted taps; worst " << worst;
	EXPECT_GT(moved, checked / 100) << "the look moves the card's edges and colours apart at full strength";
}

TEST_F(PictureChainGolden, TheChainsTargetsAndWindows)
{
	PictureChainRig rig(true);
	rig.SetCard(chaintest::MixedCard());
	const struct
	{
		float Fade;
		const char* Name;
	} fades[] = {{0.0f, "fade_0"}, {0.5f, "fade_0.5"}, {1.0f, "fade_1"}};
	for (const auto& f : fades)
	{
		NSubPalMgr::GetInstance()->SetFadePct(f.Fade);
		rig.Frame();
		ExpectGolden(PictureChainRig::Read("Fade Frame"), f.Name);
	}
	NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	rig.Frame();
	ExpectGolden(PictureChainRig::Read("NTSC Frame"), "ntsc");
	rig.Frame();
	ExpectGolden(PictureChainRig::Read("Composite Frame 1"), "composite_1");
	ExpectGolden(PictureChainRig::Read("Composite Frame 2"), "composite_2");
	ExpectGolden(Shrink(PictureChainRig::Read("__Vorn_PreHUD_Pass_Texture"), 4), "window_crt");
	// The high-performance mode draws straight into the final pass's texture.
	rig.SetCRT(false);
	rig.Frame();
	ExpectGolden(Shrink(PictureChainRig::Read("__Vorn_Final_Pass_Texture"), 4), "window_plain");
}
