#include "crt/HUDComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "combat/CombatComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/TitleComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "render/NFont.h"

const NComponentTableRow HUDComponent::CreationRow{&NComponentTableRow::Handle<HUDComponent>, {"HUD"}};

const NColor8 HUDComponent::HUD_COLOR_GLYPH(255, 255, 255, 255);
const NColor8 HUDComponent::HUD_COLOR_NORMAL(248, 248, 248, 255);
const NColor8 HUDComponent::HUD_COLOR_FULL(184, 248, 184, 255);
const NColor8 HUDComponent::HUD_COLOR_EMPTY(124, 124, 124, 255);

const char* const HUDComponent::StagingSuppression = "StagingSuppression";
const char* const HUDComponent::ActionSuppression = "ActionSuppression";
const char* const HUDComponent::ThreeSlotView = "ThreeSlotView";

namespace
{

// The text buffers of one frame's drawing.
char CounterIconText[32];
char CounterNumberText[32];
char WeaponText[256];

// The HUD's glyph set holds eight weapon glyphs, each named after the weapon that shows it. A weapon of
// the game whose name is none of them shows, in its place, one of the eight that no weapon of the game
// is named after, drawn for it on the HUD's atlas: the boomerang shows "radial".
struct WeaponGlyph
{
	const char* Weapon; // the item's name, without regard to case
	const char* Glyph;
};
constexpr WeaponGlyph WeaponGlyphs[] = {{"boomerang", "radial"}};

// The float cut to an int: NaN is 0, values beyond the int range stop at its ends.
int TruncatedInt(float value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483520.0f)
		return 2147483647;
	if (value <= -2147483648.0f)
		return -2147483647 - 1;
	return (int)value;
}

void Queue(NFont& font, const char* text, float x, float y, NColor8 colour)
{
	font.DrawText_Legacy(text, (int)std::strlen(text), x, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f,
	                     false);
}

void Queue(NFont& font, const NString& text, float x, float y, NColor8 colour)
{
	font.DrawText_Legacy(text.getString(), text.GetLength(), x, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f,
	                     false);
}

// Heart slot s (0 to 15): eight to a row, the first row at y 24, the second above it; moved by offset.
void QueueSlot(NFont& font, const NString& text, int slot, const NVec2& offset)
{
	Queue(font, text, offset.x + 8.0f + 8.0f * (float)(slot % 8), offset.y + 24.0f - 8.0f * (float)(slot / 8),
	      HUDComponent::HUD_COLOR_NORMAL);
}

// The icon's markup resolved into the icon buffer (an image code holds zero bytes: its length counts).
int ResolvedIcon(const char* markup)
{
	const NString resolved = NString::ResolveMarkup(NString(markup));
	int length = resolved.GetLength();
	if (length > (int)sizeof(CounterIconText))
		length = 0;
	if (length > 0)
		std::memcpy(CounterIconText, resolved.getString(), (size_t)length);
	return length;
}

} // namespace

HUDComponent::HUDComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void HUDComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	const char* const fixed[] = {"<img>hud:heart_full<img>", "<img>hud:heart_half<img>", "<img>hud:heart_empty<img>",
	                             "<img>hud:shield_full<img>", "<img>hud:shield_half<img>"};
	for (int i = 0; i < Text_Bar0; ++i)
		GlyphTexts[i] = NString::ResolveMarkup(NString(fixed[i]));
	for (int n = 0; n <= 8; ++n)
		GlyphTexts[Text_Bar0 + n] = NString::ResolveMarkup(NString(Text("<img>hud:bar_%d<img>", n)));
	GlyphTexts[Text_BarLeft] = NString::ResolveMarkup(NString("<img>hud:bar_left<img>"));
	GlyphTexts[Text_BarRight] = NString::ResolveMarkup(NString("<img>hud:bar_right<img>"));
}

