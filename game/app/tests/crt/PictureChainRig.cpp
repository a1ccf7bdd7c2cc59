/*
 * Feeds hand-made 256 x 240 pictures into the game's renderer and reads the results back for the
 * tests to examine. A test builds the rig, writes a card with SetCard, calls Frame to prepare and
 * draw, then reads a named texture or the window. Rows are top first in a Picture but bottom first
 * in GL, so both SetCard and the read path flip them. The card builders touch no GL state, and the
 * PPM pair stores pictures on disk and loads them again for comparison.
 */
#include "PictureChainRig.h"

#include <cstdio>

#include "app/TavrinGame.h"
#include "data/NConfigFile.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace chaintest
{

namespace
{
// A null section looks the key up under gNullStr. The value is written in place without telling
// the game, so SetCRT calls OnRenderPipelineChanged after its writes.
void SetBool(const char* section, const char* name, bool value)
{
	NConfigFile::GetInstance()
	    ->Access(section != nullptr ? NHashedString(section) : gNullStr, NHashedString(name))
	    ->Value.Bool = value;
}

// Flips a bottom-row-first read into top row first.
Picture FromBottomUp(const std::vector<NColor8>& pixels, int width, int height)
{
	Picture picture{width, height, std::vector<NColor8>(pixels.size())};
	// With a height of 240, output row 0 comes from source row 239.
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			picture.At(x, y) = pixels[(size_t)(height - 1 - y) * width + x];
	return picture;
}

Picture Blank(NColor8 colour)
{
	return Picture{256, 240, std::vector<NColor8>(256 * 240, colour)};
}
} // namespace

PictureChainRig::PictureChainRig(bool crt)
{
	TavrinGame* game = Rig.Game();
	game->assets.CreateAssets();
	game->introFinished = true;
	SetCRT(crt);
	// The scene pass would draw over the card.
	if (NRenderPassInterface* scene =
	        NRenderer::GetInstance()->GetRenderPass<NRenderPassInterface>(NHashedString("Game Scene Pass")))
		scene->bVisible = false;
}

PictureChainRig::~PictureChainRig() = default;

void PictureChainRig::SetCRT(bool crt)
{
	// "Sim" is on in both modes; HighPerfMode alone selects the plain picture.
	SetBool("CRT", "Sim", true);
	SetBool(nullptr, "HighPerfMode", !crt);
	Rig.Game()->OnRenderPipelineChanged();
}

void PictureChainRig::SetRenderSize(int width, int height)
{
	Rig.SetRenderSize(width, height);
}

void PictureChainRig::SetCard(const Picture& card)
{
	// Without the texture or its buffer the card is dropped silently, and the chain keeps whatever
	// "Clean Frame" held.
	NTexture* clean = NTexMgr::GetInstance()->get(NHashedString("Clean Frame"));
	if (clean == nullptr)
		return;
	// The lock buffer holds GL's rows, the bottom row first.
	uint8_t* bytes = static_cast<uint8_t*>(clean->lock(0));
	if (bytes == nullptr)
		return;
	// The row stride is the card's width, not the texture's, so the two must match. For a 256 x
	// 240 card, row 0 starts at byte 239 * 256 * 4 = 244736.
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
		{
			const NColor8& c = card.At(x, y);
			uint8_t* p = bytes + ((size_t)(card.Height - 1 - y) * card.Width + x) * 4;
			p[0] = c.r;
			p[1] = c.g;
			p[2] = c.b;
			p[3] = 255;
		}
	clean->unlock(0);
}

void PictureChainRig::Frame()
{
	// Preparation has to come before the drawing it sets up. A test that wants the same frame
	// drawn again calls RenderFrame by itself, which leaves the prepared inputs alone.
	Rig.Game()->PrepareFramePicture();
	scenetest::TavrinSceneRig::RenderFrame();
}

Picture PictureChainRig::Read(const char* name)
{
	int width = 0, height = 0;
	const std::vector<NColor8> pixels = scenetest::TavrinSceneRig::ReadTexture(name, width, height);
	return FromBottomUp(pixels, width, height);
}

Picture PictureChainRig::ReadWindow()
{
	const int width = scenetest::WindowWidth, height = scenetest::WindowHeight;
	return FromBottomUp(scenetest::TavrinSceneRig::ReadBackBuffer(width, height), width, height);
}

Picture ChartCard(const NColor8 (&entries)[256])
{
	// 8 x 8 blocks of 32 x 30 pixels: block k shows entry 16 (k / 16) + k mod 16 of the file.
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
		{
			// At (40, 65), k = 2 * 8 + 1 = 17, which picks entry 16 + 1 = 17.
			const int k = (y / 30) * 8 + x / 32;
			const NColor8& e = entries[16 * (k / 16) + k % 16];
			card.At(x, y) = NColor8(e.r, e.g, e.b, 255);
		}
	return card;
}

Picture MixedCard()
{
	const Picture bars = BarsCard(), wedge = WedgeCard(), stripes = StripesCard(), checker = CheckerCard();
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
		{
			// Each band keeps its source's own coordinates, so the checkerboard enters at row 180,
			// halfway through a block.
			const Picture& source = y < 60 ? bars : y < 120 ? wedge : y < 180 ? stripes : checker;
			card.At(x, y) = source.At(x, y);
		}
	return card;
}

Picture StripesCard()
{
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; x += 2)
			card.At(x, y) = NColor8(255, 255, 255, 255);
	return card;
}

