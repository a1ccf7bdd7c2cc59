// The three-slot screen's drawing: the slots' summary panels, the preview's HUD and the prompts.
#include "frontend/ThreeSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/NBaseGame.h"
#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/TitleComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "crt/HUDComponent.h"
#include "data/NLocMgr.h"
#include "entity/NDataComponent.h"
#include "render/NFont.h"

namespace
{

const NColor8 White(248, 248, 248, 255);
// Phase(4) steps through these at eight steps a second, so one round takes half a second. The
// second and fourth entries are equal, which makes the colour go light, middle, dark and back
// instead of jumping from dark to light.
const NColor8 Flash[4] = {NColor8(252, 224, 168, 255), NColor8(252, 160, 68, 255), NColor8(228, 92, 16, 255),
                          NColor8(252, 160, 68, 255)};
// Right-aligned texts end here.
constexpr float RightEdge = 232.0f;
// The largest float below 2^31: a play time beyond it shows this many seconds.
constexpr float LargestSeconds = 2147483520.0f;

NString SlotString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinGame"), NHashedString("ThreeSlot"),
	                                         NHashedString(key));
}

NString HintString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("General"), NHashedString("DialogHints"),
	                                         NHashedString(key));
}

void Queue(NFont& font, const NString& text, float x, float y, NColor8 colour)
{
	font.DrawText_Legacy(text.getString(), text.GetLength(), x, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f,
	                     false);
}

void QueueRight(NFont& font, const NString& text, float y, NColor8 colour)
{
	float width = 0.0f, height = 0.0f;
	font.MeasureText_Legacy(text.getString(), text.GetLength(), width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	Queue(font, text, RightEdge - width, y, colour);
}

// The running time of the framework in seconds (its clock's sum of frame deltas).
float RunningTime()
{
	NBaseGame* base = NBaseGame::GetInstance();
	return base != nullptr ? base->EngineTime : 0.0f;
}

// floor(8 tau) mod n, 0 for a clock that is no number.
int Phase(int n)
{
	// Eight steps a second, held in a double so that the remainder is taken before the cast and a
	// long running time cannot overflow the int. At 1.3 s, 10.4 floors to 10 and Phase(4) gives 2.
	const double steps = std::floor(8.0 * static_cast<double>(RunningTime()));
	if (!std::isfinite(steps) || steps < 0.0)
		return 0;
	return static_cast<int>(std::fmod(steps, static_cast<double>(n)));
}

} // namespace

// Casting a NaN or an out-of-range float to int is undefined in C++, so those values are answered
// before the cast. What remains is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
int ThreeSlot::ClampedInt(float value)
{
	if (std::isnan(value))
		return 0;
	if (value >= LargestSeconds)
		return 2147483647;
	if (value <= -2147483648.0f)
		return -2147483647 - 1;
	return static_cast<int>(value);
}

NString ThreeSlot::FormatPlayTime(float seconds)
{
	// A damaged save's time (negative, NaN, infinite) shows 0; a huge one stops at the int range.
	const float t = std::isnan(seconds) || seconds < 0.0f ? 0.0f : std::fmin(seconds, LargestSeconds);
	const int total = ClampedInt(t);
	// Hours are the whole quotient and do not wrap into days; minutes and seconds are remainders.
	// 3725 s gives 1, 62 % 60 = 2 and 5.
	const int hours = total / 3600;
	const int minutes = total / 60 % 60;
	const int secs = total % 60;
	const NString h = HintString("Hours");
	const NString m = HintString("Minutes");
	const NString s = HintString("Seconds");
	NString text(Text(h.getString(), hours));
	text += Text(m.getString(), minutes);
	text += Text(s.getString(), secs);
	return text;
}

NString ThreeSlot::FormatNewGamePlus(int level)
{
	char buffer[8];
	if (level <= 0)
		return NString();
	// snprintf answers the length the full text needs without its terminator, so 8 or more means
	// the text was cut. 999999 makes seven characters and fits; 1000000 makes eight and yields the
	// empty string.
	const int written = std::snprintf(buffer, sizeof buffer, "+%d", level);
	if (written < 0 || written >= static_cast<int>(sizeof buffer))
		return NString();
	return NString(buffer);
}

