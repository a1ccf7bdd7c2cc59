// The engine's drawn content as the build packed it: the default font and the glyph atlases are
// read from the built "Engine.npk", and their pictures stand where the glyph file and the glyph
// tables say.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DrawTestGL.h"
#include "FontTestSupport.h"
#include "core/NHashedString.h"
#include "data/NStreamMgr.h"
#include "render/NFont.h"
#include "render/NRenderer.h"
#include "render/NTexture.h"
#include "support/TestSupport.h"

using namespace drawtest;

namespace
{

// Reads a little-endian value: bytes 80 00 00 00 give 128. There is no range check, so the caller
// makes sure that at + 3 lies inside the bytes. The casts come before the shifts because a byte of
// 128 or more shifted by 24 would not fit an int.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
	return (uint32_t)bytes[at] | ((uint32_t)bytes[at + 1] << 8) | ((uint32_t)bytes[at + 2] << 16) |
	       ((uint32_t)bytes[at + 3] << 24);
}

// An uncompressed 32-bit atlas read from the pack: alpha of every pixel, top row first.
struct Atlas
{
	int Width = 0;
	int Height = 0;
	std::vector<uint8_t> Alpha;

	// Opaque pixels inside the rectangle given in texture fractions.
	int OpaqueIn(float u, float v, float w, float h) const
	{
		// Both edges are rounded to the nearest pixel and the far one is left out, so neighbouring
		// cells share no pixel. In a 128-pixel width, u 0.8125 and w 0.125 cover x 104 to 119.
		const int x0 = (int)(u * Width + 0.5f), y0 = (int)(v * Height + 0.5f);
		const int x1 = (int)((u + w) * Width + 0.5f), y1 = (int)((v + h) * Height + 0.5f);
		// Only fully opaque pixels count; soft edges with a lower alpha do not. The loops clip at
		// the right and bottom edges, while u and v must not be negative.
		int count = 0;
		for (int y = y0; y < y1 && y < Height; ++y)
			for (int x = x0; x < x1 && x < Width; ++x)
				count += Alpha[(size_t)y * Width + x] == 255;
		return count;
	}
};

// The bytes of a pack entry; checks that the engine pack, not a folder, holds the name.
std::vector<uint8_t> FromEnginePack(const char* name)
{
	NStreamMgr* streams = NStreamMgr::GetInstance();
	int size = -1, offset = -1;
	char* path = nullptr;
	// The checks here are EXPECT because ASSERT returns without a value and cannot be used in a
	// function that returns one.
	EXPECT_EQ(streams->GetFileInfo(name, size, offset, path, 3), 1) << name << " is an entry of a pack";
	EXPECT_STREQ(path, testsupport::BuildPath("Engine.npk").c_str()) << name;
	unsigned char* buffer = nullptr;
	int length = -1;
	streams->ReadContentsAlloc(name, buffer, length, 3, false);
	std::vector<uint8_t> bytes;
	// A failed read leaves the null buffer or the negative length, and the caller gets an empty
	// vector.
	if (buffer && length > 0)
		bytes.assign(buffer, buffer + length);
	// ReadContentsAlloc hands over the buffer, so it is freed here once copied.
	delete[] buffer;
	return bytes;
}

Atlas ReadAtlas(const char* name)
{
	Atlas atlas;
	const std::vector<uint8_t> dds = FromEnginePack(name);
	// A DDS file has 4 magic bytes and a 124-byte header, 128 in all, with the height at 12, the
	// width at 16 and the bits per pixel at 88. The size is tested first, so the later reads stay
	// inside the data.
	if (dds.size() < 128 || memcmp(dds.data(), "DDS ", 4) != 0 || U32At(dds, 88) != 32)
	{
		ADD_FAILURE() << name << " is not an uncompressed 32-bit DDS file";
		return atlas;
	}
	atlas.Height = (int)U32At(dds, 12);
	atlas.Width = (int)U32At(dds, 16);
	const size_t pixels = (size_t)atlas.Width * atlas.Height;
	// Only a lower limit, so data after the first image is accepted. A 128 x 256 atlas needs 128 +
	// 32768 * 4 = 131200 bytes.
	if (dds.size() < 128 + pixels * 4)
	{
		ADD_FAILURE() << name << " is shorter than its pixels";
		return atlas;
	}
	atlas.Alpha.resize(pixels);
	// Alpha is the fourth byte of each pixel.
	for (size_t i = 0; i < pixels; ++i)
		atlas.Alpha[i] = dds[128 + i * 4 + 3];
	return atlas;
}

// A named cell: U and V are its top left corner, W and H its size, all as fractions of the
// texture. The name serves the failure messages.
struct GlyphRect
{
	const char* Name;
	float U, V, W, H;
};

