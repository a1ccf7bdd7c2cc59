// The generated levels' characters as the build packs them: each is drawn from a sheet the pack holds,
// every frame inside that sheet and at the size of the collision box (what the player sees is what
// hits), a grounded one standing on the box's lower edge (a crawler on the edge of the side it clings to),
// and no two characters share a picture. The secondary weapons, thrown and lying on the floor, each show
// a picture of their own, and they and the bomb stand out against every room's colours; what is thrown
// or shot shows steadily through its flight and blinks only just before it vanishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "components/NLifetimeComponent.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "render/NDDSHeader.h"
#include "support/TestSupport.h"

namespace
{

// The definitions drawn from the characters' sheets.
const char* const Characters[] = {
    "XK_Gutter Rat",       "XK_Bramble Crawler",
    "XK_Cinder Wisp",      "XK_Gloam Moth",
    "XK_Reedwing",         "XK_Lamplighter Shade",
    "XK_Bristle Pod",      "XK_Ironback Beetle",
    "XK_Ledge Mite",       "XK_Tally Stone",
    "XK_Buried Cache",     "XK_Seeker Lookout",
    "XK_Vanguard Sentry",  "XK_Innkeeper",
    "XK_Pedlar Keeper",    "XK_Tinker Keeper",
    "XK_Seeker Archivist", "XK_Vanguard Quartermaster",
    "XP_Hedge-Witch Ama",  "XP_Old Ferrant",
    "XP_Pilgrim Rusk",     "XP_Tessaly the Clerk",
    "XP_Warden Osk",       "XP_The Last Warden",
    "XP_Ironmaw",          "XP_Thornmother",
    "XP_Gloamstag",        "XP_Lanternjack",
    "XK_Iron Chest",       "XK_Gilded Chest",
    "XK_Challenge Reward", "Bullet",
};

// An uncompressed 32-bit sheet read from the pack: blue, green, red, alpha bytes, top row first.
struct Sheet
{
	int Width = 0;
	int Height = 0;
	std::vector<uint8_t> Pixels;

	uint8_t Alpha(int x, int y) const { return Pixels[((size_t)y * Width + x) * 4 + 3]; }
};

class CharacterSprites : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NStreamMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	// The sheet of that name, read once; empty (with a failure) when the pack lacks it or it is not an
	// uncompressed 32-bit picture.
	const Sheet& Read(const std::string& name)
	{
		auto found = Sheets.find(name);
		if (found != Sheets.end())
			return found->second;
		Sheet& sheet = Sheets[name];
		unsigned char* buffer = nullptr;
		int length = -1;
		NStreamMgr::GetInstance()->ReadContentsAlloc(name.c_str(), buffer, length, 3, false);
		NDDSHeader header;
		const char* why = "";
		if (buffer == nullptr || length <= 0 || !ParseDDSHeader(buffer, length, header, why) || header.bCompressed ||
		    header.UnitBytes != 4)
			ADD_FAILURE() << name << " is not an uncompressed 32-bit sheet of the pack (" << why << ")";
		else
		{
			sheet.Width = header.Width;
			sheet.Height = header.Height;
			sheet.Pixels.assign(buffer + DDSHeaderBytes,
			                    buffer + DDSHeaderBytes + (size_t)sheet.Width * sheet.Height * 4);
		}
		delete[] buffer;
		return sheet;
	}

	static int Int(const NDefFileNode& node, const char* key) { return node.GetKeyValue(NHashedString(key)).GetInt(); }

	static const NDefFileNode& Def(const std::string& name)
	{
		return NDefMgr::GetInstance()->GetDefMapRef(NHashedString((name + ".ndd").c_str()));
	}

	// The first frame of a definition's first sequence, cut from its sheet: its size and its pixels
	// (blue, green, red, alpha, top row first) in one text. Empty, with a failure, when the definition
	// has no frame or the frame does not lie wholly inside its sheet.
	std::string FirstPicture(const std::string& name)
	{
		const NDefFileNode& def = Def(name);
		const NDefFileNode& frame = def.GetChildByName(NHashedString("Anim"))
		                                .GetChildByName(NHashedString("Sequence"))
		                                .GetChildByName(NHashedString("Frame"));
		if (frame.IsDummy)
		{
			ADD_FAILURE() << name << " has no frame";
			return {};
		}
		const std::string sheetName =
		    def.GetChildByName(NHashedString("Sprite")).GetKeyValue(NHashedString("Sheet")).getString();
		const Sheet& sheet = Read(sheetName);
		const int x = Int(frame, "X"), y = Int(frame, "Y"), w = Int(frame, "W"), h = Int(frame, "H");
		if (sheet.Pixels.empty() || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sheet.Width || y + h > sheet.Height)
		{
			ADD_FAILURE() << name << "'s frame (" << x << ", " << y << ", " << w << " x " << h << ") is not inside "
			              << sheetName;
			return {};
		}
		std::string picture = std::to_string(w) + "x" + std::to_string(h) + ":";
		for (int j = 0; j < h; ++j)
			picture.append(reinterpret_cast<const char*>(&sheet.Pixels[((size_t)(y + j) * sheet.Width + x) * 4]),
			               (size_t)w * 4);
		return picture;
	}