Picture BarsCard()
{
	const NColor8 bars[8] = {NColor8(255, 255, 255, 255), NColor8(255, 255, 0, 255), NColor8(0, 255, 255, 255),
	                         NColor8(0, 255, 0, 255),     NColor8(255, 0, 255, 255), NColor8(255, 0, 0, 255),
	                         NColor8(0, 0, 255, 255),     NColor8(0, 0, 0, 255)};
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
			card.At(x, y) = bars[x / 32];
	return card;
}

Picture WedgeCard()
{
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
		{
			// Multiplying by 17 spreads steps 0 to 15 over exactly 0 to 255; x = 40 is step 2,
			// grey 34.
			const uint8_t g = (uint8_t)((x / 16) * 17);
			card.At(x, y) = NColor8(g, g, g, 255);
		}
	return card;
}

Picture WhitePixelCard()
{
	Picture card = Blank(NColor8(0, 0, 0, 255));
	card.At(128, 120) = NColor8(255, 255, 255, 255);
	return card;
}

Picture CheckerCard()
{
	Picture card = Blank(NColor8(0, 0, 0, 255));
	for (int y = 0; y < card.Height; ++y)
		for (int x = 0; x < card.Width; ++x)
			if ((x / 8 + y / 8) % 2 == 0)
				card.At(x, y) = NColor8(255, 255, 255, 255);
	return card;
}

Picture GreyCard(uint8_t g)
{
	return Blank(NColor8(g, g, g, 255));
}

bool WritePPM(const std::string& path, const Picture& picture)
{
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		return false;
	// ReadPPM relies on exactly one whitespace byte between the 255 and the pixels.
	fprintf(f, "P6\n%d %d\n255\n", picture.Width, picture.Height);
	for (const NColor8& c : picture.Pixels)
	{
		const unsigned char rgb[3] = {c.r, c.g, c.b};
		fwrite(rgb, 1, 3, f);
	}
	return fclose(f) == 0;
}

Picture ReadPPM(const std::string& path)
{
	// Stays 0 x 0 on every failure path, which a golden comparison then reports as a size
	// mismatch.
	Picture picture;
	FILE* f = fopen(path.c_str(), "rb");
	if (f == nullptr)
		return picture;
	int width = 0, height = 0, max = 0;
	// The fgetc consumes the single byte after the maximum. Whitespace in the format there would
	// also swallow leading pixel bytes that happen to equal whitespace codes. The 4096 limits
	// bound the allocation below.
	if (fscanf(f, "P6 %d %d %d", &width, &height, &max) == 3 && max == 255 && width > 0 && height > 0 &&
	    width <= 4096 && height <= 4096 && fgetc(f) != EOF)
	{
		std::vector<unsigned char> rgb((size_t)width * height * 3);
		// The size is set only after a full read, so a truncated file yields an empty picture, not
		// a partial one.
		if (fread(rgb.data(), 1, rgb.size(), f) == rgb.size())
		{
			picture.Width = width;
			picture.Height = height;
			picture.Pixels.resize((size_t)width * height);
			for (size_t i = 0; i < picture.Pixels.size(); ++i)
				picture.Pixels[i] = NColor8(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255);
		}
	}
	fclose(f);
	return picture;
}

} // namespace chaintest