void ThreeSlot::DrawHUDAt(int slot, const NVec2& origin)
{
	NBaseGame* base = NBaseGame::GetInstance();
	NFont* font = base != nullptr ? base->GetDefaultInGameFont() : nullptr;
	if (font == nullptr || slot < 0 || slot >= SlotCount)
		return;
	if (slot == SelectedSlot && !bChosen)
	{
		// The arrows swing apart by 0, 1 and 2 pixels in turn: the left one stands at x = 4, 3, 2,
		// the right one at 36, 37, 38. Only their y follows origin.
		const float r = static_cast<float>(Phase(3));
		Queue(*font, NString("<"), 4.0f - r, origin.y + 4.0f, White);
		Queue(*font, NString(">"), 36.0f + r, origin.y + 4.0f, White);
	}
	const SnoopedData& summary = Summaries[slot];
	const NString name = SlotString(Text("Slot%d", slot + 1));
	// The summary's other fields are read only past this point, so an empty slot shows just its
	// name and the no-data text and does not flash.
	if (!summary.bValid)
	{
		Queue(*font, name, origin.x + 8.0f, origin.y, White);
		QueueRight(*font, SlotString("NoData"), origin.y, White);
		return;
	}
	const NColor8 colour = bConfirmDelete && slot == SelectedSlot ? Flash[Phase(4)] : White;

	// Hearts, two health points each, eight to a row going up; a row above the screen ends them (a
	// damaged maximum would otherwise queue hearts for every frame's whole budget).
	const int j = std::max(ClampedInt(summary.maxHealth), 0);
	const float h = summary.health;
	// k counts the health points below this heart. With health 5 and maximum 8, k = 0 and 2 give
	// full hearts (5 > 1, 5 > 3), k = 4 a half one (5 > 4 but not 5 > 5) and k = 6 an empty one.
	for (int k = 0; k < j; k += 2)
	{
		const int s = k / 2;
		const float y = origin.y + 24.0f - 8.0f * static_cast<float>(s / 8);
		if (y <= -8.0f)
			break;
		const EGlyph glyph = h > static_cast<float>(k + 1) ? Glyph_HeartFull
		                     : h > static_cast<float>(k)   ? Glyph_HeartHalf
		                                                   : Glyph_HeartEmpty;
		Queue(*font, GlyphTexts[glyph], origin.x + 8.0f + 8.0f * static_cast<float>(s % 8), y, colour);
	}
	// Shields go on in the same grid of cells after the maximum health: with j = 6 the first has c
	// = 6 and takes the fourth cell. The limit of 31 ends them with the second row. A shield of 3
	// draws one full and one half glyph.
	const int n = ClampedInt(summary.shield);
	for (int l = 0; l < n; l += 2)
	{
		const int c = j + l;
		if (c > 31)
			break;
		const int s = c / 2;
		const float x = origin.x + 8.0f + 8.0f * static_cast<float>(s % 8);
		const float y = origin.y + 24.0f - 8.0f * static_cast<float>(s / 8);
		if (summary.shield > static_cast<float>(l + 1))
			Queue(*font, GlyphTexts[Glyph_ShieldFull], x, y, colour);
		else if (summary.shield > static_cast<float>(l))
			Queue(*font, GlyphTexts[Glyph_ShieldHalf], x, y, colour);
	}

	// The weapon's glyph stays white while the panel flashes; a name too long for the buffer draws nothing.
	char weapon[256];
	// The length is tested below because a cut text would lose its closing tag and leave the
	// markup unfinished.
	const int written =
	    std::snprintf(weapon, sizeof weapon, "<img>hud:%s<img>", summary.secondary.GetLower().getString());
	if (written > 0 && written < static_cast<int>(sizeof weapon))
		Queue(*font, NString::ResolveMarkup(NString(weapon)), origin.x + 160.0f, origin.y + 16.0f, White);

	Queue(*font, name, origin.x + 8.0f, origin.y, colour);

	const NString plus = FormatNewGamePlus(summary.actualLevel);
	if (!plus.IsEmpty())
	{
		const NString shortName =
		    NLocMgr::GetInstance()->GetString(summary.stringsTable, summary.mapName, NHashedString("ShortName"));
		const float length = static_cast<float>(shortName.GetPercLength());
		Queue(*font, plus, origin.x + 16.0f + 8.0f * length, origin.y + 8.0f, colour);
	}

	QueueRight(*font, FormatPlayTime(summary.playTime), origin.y, colour);
	NString streak = SlotString("Streak");
	streak += " ";
	streak += Text("%d", summary.streak);
	QueueRight(*font, streak, origin.y + 8.0f, colour);
}