// The controller glyph tables: the shared 4 x 8 grid and the PlayStation style's own cells.
std::vector<GlyphRect> ControllerGlyphs(bool playStation)
{
	static const char* const rows[6][4] = {
	    {"a", "b", "x", "y"},
	    {"dp_up", "dp_down", "dp_left", "dp_right"},
	    {"lsy-", "lsy+", "lsx-", "lsx+"},
	    {"rsy-", "rsy+", "rsx-", "rsx+"},
	    {"lsb", "rsb", "back", "start"},
	    {"lb", "rb", "lt", "rt"},
	};
	std::vector<GlyphRect> glyphs;
	// Column and row give the corner: "rsx+" at row 3, column 3 starts at 0.75, 0.375, which in a
	// 128 x 256 atlas is a 32 x 32 cell at pixel 96, 96. The PlayStation style shares just the
	// first four rows, as its remaining buttons have other places.
	for (int r = 0; r < (playStation ? 4 : 6); ++r)
		for (int c = 0; c < 4; ++c)
			glyphs.push_back({rows[r][c], 0.25f * c, 0.125f * r, 0.25f, 0.125f});
	if (playStation)
	{
		// These replace the last two shared rows. "back", "start" and "touchpad" are two columns
		// wide.
		const GlyphRect own[] = {
		    {"lsb", 0, 0.5f, 0.25f, 0.125f},      {"rsb", 0.25f, 0.5f, 0.25f, 0.125f},
		    {"lb", 0, 0.625f, 0.25f, 0.125f},     {"rb", 0.25f, 0.625f, 0.25f, 0.125f},
		    {"lt", 0.5f, 0.625f, 0.25f, 0.125f},  {"rt", 0.75f, 0.625f, 0.25f, 0.125f},
		    {"back", 0, 0.875f, 0.5f, 0.125f},    {"start", 0.5f, 0.875f, 0.5f, 0.125f},
		    {"touchpad", 0, 0.75f, 0.5f, 0.125f}, {"home", 0.5f, 0.75f, 0.25f, 0.125f},
		};
		glyphs.insert(glyphs.end(), std::begin(own), std::end(own));
	}
	return glyphs;
}

// The HUD icons: an 8 x 8 grid of cells of 1/8 each ("empty" is the clear cell at the origin).
std::vector<GlyphRect> HUDGlyphs()
{
	const float c = 0.125f;
	// "empty" is left out on purpose: each glyph listed must have an opaque pixel, and that cell
	// must have none. In the 128-pixel atlas c is 16 pixels, so the 2 * c cells are 32 pixels
	// wide.
	std::vector<GlyphRect> glyphs = {
	    {"heart_full", 1 * c, 0, c, c},
	    {"heart_empty", 2 * c, 0, c, c},
	    {"heart_half", 3 * c, 0, c, c},
	    {"coin", 4 * c, 0, c, c},
	    {"ammo", 5 * c, 0, c, c},
	    {"bomb", 4 * c, c, c, c},
	    {"key", 5 * c, c, c, c},
	    {"shield_full", 6 * c, 0, c, c},
	    {"shield_half", 7 * c, 0, c, c},
	    {"bar_left", 4 * c, 2 * c, c, c},
	    {"bar_0", 5 * c, 2 * c, c, c},
	    {"bar_right", 6 * c, 2 * c, c, c},
	    {"axe", 0, 4 * c, 2 * c, 2 * c},
	    {"knife", 2 * c, 4 * c, 2 * c, 2 * c},
	    {"threeshot", 4 * c, 4 * c, 2 * c, 2 * c},
	    {"spindisc", 6 * c, 4 * c, 2 * c, 2 * c},
	    {"radial", 0, 6 * c, 2 * c, 2 * c},
	    {"lancer", 2 * c, 6 * c, 2 * c, 2 * c},
	    {"wave", 4 * c, 6 * c, 2 * c, 2 * c},
	    {"dual", 6 * c, 6 * c, 2 * c, 2 * c},
	    {"lives", 0, 3 * c, 2 * c, c},
	    {"equipped", 2 * c, 3 * c, c, c},
	    {"deco", 3 * c, 3 * c, 2 * c, c},
	    {"deco_left", 5 * c, 3 * c, c, c},
	    {"deco_mid", 6 * c, 3 * c, c, c},
	    {"deco_right", 7 * c, 3 * c, c, c},
	};
	// bar_8 .. bar_5 on the second row, bar_4 .. bar_1 on the third.
	static const char* const bars[8] = {"bar_8", "bar_7", "bar_6", "bar_5", "bar_4", "bar_3", "bar_2", "bar_1"};
	// Four bars to a row, starting one row down: k = 5 is "bar_3", at column 1 and row 2, so at
	// 0.125, 0.25.
	for (int k = 0; k < 8; ++k)
		glyphs.push_back({bars[k], (k % 4) * c, (1 + k / 4) * c, c, c});
	return glyphs;
}

} // namespace

