#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NVector.h"
#include "input/NCachedControlString.h"
#include "objects/SaveResolution.h"
#include "ui/NTimedSubroutine.h"

class NEntity;
class NFont;

// The save screen every run starts from: the three save slots ("slot1" to "slot3") with a summary panel
// each, and a live preview of the playable character in front of the selected slot. Up and down move
// between slots, left and right change the character, "Bomb" toggles a used slot's legacy-off play,
// "AltWeapon" deletes a used slot after a confirmation, accept starts the run in the slot after a
// 1.45 s wind-up. A timed subroutine updated on the rendered frame (mask 4), run by the title screen as
// "Three Slot"; it draws in the 256 x 240 game screen on the in-game font.
class ThreeSlot : public NTimedSubroutine
{
public:
	// The subroutine name the title runs it under.
	static constexpr const char* Name = "Three Slot";
	static constexpr int SlotCount = 3;
	static constexpr int CharacterCount = 4;
	// The slots' profile names, in slot order.
	static const char* const SlotProfiles[SlotCount];

	// The prompts, in the order of PromptKeys.
	enum EPrompt
	{
		Prompt_Select,
		Prompt_Delete,
		Prompt_Accept,
		Prompt_Cancel,
		Prompt_LegacyOff,
		Prompt_LegacyOn,
		Prompt_Count
	};
	// The five glyph texts of the panels and the preview.
	enum EGlyph
	{
		Glyph_HeartFull,
		Glyph_HeartHalf,
		Glyph_HeartEmpty,
		Glyph_ShieldFull,
		Glyph_ShieldHalf,
		Glyph_Count
	};

	// Update mask 4; no time limit; nothing built yet.
	ThreeSlot();
	// Releases the members only: the entities go in Deinit.
	~ThreeSlot() override = default;

	// Builds the slot frames and the first preview, reads the three summaries once and starts black.
	void Init() override;
	// Destroys the entities; an accepted slot (not forced) starts its run, anything else leaves the
	// profile "etc" current and the picture clear, and after a cancel (not forced) opens the title.
	void Deinit(bool forced) override;
	// The base's clock, then panels, preview HUD, prompts, the fades and (after 0.75 s, before an
	// accept, unpaused) input; the pause menu is held closed for the next frame, the wind-up included.
	// Answers the base's result.
	bool Update(float time, float dt) override;

	// Makes the selected slot's profile current, loads its save into memory (or clears memory), then
	// rebuilds the preview.
	void ChangeProfile();
	// Rebuilds the preview from the selected character where the old one stood (or before the slot),
	// with the session events of the save in memory applied; reads the legacy-off flag.
	void ChangeCharacter();
	// Inverts the legacy-off flag of the session in memory, writes the persistent save, rebuilds the
	// preview.
	void ToggleVanilla();
	// The confirmed deletion: the selected slot's summary emptied, its profile's saves deleted, the
	// save store's memory cleared and the preview rebuilt from it.
	void DeleteSelectedSlot();
	// One slot's summary panel with its name at origin (game-screen pixels).
	void DrawHUDAt(int slot, const NVec2& origin);

	// The profile name of slot (0 to 2).
	static NHashedString SlotProfile(int slot);
	// The play time as "H" "M" "S" joined with the "General"/"DialogHints" formats; non-finite and
	// negative times show 0, huge ones stop at the largest whole second a float holds below 2^31.
	static NString FormatPlayTime(float seconds);
	// "+N" for N above 0 that fits in eight bytes; empty otherwise.
	static NString FormatNewGamePlus(int level);
	// value cut to an int: NaN is 0, values beyond the int range stop at its ends.
	static int ClampedInt(float value);

	NEntity* SlotEntities[SlotCount] = {};
	NEntity* PreviewEntity = nullptr;
	NHashedString CharacterDefs[CharacterCount];
	SnoopedData Summaries[SlotCount];
	int SelectedSlot = 0;
	int CharacterIndex = 0;
	bool bChosen = false;
	bool bConfirmDelete = false;
	bool bVanilla = false;
	float FadeInStart = 0.1f;
	float FadeInEnd = 0.75f;
	float FadeOutStart = -1.0f;
	float FadeOutEnd = -1.0f;
	NString GlyphTexts[Glyph_Count];
	NCachedControlString PromptControls[Prompt_Count];
	NString PromptTexts[Prompt_Count];
	// Whether "Three slot takes input" was logged.
	bool bLoggedReady = false;
	// Set by cancel while browsing: the screen ends without a run and the title opens again.
	bool bLeaving = false;

private:
	void DrawPreviewHUD(NFont& font);
	void DrawPrompts(NFont& font);
	void ApplyFade();
	void HandleBrowsingInput();
	void HandleConfirmingInput();
	void Accept();
	void MoveSlot(int step);
	void PlacePreviewBeforeSlot();
	// Cancel while browsing: asks the subroutine manager to end the screen, which then opens the title.
	void LeaveToTitle();
	// The game reset and the title screen opened on its buttons, as the pause menu's way back does.
	void OpenTitle();
	// The persistent save of the current profile: only the session's package kept, copied to the
	// persistent set and written as "defaultsave".
	void WritePersistentSave();
	// Starts the run of the accepted slot.
	void StartRun();
};
