#pragma once

#include "core/NColor.h"
#include "core/NString.h"
#include "core/NTickable.h"
#include "core/NUtilSet.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NDataComponent;
class NFont;
class NHealthComponent;

// The player's status bar in the 256 x 240 game screen, queued on the game's in-game font every
// rendered frame: hearts (two health points each, up to sixteen on two rows), shield icons after
// them, the coin, key, ammunition and bomb counters, the secondary weapon and the bar and name of the
// enemy being fought. Any reason in the suppression set hides it. Nothing of it is saved.
class HUDComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(HUDComponent, NSerialComponent)

public:
	// The resolved image markup of the glyphs drawn every frame, in GlyphTexts.
	enum EGlyphText
	{
		Text_HeartFull,
		Text_HeartHalf,
		Text_HeartEmpty,
		Text_ShieldFull,
		Text_ShieldHalf,
		// "bar_0" to "bar_8".
		Text_Bar0,
		Text_BarLeft = Text_Bar0 + 9,
		Text_BarRight,
		Text_Count
	};

	static const NColor8 HUD_COLOR_GLYPH;
	static const NColor8 HUD_COLOR_NORMAL;
	static const NColor8 HUD_COLOR_FULL;
	static const NColor8 HUD_COLOR_EMPTY;

	// The reasons the game hides the HUD for: a staging card showing, a script ("sethudvis"), the
	// three-slot screen's character change.
	static const char* const StagingSuppression;
	static const char* const ActionSuppression;
	static const char* const ThreeSlotView;

	explicit HUDComponent(EEnforcement);
	~HUDComponent() override = default;

	// The block has no keys of its own: prepares the glyph texts.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "HUD".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	void Tick_CalcUpdate(float, unsigned char) override {}
	// On the rendered-frame tick (mask bit 4) with no suppression reason: queues the owner's status
	// on the in-game font; nothing without the font, the owner's health or its combat component.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	void AddSuppression(NHashedString reason) { Suppression.insert(reason); }
	void RemoveSuppression(NHashedString reason) { Suppression.remove(reason); }
	bool IsSuppressed() const { return Suppression.Count > 0; }

	// The parts of the bar, each queued on font at its fixed place moved by offset (the three-slot
	// screen's preview draws them away from the top-left corner).
	// Hearts for MaxHealth (at most 32 points) and Health, then the shield icons in the slots after
	// them, up to the end of the second row.
	void DrawHealth(NFont& font, const NHealthComponent& health, const NVec2& offset = NVec2()) const;
	// The four counters from the data component's "CoinsCap" ... "Ammo" keys; without a data
	// component (or without a key) the caps 9999 for coins and 99 for the others, and 0.
	static void DrawCounters(NFont& font, NDataComponent* data, const NVec2& offset = NVec2());
	// The glyph "hud:<name in lower case>" at (160, 16), or for a weapon that no glyph is named after the
	// weapon glyph it shows in its place (the boomerang "radial"); nothing when the text would not fit
	// its buffer.
	static void DrawSecondaryWeapon(NFont& font, const char* name, const NVec2& offset = NVec2());
	// The target's health bar between its caps at y 24 and its title above it, while its Health is
	// above 0 or it is still hurt.
	void DrawTargetBar(NFont& font, const NHealthComponent& target, const NString& title) const;

	NUtilSet<NHashedString> Suppression;
	NString GlyphTexts[Text_Count];

	// The definition tag "HUD".
	static const NComponentTableRow CreationRow;
};