// Needs a PreviewEntity, which is used without a test. The title is drawn on its own; everything
// after it requires the health, combat and HUD components together.
void ThreeSlot::DrawPreviewHUD(NFont& font)
{
	if (const TitleComponent* title = PreviewEntity->GetComponent<TitleComponent>())
		Queue(font, title->GetTitleInSource(NHashedString("XK_Strings")), 64.0f, 24.0f, White);
	NHealthComponent* health = PreviewEntity->GetComponent<NHealthComponent>();
	if (health != nullptr)
		health = health->ResolveHealth(nullptr);
	const HUDComponent* hud = PreviewEntity->GetComponent<HUDComponent>();
	if (health == nullptr || PreviewEntity->GetComponent<CombatComponent>() == nullptr || hud == nullptr)
		return;
	// The character's own HUD, moved from the screen's corner to beside the preview.
	const NVec2 offset(56.0f, 24.0f);
	hud->DrawHealth(font, *health, offset);
	HUDComponent::DrawCounters(font, PreviewEntity->GetComponent<NDataComponent>(), offset);
	const EquipmentComponent* equipment = PreviewEntity->GetComponent<EquipmentComponent>();
	const EquipmentLocation* secondary =
	    equipment != nullptr ? equipment->Locations(NHashedString("Secondary", false)) : nullptr;
	if (secondary != nullptr && secondary->Items.Count != 0)
		HUDComponent::DrawSecondaryWeapon(font, secondary->Items.Data[0].getString(), offset);
}

void ThreeSlot::DrawPrompts(NFont& font)
{
	struct Prompt
	{
		const char* Group;
		const char* Control;
		const char* Key;
	};
	// Indexed by EPrompt, so the rows must keep the enum's order. The six prompts use four
	// controls: Select and Accept share one, and so do the two legacy texts.
	static const Prompt prompts[Prompt_Count] = {
	    {"Menus", "Accept", "Select"}, {"Gameplay", "AltWeapon", "Delete"}, {"Menus", "Accept", "Accept"},
	    {"Menus", "Cancel", "Cancel"}, {"Gameplay", "Bomb", "LegacyOff"},   {"Gameplay", "Bomb", "LegacyOn"},
	};
	for (int i = 0; i < Prompt_Count; ++i)
	{
		// All prompts are refreshed on each call, shown or not. A text is built again only when
		// its control string reports a rebuild or while it is still empty, as on the first call.
		NCachedControlString& control = PromptControls[i];
		control.group = NHashedString(prompts[i].Group);
		control.control = NHashedString(prompts[i].Control);
		control.brackets = true;
		bool rebuilt = false;
		const NString* input = control.GetString(&rebuilt);
		if (rebuilt || PromptTexts[i].IsEmpty())
			PromptTexts[i] = SlotString(prompts[i].Key).Replace(NString("%s"), input != nullptr ? *input : NString());
	}
	if (bConfirmDelete)
	{
		Queue(font, SlotString("Confirm"), 64.0f, 200.0f, White);
		Queue(font, PromptTexts[Prompt_Accept], 80.0f, 208.0f, White);
		Queue(font, PromptTexts[Prompt_Cancel], 80.0f, 216.0f, White);
		return;
	}
	Queue(font, PromptTexts[Prompt_Select], 64.0f, 200.0f, White);
	// An empty slot has nothing to delete or switch, so it gets the select prompt alone.
	if (!Summaries[SelectedSlot].bValid)
		return;
	Queue(font, PromptTexts[bVanilla ? Prompt_LegacyOn : Prompt_LegacyOff], 64.0f, 208.0f, White);
	Queue(font, PromptTexts[Prompt_Delete], 64.0f, 216.0f, White);
}