NHashedString HUDComponent::GetSerialDataTag()
{
	static const NHashedString tag("HUD", false);
	return tag;
}

void HUDComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void HUDComponent::Tick_CommitUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_Render) == 0 || IsSuppressed() || Owner == nullptr)
		return;
	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	NHealthComponent* health = Owner->GetComponent<NHealthComponent>();
	if (health != nullptr)
		health = health->ResolveHealth(nullptr);
	CombatComponent* combat = Owner->GetComponent<CombatComponent>();
	if (font == nullptr || health == nullptr || combat == nullptr)
		return;
	DrawHealth(*font, *health);
	DrawCounters(*font, Owner->GetComponent<NDataComponent>());
	if (EquipmentComponent* equipment = Owner->GetComponent<EquipmentComponent>())
	{
		const EquipmentLocation& secondary = equipment->GetEquipmentList(NHashedString("Secondary", false));
		if (secondary.Items.Count > 0)
			DrawSecondaryWeapon(*font, secondary.Items.Data[0].getString());
	}
	// The enemy being fought: a target without health or a title shows no bar.
	NEntity* enemy = Resolve<NEntity>(combat->GetTargetEnemy().Get());
	if (enemy == nullptr)
		return;
	NHealthComponent* target = enemy->GetComponent<NHealthComponent>();
	if (target != nullptr)
		target = target->ResolveHealth(nullptr);
	const TitleComponent* title = enemy->GetComponent<TitleComponent>();
	if (target != nullptr && title != nullptr)
		DrawTargetBar(*font, *target, title->GetTitle());
}

void HUDComponent::DrawHealth(NFont& font, const NHealthComponent& health, const NVec2& offset) const
{
	float m = health.MaxHealth;
	if (std::isnan(m))
		m = 0.0f;
	if (m > 32.0f)
		m = 32.0f;
	// A negative maximum shows no hearts and starts the shields in the first slot.
	const int j = m > 0.0f ? (int)m : 0;
	// Health that is no number shows the hearts empty.
	const float h = std::isnan(health.Health) ? 0.0f : health.Health < m ? health.Health : m;
	for (int k = 0; k < j; k += 2)
	{
		const EGlyphText glyph = h > (float)(k + 1) ? Text_HeartFull : h > (float)k ? Text_HeartHalf : Text_HeartEmpty;
		QueueSlot(font, GlyphTexts[glyph], k / 2, offset);
	}

	const float shield = health.Shield;
	const int n = TruncatedInt(shield);
	// The slots end with the second row: a huge shield stops there, not after n / 2 turns.
	for (int l = 0; l < n; l += 2)
	{
		const int c = j + l;
		if (c > 31)
			break;
		if (shield > (float)(l + 1))
			QueueSlot(font, GlyphTexts[Text_ShieldFull], c / 2, offset);
		else if (shield > (float)l)
			QueueSlot(font, GlyphTexts[Text_ShieldHalf], c / 2, offset);
	}
}