	std::map<std::string, Sheet> Sheets;
};

TEST_F(CharacterSprites, EveryFrameLiesInItsSheetAtTheBoxSizeAndGroundedOnesStandOnTheBoxFloor)
{
	for (const char* name : Characters)
	{
		const NDefFileNode& def = Def(name);
		ASSERT_FALSE(def.IsDummy) << name;
		const NDefFileNode& extents = def.GetChildByName(NHashedString("Collision"))
		                                  .GetChildByName(NHashedString("Primitive"))
		                                  .GetChildByName(NHashedString("Extents"))
		                                  .GetChildByName(NHashedString("Vector"));
		const int boxW = 2 * Int(extents, "X"), boxH = 2 * Int(extents, "Y");
		// A character with physics falls to the floor: its picture's lowest row must touch it. A crawler's
		// sequences are named after the side it clings to: each picture touches the box's edge on that side.
		const bool grounded = !def.GetChildByName(NHashedString("Physics")).IsDummy;
		const bool crawler = !def.GetChildByName(NHashedString("Crawl")).IsDummy;
		const std::string sheetName =
		    def.GetChildByName(NHashedString("Sprite")).GetKeyValue(NHashedString("Sheet")).getString();
		EXPECT_NE(sheetName, "crate_sheet.dds") << name << " is drawn as the crate";
		const Sheet& sheet = Read(sheetName);
		if (sheet.Pixels.empty())
			continue;
		int frames = 0;
		for (NDefFileNodeIterator seq = def.GetChildByName(NHashedString("Anim")).IterBegin(NHashedString("Sequence"));
		     seq; seq.Advance())
		{
			// The edge the picture stands on, as (column, row) of the box: the floor, or a crawler's surface.
			const std::string side = seq.Get().GetKeyValue(NHashedString("Name")).getString();
			const auto onSurface = [&](int i, int j, int w, int h)
			{
				if (crawler && side == "Right")
					return i == 0;
				if (crawler && side == "Down")
					return j == 0;
				if (crawler && side == "Left")
					return i == w - 1;
				return j == h - 1;
			};
			for (NDefFileNodeIterator it = seq.Get().IterBegin(NHashedString("Frame")); it; it.Advance(), ++frames)
			{
				const NDefFileNode& f = it.Get();
				const int x = Int(f, "X"), y = Int(f, "Y"), w = Int(f, "W"), h = Int(f, "H");
				const std::string where = std::string(name) + " frame " + std::to_string(frames);
				EXPECT_EQ(Int(f, "SpSclX"), boxW) << where << ": drawn as wide as its box";
				EXPECT_EQ(Int(f, "SpSclY"), boxH) << where << ": drawn as high as its box";
				EXPECT_EQ(w, Int(f, "SpSclX")) << where << ": one sheet pixel a unit, not stretched";
				EXPECT_EQ(h, Int(f, "SpSclY")) << where << ": one sheet pixel a unit, not stretched";
				ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= sheet.Width && y + h <= sheet.Height)
				    << where << " (" << x << ", " << y << ", " << w << " x " << h << ") is not inside " << sheetName;
				int opaque = 0, floor = 0;
				for (int j = 0; j < h; ++j)
					for (int i = 0; i < w; ++i)
					{
						const bool solid = sheet.Alpha(x + i, y + j) == 255;
						opaque += solid;
						floor += solid && onSurface(i, j, w, h);
					}
				EXPECT_GE(opaque * 4, w * h) << where << ": a quarter or more of the box is drawn";
				EXPECT_TRUE(!grounded || floor > 0)
				    << where << ": its edge on the " << (crawler ? side : std::string("floor"))
				    << " side is empty, so it floats off its surface";
			}
		}
		EXPECT_GT(frames, 0) << name << " has no frame";
	}
}

TEST_F(CharacterSprites, NoTwoCharactersShareAPicture)
{
	// Each character's first frame: its size and pixels.
	std::map<std::string, std::string> seen;
	for (const char* name : Characters)
	{
		const std::string picture = FirstPicture(name);
		if (picture.empty())
			continue;
		const auto [at, added] = seen.emplace(picture, name);
		EXPECT_TRUE(added) << name << " looks the same as " << at->second;
	}
}

// The secondary weapons: each thrown, and lying in the world as the pickup that gives it.
const struct
{
	const char* Thrown;
	const char* Pickup;
} Weapons[] = {
    {"XK_Knife", "Pickup (Knife)"},
    {"XK_Axe", "Pickup (Axe)"},
    {"XK_SpinDisc", "Pickup (SpinDisc)"},
    {"XK_Boomerang", "Pickup (Boomerang)"},
};