// Checks each atlas twice: first its raw bytes from the pack, for size and a picture in every
// listed cell, then the same name through the texture loader, which must report the same size.
TEST(EnginePack, GlyphAtlasesHoldAPictureInEveryNamedCell)
{
	REQUIRE_DRAW_GL();
	UseEngineContent();
	struct Case
	{
		const char* File;
		int Width, Height;
		std::vector<GlyphRect> Glyphs;
	} cases[] = {
	    {"xbox_dxt5.dds", 128, 256, ControllerGlyphs(false)},
	    {"gen_dxt5.dds", 128, 256, ControllerGlyphs(false)},
	    {"ps_dxt5.dds", 128, 256, ControllerGlyphs(true)},
	    {"uiglyphs.dds",
	     128,
	     128,
	     {{"s_l", 0, 0, 0.25f, 0.25f},
	      {"s_m", 0.25f, 0, 0.25f, 0.25f},
	      {"s_r", 0.5f, 0, 0.25f, 0.25f},
	      {"s_b", 0.8125f, 0, 0.125f, 0.25f},
	      {"c_0", 0, 0.25f, 0.25f, 0.25f},
	      {"c_1", 0.25f, 0.25f, 0.25f, 0.25f}}},
	    {"hud_glyphs.dds", 128, 128, HUDGlyphs()},
	    {"mod_white.dds", 4, 4, {{"all", 0, 0, 1, 1}}},
	};
	NRenderer* r = Renderer();
	for (const Case& c : cases)
	{
		const Atlas atlas = ReadAtlas(c.File);
		EXPECT_EQ(atlas.Width, c.Width) << c.File;
		EXPECT_EQ(atlas.Height, c.Height) << c.File;
		for (const GlyphRect& g : c.Glyphs)
			EXPECT_GT(atlas.OpaqueIn(g.U, g.V, g.W, g.H), 0) << c.File << " glyph " << g.Name;

		// The texture loader reads the same entry.
		const NHashedString name((std::string("__EnginePack_") + c.File).c_str());
		NTexture* texture = r->loadTexture(c.File, name, nullptr);
		// ASSERT, since the pointer is followed on the next lines.
		ASSERT_NE(texture, nullptr) << c.File;
		EXPECT_NE(texture->Texture, nullptr) << c.File;
		EXPECT_EQ(texture->Width, c.Width) << c.File;
		EXPECT_EQ(texture->Height, c.Height) << c.File;
		r->unloadTexture(name);
	}
	EXPECT_EQ(ReadAtlas("hud_glyphs.dds").OpaqueIn(0, 0, 0.125f, 0.125f), 0) << "the HUD glyph \"empty\" is clear";
}

TEST(EnginePack, DefaultFontGlyphFileMatchesItsAtlas)
{
	REQUIRE_DRAW_GL();
	UseEngineContent();
	// Called for its checks alone: it shows that the glyph file comes from the engine pack before
	// the font loads it by name.
	FromEnginePack("Font_Tahoma_8_256.uv");
	const Atlas atlas = ReadAtlas("Font_Tahoma_8_256.dds");
	// The pixel counts below hold for a 256 x 256 atlas, so another size ends the test here.
	ASSERT_EQ(atlas.Width, 256);
	ASSERT_EQ(atlas.Height, 256);

	NFont font(EEnforcement_None);
	font.LoadMapping("Font_Tahoma_8_256.uv");
	EXPECT_EQ(font.HeaderWords[0], 8) << "an 8-pixel line";
	// 95 printable characters, from space (32) to '~' (126), plus the two extra ones make 97.
	EXPECT_EQ(font.Glyphs.Count, 97u) << "the printable ASCII characters, the option cursor and the count sign";
	struct Case
	{
		unsigned short Code;
		int Pixels; // opaque pixels of the glyph's cell
	} cases[] = {{' ', 0}, {'H', 17}, {'I', 11}, {'.', 4}};
	// Exact counts tie the glyph file to the picture: coordinates pointing at a wrong cell would
	// most likely give another number. The mapping stores two corners, so width and height are
	// taken as differences.
	for (const Case& c : cases)
	{
		const NFontMapping* m = font.Glyphs(c.Code);
		ASSERT_NE(m, nullptr) << (char)c.Code;
		EXPECT_EQ(atlas.OpaqueIn(m->U0, m->V0, m->U1 - m->U0, m->V1 - m->V0), c.Pixels) << "'" << (char)c.Code << "'";
	}
	// Starts after the space, whose cell has no opaque pixels, and covers the other 94 printable
	// characters.
	for (unsigned short code = '!'; code <= '~'; ++code)
	{
		const NFontMapping* m = font.Glyphs(code);
		ASSERT_NE(m, nullptr) << (char)code;
		EXPECT_GT(atlas.OpaqueIn(m->U0, m->V0, m->U1 - m->U0, m->V1 - m->V0), 0) << "'" << (char)code << "'";
		// Exact float comparison works here because cell edges on whole pixels are multiples of
		// 1/256, which a float holds exactly, and 8/256 is 1/32.
		EXPECT_EQ(m->V1 - m->V0, 8.0f / 256.0f) << "a cell is one line high";
	}
}