void HUDComponent::DrawCounters(NFont& font, NDataComponent* data, const NVec2& offset)
{
	struct Counter
	{
		const char* CapKey;
		const char* ValueKey;
		int DefaultCap;
		const char* Icon;
		float IconX, IconY, NumberX, NumberY;
	};
	// Coins first: their digits decide where the coin icon and number start.
	Counter counters[4] = {
	    {"CoinsCap", "Coins", 9999, "<img>hud:coin<img>", 0.0f, 16.0f, 0.0f, 16.0f},
	    {"KeysCap", "Keys", 99, "<img>hud:key<img>", 128.0f, 16.0f, 136.0f, 16.0f},
	    {"AmmoCap", "Ammo", 99, "<img>hud:ammo<img>", 96.0f, 24.0f, 104.0f, 24.0f},
	    {"BombsCap", "Bombs", 99, "<img>hud:bomb<img>", 128.0f, 24.0f, 136.0f, 24.0f},
	};
	for (Counter& counter : counters)
	{
		int cap = counter.DefaultCap;
		int value = 0;
		GenericData read;
		if (data != nullptr && data->GetValue(NHashedString(counter.CapKey), read))
			cap = read.GetInt();
		if (data != nullptr && data->GetValue(NHashedString(counter.ValueKey), read))
			value = read.GetInt();
		if (value < 0)
			value = 0;
		if (value > cap)
			value = cap;
		const NColor8 colour = value >= cap ? HUD_COLOR_FULL : value < 1 ? HUD_COLOR_EMPTY : HUD_COLOR_NORMAL;

		const char* format = "%02d";
		if (counter.IconX == 0.0f)
		{
			// The coin number always ends at x 120: two, three or four digits by the cap.
			const int d = cap <= 99 ? 2 : cap <= 999 ? 1 : 0;
			format = d == 2 ? "%02d" : d == 1 ? "%03d" : "%04d";
			counter.IconX = 80.0f + 8.0f * (float)d;
			counter.NumberX = 88.0f + 8.0f * (float)d;
		}
		const int iconLength = ResolvedIcon(counter.Icon);
		font.DrawText_Legacy(CounterIconText, iconLength, offset.x + counter.IconX, offset.y + counter.IconY, 1.0f,
		                     1.0f, HUD_COLOR_GLYPH, HUD_COLOR_GLYPH, false, 0.0f, 0.0f, 1.0f, false);
		std::snprintf(CounterNumberText, sizeof(CounterNumberText), format, value);
		Queue(font, CounterNumberText, offset.x + counter.NumberX, offset.y + counter.NumberY, colour);
	}
}

void HUDComponent::DrawSecondaryWeapon(NFont& font, const char* name, const NVec2& offset)
{
	if (name == nullptr || name[0] == 0)
		return;
	for (const WeaponGlyph& weapon : WeaponGlyphs)
		if (NHashedString(name) == NHashedString(weapon.Weapon))
			name = weapon.Glyph;
	const int written = std::snprintf(WeaponText, sizeof(WeaponText), "<img>hud:%s<img>", name);
	if (written < 0 || written >= (int)sizeof(WeaponText))
		return;
	// The glyph's name is the item's name in lower case (the markup around it is already).
	for (char* p = WeaponText; *p != 0; ++p)
		if (*p >= 'A' && *p <= 'Z')
			*p = (char)(*p - 'A' + 'a');
	const NString resolved = NString::ResolveMarkup(NString(WeaponText));
	if (resolved.IsEmpty())
		return;
	Queue(font, resolved, offset.x + 160.0f, offset.y + 16.0f, HUD_COLOR_NORMAL);
}

void HUDComponent::DrawTargetBar(NFont& font, const NHealthComponent& target, const NString& title) const
{
	if (!(target.Health > 0.0f) && target.MyHurtState == NHealthComponent::HURT_NONE)
		return;
	// A target without a maximum shows an empty bar; values beyond an int are cut first.
	float ratio = 0.0f;
	if (target.MaxHealth != 0.0f)
		ratio = 64.0f * target.Health / target.MaxHealth;
	int f = TruncatedInt(ratio);
	f = f < 0 ? 0 : f > 64 ? 64 : f;
	for (int i = 0; i < 8; ++i)
	{
		int piece = f - 8 * i;
		piece = piece < 0 ? 0 : piece > 8 ? 8 : piece;
		Queue(font, GlyphTexts[Text_Bar0 + piece], 184.0f + 8.0f * (float)i, 24.0f, HUD_COLOR_NORMAL);
	}
	Queue(font, GlyphTexts[Text_BarLeft], 176.0f, 24.0f, HUD_COLOR_NORMAL);
	Queue(font, GlyphTexts[Text_BarRight], 248.0f, 24.0f, HUD_COLOR_NORMAL);
	Queue(font, title, 184.0f, 16.0f, HUD_COLOR_NORMAL);
}