// Each weapon is drawn as itself: in flight and on the floor it shows one picture, a drawn one, and no
// two weapons (nor a weapon and the bomb or its blast, which share their sheet) look the same.
TEST_F(CharacterSprites, EachWeaponShowsItsOwnPictureThrownAndOnTheFloor)
{
	std::map<std::string, std::string> seen;
	for (const char* other : {"XK_Bomb", "XK_Bomb Blast"})
		seen.emplace(FirstPicture(other), other);
	for (const auto& weapon : Weapons)
	{
		const std::string thrown = FirstPicture(weapon.Thrown);
		if (thrown.empty())
			continue;
		// The pixels after the size: a picture is drawn when 40 or more of them are opaque.
		const size_t pixels = thrown.find(':') + 1;
		int opaque = 0;
		for (size_t at = pixels + 3; at < thrown.size(); at += 4)
			opaque += static_cast<uint8_t>(thrown[at]) == 255;
		EXPECT_GE(opaque, 40) << weapon.Thrown << " is not drawn";
		EXPECT_EQ(FirstPicture(weapon.Pickup), thrown)
		    << weapon.Pickup << " lying on the floor does not show the picture " << weapon.Thrown << " flies as";
		const auto [at, added] = seen.emplace(thrown, weapon.Thrown);
		EXPECT_TRUE(added) << weapon.Thrown << " looks the same as " << at->second;
	}
}

// What is thrown reads against whatever a room is drawn in: over every background brightness from black
// to white, twenty or more of its pixels (a rim, an outline or a body, not a fuse's spark) differ from
// the background by at least 100 of 255 in brightness. The bomb's black and its pale rim lie at the two
// ends of the scale, as a weapon's dark outline and its pale body do; a dark blue-grey ball vanishes
// against a room of its own brightness, as against the City's blue, and a brown boomerang on olive walls.
// A weapon's pickup shows the same picture (above).
TEST_F(CharacterSprites, WhatIsThrownStandsOutAgainstEveryBackgroundBrightness)
{
	for (const char* name : {"XK_Bomb", "XK_Knife", "XK_Axe", "XK_SpinDisc", "XK_Boomerang"})
	{
		const std::string picture = FirstPicture(name);
		if (picture.empty())
			continue;
		// Brightness of each opaque pixel (Rec. 601 weights; the sheet holds blue, green, red, alpha).
		std::vector<int> shades;
		for (size_t at = picture.find(':') + 1; at + 4 <= picture.size(); at += 4)
		{
			const auto* p = reinterpret_cast<const uint8_t*>(&picture[at]);
			if (p[3] == 255)
				shades.push_back((299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000);
		}
		EXPECT_GE(shades.size(), 40u) << name << " is drawn";
		// The backgrounds against which no more than a spark of it shows, as a range and a count.
		int lowest = -1, highest = -1, count = 0;
		for (int background = 0; background <= 255; ++background)
		{
			int standing = 0;
			for (const int shade : shades)
				standing += std::abs(shade - background) >= 100;
			if (standing >= 20)
				continue;
			lowest = lowest < 0 ? background : lowest;
			highest = background;
			++count;
		}
		EXPECT_EQ(count, 0) << "against " << count << " background brightnesses from " << lowest << " to " << highest
		                    << " only a spark of " << name << " shows";
	}
}

// A thrown weapon or a turret's shot lives a few seconds and blinks when about to vanish. Its lifetime,
// read from the packed definition, counted down in the game's steps of 1/64 s, with the flicker looked
// at in a frame of 1/240 s: in the first three quarters of its life it is drawn in every frame, and in
// its last half second it is left out of some.
TEST_F(CharacterSprites, WhatIsThrownShowsSteadilyThroughItsFlightAndBlinksOnlyBeforeItVanishes)
{
	for (const char* name : {"XK_Knife", "XK_Axe", "XK_SpinDisc", "XK_Boomerang", "Bullet"})
	{
		const NDefFileNode& block = Def(name).GetChildByName(NHashedString("Lifetime"));
		ASSERT_FALSE(block.IsDummy) << name << " has a lifetime";
		NEntity entity(EEnforcement_None);
		NLifetimeComponent& lifetime = *entity.AddComponent<NLifetimeComponent>();
		lifetime.ApplyDefinitionData(block, NUtilVector<NString>(), false);
		const float life = lifetime.LifetimeRemaining;
		ASSERT_GT(life, 1.0f) << name << " flies for more than a second";
		int hiddenInFlight = 0, hiddenAtTheEnd = 0;
		for (int step = 0; lifetime.LifetimeRemaining > 0.0f; ++step)
		{
			for (int frame = 0; frame < 4; ++frame)
			{
				const bool shown = lifetime.FlickerVisibleAt(static_cast<float>(step * 4 + frame) / 256.0f);
				if (lifetime.LifetimeRemaining > life / 4.0f)
					hiddenInFlight += !shown;
				else if (lifetime.LifetimeRemaining < 0.5f)
					hiddenAtTheEnd += !shown;
			}
			lifetime.LifetimeRemaining -= 1.0f / 64.0f;
		}
		EXPECT_EQ(hiddenInFlight, 0) << name << " is left out of frames in the first three quarters of its " << life
		                             << " s";
		EXPECT_GT(hiddenAtTheEnd, 0) << name << " does not blink in its last half second";
	}
}

} // namespace
