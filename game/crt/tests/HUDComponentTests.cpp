// The HUD's status bar as the texts it queues on the in-game font (in the drawing tests' GL window,
// which the font's buffers need), each read back as (text, x, y, colour): hearts, shields, counters, the secondary
// weapon, the target's bar (each alone and as the player's frame shows them), and when it draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "combat/TitleComponent.h"
#include "HUDTestSupport.h"
#include "GenericDataValues.h"
#include "base/tests/FakeGameHost.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "components/FakeComponentGameHost.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "crt/HUDComponent.h"
#include "crt/HUDGlyphs.h"
#include "entity/NDataComponent.h"
#include "render/NFont.h"
#include "support/TestSupport.h"

namespace
{

// One text of the font's queue, copied out so that it outlives the next emptying of the queue.
struct Queued
{
	std::string Text;
	float X;
	float Y;
	NColor8 Colour;
};

// The expected form of a glyph text: the glyph's name in image markup, resolved by NString as the
// game's own texts are. For "coin" it resolves "<img>hud:coin<img>".
std::string Markup(const char* glyph)
{
	const NString resolved = NString::ResolveMarkup(NString((std::string("<img>hud:") + glyph + "<img>").c_str()));
	// Taken by length and not up to a terminating zero, since the ids inside an image code may
	// hold zero bytes.
	return std::string(resolved.getString(), (size_t)resolved.GetLength());
}

bool SameColour(NColor8 a, NColor8 b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A player with health and combat components and a HUD, the font the game would hand it.
class HUD : public testing::Test
{
protected:
	void SetUp() override
	{
		REQUIRE_HUD_GL();
		Font = new NFont(EEnforcement_None);
		Host.Font = Font;
		Health = Player.AddComponent<NHealthComponent>();
		Player.AddComponent<CombatComponent>();
		Hud = Player.AddComponent<HUDComponent>();
		NDefFileNode empty;
		Hud->ApplyDefinitionData(empty, NUtilVector<NString>(), false);
		// Three full hearts, the state of the tests that set no health themselves.
		SetHealth(6.0f, 6.0f, 0.0f);
	}
	// Runs even when SetUp ended early. Font is then still null, and deleting null does nothing.
	void TearDown() override
	{
		// The components go first, while the font and the host still exist.
		Player.RemoveAllComponents();
		delete Font;
		Font = nullptr;
	}

	void SetHealth(float max, float health, float shield)
	{
		Health->MaxHealth = max;
		Health->Health = health;
		Health->Shield = shield;
	}

	// What one rendered frame of the HUD queues (the font's queue emptied first).
	std::vector<Queued> Frame(unsigned char mask = 4)
	{
		// Without this the texts of the frame before would be read as part of this one. The font
		// is ticked with mask 1, the HUD with the mask under test.
		Font->Tick_CommitUpdate(0.0f, 1);
		Hud->Tick_CommitUpdate(0.016f, mask);
		return Texts();
	}
	// Copies the queue in the order it was filled, which the target bar's test relies on. The
	// checks inside hold every text read by any test to one colour from top to bottom and to scale
	// 1.
	std::vector<Queued> Texts() const
	{
		std::vector<Queued> out;
		for (uint32_t i = 0; i < Font->QueuedStrings.Count; ++i)
		{
			const NFont::QueuedString& s = Font->QueuedStrings.Data[i];
			out.push_back({std::string(s.Text, (size_t)s.Length), s.X, s.Y, s.TopColor});
			EXPECT_TRUE(SameColour(s.TopColor, s.BottomColor)) << "the same colour twice";
			EXPECT_EQ(s.ScaleX, 1.0f);
			EXPECT_EQ(s.ScaleY, 1.0f);
		}
		return out;
	}
	// The texts queued at heart slots' places with one of the heart or shield glyphs, as glyph names.
	static std::vector<std::string> Slots(const std::vector<Queued>& texts, float y)
	{
		// Each match is written as its x and its glyph, so a half heart at x 16 in the asked row
		// gives "16:heart_half". Texts of other rows or with other glyphs are passed over.
		std::vector<std::string> out;
		for (const Queued& q : texts)
			for (const char* glyph : {"heart_full", "heart_half", "heart_empty", "shield_full", "shield_half"})
				if (q.Text == Markup(glyph) && q.Y == y)
					out.push_back(std::to_string((int)q.X) + ":" + glyph);
		return out;
	}
	// The result points into the caller's vector, so the frame has to be kept in a variable;
	// assigning a new frame to that variable ends the pointer's use.
	static const Queued* Find(const std::vector<Queued>& texts, const std::string& text)
	{
		for (const Queued& q : texts)
			if (q.Text == text)
				return &q;
		return nullptr;
	}

	componenttest::FakeComponentGameHost Host;
	NFont* Font = nullptr;
	NEntity Player{EEnforcement_None};
	NHealthComponent* Health = nullptr;
	HUDComponent* Hud = nullptr;
};

} // namespace

// A slot stands for two points and is 8 wide. Slots 0 to 7 lie at x 8 to 64 on y 24, slots 8 to 15
// at the same x on y 16, and shields follow the last heart.
TEST_F(HUD, HeartsAndShieldsFillTheSlotsOfTwoRows)
{
	struct Case
	{
		float Max, Health, Shield;
		std::vector<std::string> Row24, Row16;
	};
	// Maximum 6 with health 3 gives three slots: one full, one half, one empty. Maximum 40 would
	// need twenty and stops at sixteen. With maximum 10 and shield 3, five hearts are followed by
	// one and a half shields. Maximum 32 fills all sixteen slots with hearts, so shield 5 has no
	// place left.
	const std::vector<Case> cases = {
	    {6, 3, 0, {"8:heart_full", "16:heart_half", "24:heart_empty"}, {}},
	    {40,
	     40,
	     0,
	     {"8:heart_full", "16:heart_full", "24:heart_full", "32:heart_full", "40:heart_full", "48:heart_full",
	      "56:heart_full", "64:heart_full"},
	     {"8:heart_full", "16:heart_full", "24:heart_full", "32:heart_full", "40:heart_full", "48:heart_full",
	      "56:heart_full", "64:heart_full"}},
	    {10,
	     10,
	     3,
	     {"8:heart_full", "16:heart_full", "24:heart_full", "32:heart_full", "40:heart_full", "48:shield_full",
	      "56:shield_half"},
	     {}},
	    {32,
	     32,
	     5,
	     {"8:heart_full", "16:heart_full", "24:heart_full", "32:heart_full", "40:heart_full", "48:heart_full",
	      "56:heart_full", "64:heart_full"},
	     {"8:heart_full", "16:heart_full", "24:heart_full", "32:heart_full", "40:heart_full", "48:heart_full",
	      "56:heart_full", "64:heart_full"}},
	    // Health above the maximum shows full hearts; NaN health shows them empty.
	    {4, 9, 0, {"8:heart_full", "16:heart_full"}, {}},
	    {4, std::numeric_limits<float>::quiet_NaN(), 0, {"8:heart_empty", "16:heart_empty"}, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "MaxHealth " << c.Max << " Health " << c.Health << " Shield " << c.Shield);
		SetHealth(c.Max, c.Health, c.Shield);
		const std::vector<Queued> texts = Frame();
		EXPECT_EQ(Slots(texts, 24.0f), c.Row24);
		EXPECT_EQ(Slots(texts, 16.0f), c.Row16);
	}
}

// The last two shield values are beyond the range of an int, so the count has to be limited before
// it is converted. The end of the row is slot 15, at x 8 + 8 * 7 = 64 on y 16.
TEST_F(HUD, AHugeOrBrokenShieldStopsAtTheEndOfTheSecondRow)
{
	for (float shield : {1e9f, 1e30f, std::numeric_limits<float>::infinity()})
	{
		SCOPED_TRACE(shield);
		SetHealth(2.0f, 2.0f, shield);
		const std::vector<Queued> texts = Frame();
		// One heart, then fifteen shields: slots 1 to 15.
		EXPECT_EQ(Slots(texts, 24.0f).size() + Slots(texts, 16.0f).size(), 16u);
		EXPECT_EQ(Slots(texts, 16.0f).back(), "64:shield_full");
	}
	SetHealth(2.0f, 2.0f, std::numeric_limits<float>::quiet_NaN());
	EXPECT_EQ(Slots(Frame(), 24.0f), std::vector<std::string>{"8:heart_full"}) << "a NaN shield shows none";
	// A negative maximum must count as no hearts, not as a negative number of slots: the one full
	// shield then starts at slot 0.
	SetHealth(-4.0f, -4.0f, 2.0f);
	EXPECT_EQ(Slots(Frame(), 24.0f), std::vector<std::string>{"8:shield_full"}) << "no hearts below 0";
}

// Icons and digits are 8 wide, and a number starts 8 to the right of its icon. Colours tell the
// state: empty at 0, full at the cap, normal between them.
TEST_F(HUD, CountersFollowTheirCapsAndValues)
{
	// Added after the HUD was set up, so the next frame has to find it.
	NDataComponent* data = Player.AddComponent<NDataComponent>();
	// A failed ASSERT_TRUE leaves only this lambda; the test goes on with the failure recorded.
	auto set = [&](const char* key, int value)
	{
		data->CreateMappedValue(NHashedString(key));
		ASSERT_TRUE(data->SetValue(NHashedString(key), gendata::Int(value)));
	};
	set("CoinsCap", 99);
	set("Coins", 7);
	set("KeysCap", 5);
	set("Keys", 5);
	set("BombsCap", 10);
	set("Bombs", 0);
	set("AmmoCap", 50);
	set("Ammo", -3);
	std::vector<Queued> texts = Frame();

	const Queued* coinIcon = Find(texts, Markup("coin"));
	ASSERT_NE(coinIcon, nullptr);
	EXPECT_EQ(coinIcon->X, 96.0f);
	EXPECT_EQ(coinIcon->Y, 16.0f);
	EXPECT_TRUE(SameColour(coinIcon->Colour, HUDComponent::HUD_COLOR_GLYPH));
	const Queued* coins = Find(texts, "07");
	ASSERT_NE(coins, nullptr);
	EXPECT_EQ(coins->X, 104.0f);
	EXPECT_EQ(coins->Y, 16.0f);
	EXPECT_TRUE(SameColour(coins->Colour, HUDComponent::HUD_COLOR_NORMAL));

	// A cap of 5 has one digit, but the number still takes two places.
	const Queued* keys = Find(texts, "05");
	ASSERT_NE(keys, nullptr);
	EXPECT_EQ(keys->X, 136.0f);
	EXPECT_EQ(keys->Y, 16.0f);
	EXPECT_TRUE(SameColour(keys->Colour, HUDComponent::HUD_COLOR_FULL)) << "at the cap";

	// Bombs and ammunition both read "00", so the text cannot tell them apart. The loop accepts
	// either place on the lower row and the count makes sure that both are there.
	int zeros = 0;
	for (const Queued& q : texts)
		if (q.Text == "00")
		{
			++zeros;
			EXPECT_TRUE(SameColour(q.Colour, HUDComponent::HUD_COLOR_EMPTY));
			EXPECT_TRUE(q.X == 104.0f || q.X == 136.0f) << q.X;
			EXPECT_EQ(q.Y, 24.0f);
		}
	EXPECT_EQ(zeros, 2) << "no bombs, and the negative ammunition shown as 0";
	for (const char* icon : {"key", "ammo", "bomb"})
		EXPECT_NE(Find(texts, Markup(icon)), nullptr) << icon;

	// The coin digits follow the cap, so the number always ends at x 120.
	struct Digits
	{
		int Cap;
		const char* Text;
		float IconX;
	};
	// Cap 9999 gives four digits from x 88, and 88 + 4 * 8 = 120; cap 999 gives three from x 96,
	// and 96 + 3 * 8 = 120. Cap 100000 has six digits, but the number stays at four.
	for (const Digits& d : {Digits{9999, "0007", 80.0f}, Digits{999, "007", 88.0f}, Digits{100000, "0007", 80.0f}})
	{
		SCOPED_TRACE(d.Cap);
		ASSERT_TRUE(data->SetValue(NHashedString("CoinsCap"), gendata::Int(d.Cap)));
		// Replaces the frame that coinIcon, coins and keys point into, so they must not be used
		// from here on.
		texts = Frame();
		const Queued* number = Find(texts, d.Text);
		ASSERT_NE(number, nullptr);
		EXPECT_EQ(number->X, d.IconX + 8.0f);
		EXPECT_EQ(Find(texts, Markup("coin"))->X, d.IconX);
	}
}

// With no data to read, each value is 0. The coins show four digits because of their default cap;
// keys, bombs and ammunition show two.
TEST_F(HUD, WithoutADataComponentTheCountersShowTheirDefaults)
{
	const std::vector<Queued> texts = Frame();
	const Queued* coins = Find(texts, "0000");
	ASSERT_NE(coins, nullptr) << "coin cap 9999";
	EXPECT_EQ(coins->X, 88.0f);
	EXPECT_TRUE(SameColour(coins->Colour, HUDComponent::HUD_COLOR_EMPTY));
	int zeros = 0;
	for (const Queued& q : texts)
		zeros += q.Text == "00" ? 1 : 0;
	EXPECT_EQ(zeros, 3);

	// A data component without the keys takes the same defaults, key by key.
	NDataComponent* data = Player.AddComponent<NDataComponent>();
	// Only "Keys" gets a value. The coins must still show "0000", which proves that one key's
	// presence does not switch off the defaults of the others.
	data->CreateMappedValue(NHashedString("Keys"));
	ASSERT_TRUE(data->SetValue(NHashedString("Keys"), gendata::Int(12)));
	const std::vector<Queued> partial = Frame();
	ASSERT_NE(Find(partial, "12"), nullptr);
	EXPECT_EQ(Find(partial, "12")->X, 136.0f);
	EXPECT_NE(Find(partial, "0000"), nullptr);
}

// Goes through the conditions for drawing one at a time: the tick mask, the suppressions, the
// font, and the combat and health components.
TEST_F(HUD, NothingIsDrawnOffTheRenderedFrameWhileSuppressedOrWithoutItsParts)
{
	// Proves first that this player does draw, so that the empty frames below mean something.
	EXPECT_FALSE(Frame(4).empty());
	EXPECT_TRUE(Frame(2).empty()) << "the fixed-step tick";
	// The reasons pile up: none is taken away inside the loop, so all three are held when it ends.
	for (const char* reason :
	     {HUDComponent::StagingSuppression, HUDComponent::ActionSuppression, HUDComponent::ThreeSlotView})
	{
		Hud->AddSuppression(NHashedString(reason));
		EXPECT_TRUE(Frame().empty()) << reason;
	}
	// Two of three reasons go. The HUD must stay hidden until the last one is removed, so it
	// cannot keep a single flag for all of them.
	Hud->RemoveSuppression(NHashedString(HUDComponent::StagingSuppression));
	Hud->RemoveSuppression(NHashedString(HUDComponent::ActionSuppression));
	EXPECT_TRUE(Frame().empty()) << "one reason left";
	Hud->RemoveSuppression(NHashedString(HUDComponent::ThreeSlotView));
	EXPECT_FALSE(Frame().empty()) << "drawn again on the next frame";

	Font->Tick_CommitUpdate(0.0f, 1);
	// The HUD gets its font from the host, while the fixture keeps its own pointer. Texts can
	// therefore still read the queue and show that nothing reached it.
	Host.Font = nullptr;
	Hud->Tick_CommitUpdate(0.0f, 4);
	Host.Font = Font;
	EXPECT_TRUE(Texts().empty()) << "no font";

	// A second entity, so that parts can be missing without taking the fixture's player apart. The
	// queue is already empty and every draw below must leave it so.
	NEntity bare{EEnforcement_None};
	bare.AddComponent<NHealthComponent>();
	HUDComponent* alone = bare.AddComponent<HUDComponent>();
	alone->Tick_CommitUpdate(0.0f, 4);
	EXPECT_TRUE(Texts().empty()) << "no combat component";
	bare.RemoveAllComponents();
	bare.AddComponent<CombatComponent>();
	alone = bare.AddComponent<HUDComponent>();
	alone->Tick_CommitUpdate(0.0f, 4);
	EXPECT_TRUE(Texts().empty()) << "no health";
}

// The bar has eight segments of eight steps, 64 in all, and glyph bar_n shows n steps. Health 10
// of 20 is 32 steps, four full segments; 13 of 64 is 13 steps, one full segment and one of 5.
TEST_F(HUD, TheTargetBarShowsTheTargetsShareOfItsHealth)
{
	NEntity enemy{EEnforcement_None};
	NHealthComponent* target = enemy.AddComponent<NHealthComponent>();
	const NString title("Gatekeeper");
	struct Case
	{
		float Max, Health;
		bool Hurt;
		// The bar pieces of segments 0 to 7, or empty for no bar.
		std::vector<int> Pieces;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// At health 0 the hurt state decides: a target still hurt keeps an empty bar, one that is not
	// has none. In the 1e-30 row the quotient would be 1e60, beyond a float, and must end as a
	// full bar. A NaN maximum ends as an empty one.
	const std::vector<Case> cases = {
	    {20, 10, false, {8, 8, 8, 8, 0, 0, 0, 0}},
	    {64, 13, false, {8, 5, 0, 0, 0, 0, 0, 0}},
	    {20, 20, false, {8, 8, 8, 8, 8, 8, 8, 8}},
	    {20, 0, true, {0, 0, 0, 0, 0, 0, 0, 0}},
	    {20, 0, false, {}},
	    // No maximum: an empty bar, not a division by zero; beyond an int: cut first.
	    {0, 5, false, {0, 0, 0, 0, 0, 0, 0, 0}},
	    {1e-30f, 1e30f, false, {8, 8, 8, 8, 8, 8, 8, 8}},
	    {nan, 5, false, {0, 0, 0, 0, 0, 0, 0, 0}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "MaxHealth " << c.Max << " Health " << c.Health << " hurt " << c.Hurt);
		target->MaxHealth = c.Max;
		target->Health = c.Health;
		target->MyHurtState = c.Hurt ? NHealthComponent::HURT_STUNNED : NHealthComponent::HURT_NONE;
		Font->Tick_CommitUpdate(0.0f, 1);
		// Called directly, so neither the tick mask nor the choice of target plays a part here.
		Hud->DrawTargetBar(*Font, *target, title);
		const std::vector<Queued> texts = Texts();
		if (c.Pieces.empty())
		{
			EXPECT_TRUE(texts.empty());
			// The checks below index eleven texts, which a case without a bar does not have.
			continue;
		}
		// Eight segments, two caps and the title. The order matters: segments at 0 to 7, the left
		// cap at 8, the right cap at 9, the title at 10.
		ASSERT_EQ(texts.size(), 11u);
		for (int i = 0; i < 8; ++i)
		{
			EXPECT_EQ(texts[i].Text, Markup(("bar_" + std::to_string(c.Pieces[i])).c_str())) << "segment " << i;
			EXPECT_EQ(texts[i].X, 184.0f + 8.0f * i);
			EXPECT_EQ(texts[i].Y, 24.0f);
		}
		EXPECT_EQ(texts[8].Text, Markup("bar_left"));
		EXPECT_EQ(texts[8].X, 176.0f);
		EXPECT_EQ(texts[9].Text, Markup("bar_right"));
		EXPECT_EQ(texts[9].X, 248.0f);
		EXPECT_EQ(texts[10].Text, "Gatekeeper");
		EXPECT_EQ(texts[10].X, 184.0f);
		EXPECT_EQ(texts[10].Y, 16.0f);
		for (const Queued& q : texts)
			EXPECT_TRUE(SameColour(q.Colour, HUDComponent::HUD_COLOR_NORMAL));
	}
}

// The name becomes part of the glyph markup, which is put together in a buffer of fixed size. Both
// sides of that limit are tried, then the empty and the null name.
TEST_F(HUD, TheSecondaryWeaponIsItsGlyphInLowerCaseWhenTheNameFits)
{
	HUDComponent::DrawSecondaryWeapon(*Font, "Axe");
	std::vector<Queued> texts = Texts();
	ASSERT_EQ(texts.size(), 1u);
	EXPECT_EQ(texts[0].Text, Markup("axe"));
	EXPECT_EQ(texts[0].X, 160.0f);
	EXPECT_EQ(texts[0].Y, 16.0f);

	Font->Tick_CommitUpdate(0.0f, 1);
	// "<img>hud:", the name, "<img>" and the terminating zero.
	const std::string longest(256 - 15, 'k');
	HUDComponent::DrawSecondaryWeapon(*Font, longest.c_str());
	EXPECT_EQ(Texts().size(), 1u) << "241 characters and the markup fill the 256 bytes";
	Font->Tick_CommitUpdate(0.0f, 1);
	// One character more: 242 and the 15 of markup and zero make 257 bytes.
	const std::string tooLong(256 - 14, 'k');
	// Three calls share one emptied queue, so the single check after them covers all three.
	HUDComponent::DrawSecondaryWeapon(*Font, tooLong.c_str());
	HUDComponent::DrawSecondaryWeapon(*Font, "");
	HUDComponent::DrawSecondaryWeapon(*Font, nullptr);
	EXPECT_TRUE(Texts().empty()) << "a name that does not fit draws nothing";
}

// Every secondary weapon of the shipped content (each definition worn in "Secondary", found by its
// item name as the equip verb and the shops give it) shows beside the counters one of the weapon
// glyphs the HUD's glyph set holds, two character cells square, and no two weapons the same one.
TEST_F(HUD, EveryShippedSecondaryWeaponShowsAWeaponGlyphOfItsOwn)
{
	HUDGlyphs glyphs(EEnforcement_None);
	// [^>]* cannot pass the end of the tag, so the attribute must belong to the Salable tag
	// itself. The \b before Location keeps out longer attribute names that merely end in it.
	const std::regex secondary(R"re(<Salable\b[^>]*\bLocation="Secondary")re");
	std::set<std::string> weapons;
	// Glyph id to the first weapon that showed it.
	std::map<int32_t, std::string> shown;
	for (const auto& entry : std::filesystem::directory_iterator(testsupport::SourcePath("content/game/defs")))
	{
		if (!std::regex_search(testsupport::ReadFile(entry.path().string()), secondary))
			continue;
		// The kernel's file of the item's name: "XK_Boomerang.xml" is the item "Boomerang".
		std::string name = entry.path().stem().string();
		// With position 0, rfind can match only at the very start, which makes this a test for the
		// prefix.
		if (name.rfind("XK_", 0) == 0)
			name = name.substr(3);
		weapons.insert(name);

		Font->Tick_CommitUpdate(0.0f, 1);
		HUDComponent::DrawSecondaryWeapon(*Font, name.c_str());
		const std::vector<Queued> texts = Texts();
		ASSERT_EQ(texts.size(), 1u) << name;
		// The queued image code: its marker byte, the set's name and the glyph's name (little-endian ids).
		const std::string& code = texts[0].Text;
		ASSERT_EQ(code.size(), (size_t)NString::ImageCodeBytes) << name;
		// Joins four bytes, lowest first: 34 12 00 00 in hexadecimal gives 0x1234. The set's id
		// starts at byte 1, after the marker, and the glyph's at byte 5.
		const auto id = [&](size_t at)
		{
			uint32_t v = 0;
			// Without the cast to unsigned char, a byte of 0x80 or more would be negative where
			// char is signed, and would set all the bits above it.
			for (size_t b = 0; b < 4; ++b)
				v |= (uint32_t)(unsigned char)code[at + b] << (8 * b);
			return (int32_t)v;
		};
		EXPECT_EQ(id(1), NHashedString("hud").getID()) << name;
		const NGlyph glyph = glyphs.GetGlyph(NHashedString::FromID(id(5)));
		// The size alone marks a weapon glyph here: two cells wide and two high.
		EXPECT_TRUE(glyph.WidthScale == 2.0f && glyph.HeightScale == 2.0f)
		    << name << " shows no weapon glyph of the HUD's glyph set";
		// emplace keeps an entry that is already there and returns it, so on a clash at->second
		// names the weapon that took the glyph first.
		const auto [at, added] = shown.emplace(id(5), name);
		EXPECT_TRUE(added) << name << " shows the glyph of " << at->second;
	}
	// Also guards the loop: if no file matched the pattern, every check inside it would be passed
	// over and the test would succeed for nothing.
	for (const char* expected : {"Axe", "Knife", "SpinDisc", "Boomerang"})
		EXPECT_EQ(weapons.count(expected), 1u) << expected << " is a secondary weapon of the shipped content";
}

// The titles of the game's string tables: the key itself, so a title shows as it was written.
class TitlesByKey : public FakeGameHost
{
public:
	NString ResolveLocSource(const char*, NHashedString, NHashedString key) override
	{
		return NString(key.getString());
	}
};

// Runs whole frames and builds the player's equipment and target up step by step, so each check
// differs from the one before in a single thing.
TEST_F(HUD, TheFrameShowsTheFirstSecondaryWeaponAndTheBarOfATitledTarget)
{
	TitlesByKey game;
	const std::string axe = Markup("axe");
	const std::string knife = Markup("knife");
	// Looks by place and not by text, so a wrong glyph at (160, 16) shows up as "other" and
	// nothing there as an empty string.
	const auto weapon = [&](const std::vector<Queued>& texts) -> std::string
	{
		for (const Queued& q : texts)
			if (q.X == 160.0f && q.Y == 16.0f)
				return q.Text == axe ? "axe" : q.Text == knife ? "knife" : "other";
		return "";
	};
	EXPECT_EQ(weapon(Frame()), "") << "no equipment component";
	EquipmentComponent* equipment = Player.AddComponent<EquipmentComponent>();
	EquipmentLocation& secondary = equipment->Locations[NHashedString("Secondary", false)];
	secondary.Capacity = 2;
	EXPECT_EQ(weapon(Frame()), "") << "an empty \"Secondary\" list";
	// "Knife" goes into "Primary" while "Secondary" is still empty, so a HUD that took the first
	// item of any location would fail here.
	equipment->Locations[NHashedString("Primary", false)].Items.push(NString("Knife"));
	EXPECT_EQ(weapon(Frame()), "") << "a primary weapon is not shown";
	secondary.Items.push(NString("Axe"));
	secondary.Items.push(NString("Knife"));
	EXPECT_EQ(weapon(Frame()), "axe") << "the first secondary item, its name in lower case";

	// The target: the bar's eight segments, its caps and the title, only for a target with both.
	const std::string bar8 = Markup("bar_8");
	const std::string bar0 = Markup("bar_0");
	// Writes the bar as one character for each segment, in queue order, with "?" for any piece but
	// a full or an empty one. The range of x leaves out the caps at 176 and 248; the title is
	// added only when it stands in its place.
	const auto bar = [&](const std::vector<Queued>& texts) -> std::string
	{
		std::string pieces;
		for (const Queued& q : texts)
			if (q.Y == 24.0f && q.X >= 184.0f && q.X < 248.0f)
				pieces += q.Text == bar8 ? "8" : q.Text == bar0 ? "0" : "?";
		const Queued* name = Find(texts, "Warden");
		if (name != nullptr && name->X == 184.0f && name->Y == 16.0f)
			pieces += " Warden";
		return pieces;
	};
	CombatComponent* combat = Player.GetComponent<CombatComponent>();
	EXPECT_EQ(bar(Frame()), "") << "no target";
	// Made with new so that it can be deleted in the middle of the test.
	NEntity* enemy = new NEntity(EEnforcement_None);
	NHealthComponent* health = enemy->AddComponent<NHealthComponent>();
	health->MaxHealth = 16.0f;
	health->Health = 8.0f;
	// The combat component is given a handle, not the pointer, so the target can go away while it
	// is still set.
	combat->SetTargetEnemy(enemy->GetHandle());
	EXPECT_EQ(bar(Frame()), "") << "a target without a title";
	TitleComponent* title = enemy->AddComponent<TitleComponent>();
	title->TitleKey = NHashedString("Warden", false);
	// Health 8 of 16 is 32 of the bar's 64 steps: four full segments, then four empty ones.
	EXPECT_EQ(bar(Frame()), "88880000 Warden") << "half its health";
	EXPECT_EQ(weapon(Frame()), "axe") << "the weapon beside the bar";
	health->Health = 0.0f;
	EXPECT_EQ(bar(Frame()), "") << "a target beaten and no longer hurt";
	// The target is not cleared first: the frame after this must find that the handle no longer
	// leads to an entity.
	delete enemy;
	EXPECT_EQ(bar(Frame()), "") << "a target that is gone";
	// The reverse of the untitled enemy above: a title but no health component, so there is no
	// share to show.
	NEntity shade{EEnforcement_None};
	shade.AddComponent<TitleComponent>()->TitleKey = NHashedString("Warden", false);
	combat->SetTargetEnemy(shade.GetHandle());
	EXPECT_EQ(bar(Frame()), "") << "a titled target without health";
	EXPECT_FALSE(Frame().empty()) << "the rest of the HUD still draws";
}

// Looks at what SetUp alone has left in the HUD; no frame is drawn here.
TEST_F(HUD, TheGlyphTextsAreResolvedOnceAndNothingIsSaved)
{
	EXPECT_EQ(std::string(Hud->GlyphTexts[HUDComponent::Text_HeartHalf].getString(),
	                      (size_t)Hud->GlyphTexts[HUDComponent::Text_HeartHalf].GetLength()),
	          Markup("heart_half"));
	// The bar's texts lie one after another from Text_Bar0, so adding 8 gives the full segment.
	// Comparing 13 bytes also holds the expected code to that length.
	EXPECT_EQ(std::string(Hud->GlyphTexts[HUDComponent::Text_Bar0 + 8].getString(), 13), Markup("bar_8"));
	EXPECT_EQ(std::string(Hud->GlyphTexts[HUDComponent::Text_BarRight].getString(), 13), Markup("bar_right"));
	EXPECT_EQ(Hud->GetSerialDataTag(), NHashedString("HUD"));
	// Both outputs start empty and must stay so: the HUD adds neither a child node nor a string.
	NDefFileNode block;
	NUtilVector<NString> strings;
	Hud->CollateSerialData(block, strings);
	EXPECT_EQ(block.Children.Count, 0u);
	EXPECT_EQ(strings.Count, 0u);
}
