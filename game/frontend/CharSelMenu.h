#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "frontend/PagedListMenu.h"

// One playable character of "_Tuning_Characters.ndd".
struct CharacterInfo
{
	// A localization address (file.section.key) of the character's shown name.
	NString Name;
	// The player's definition file on side-view maps.
	NString Definition;
	// The player's definition file on overworld maps; empty when the file names none.
	NString MapDef;
};

// The character choice of a new game: four characters a page, each by the localized text of its
// name. Choosing one closes every menu and starts the run: a reset new game with the character as the
// player, the selected campaign committed and the player placed at the start room's start point.
class CharSelMenu : public PagedListMenu
{
public:
	explicit CharSelMenu(const NUtilVector<CharacterInfo>& characters);
	~CharSelMenu() override = default;

	// Empties out, then appends one record per "Characters"/"Character" block of
	// "_Tuning_Characters.ndd" that has both "Name" and "Definition", in file order. A missing file or
	// block leaves out empty; nothing is reported here.
	static void EnumerateCharacters(NUtilVector<CharacterInfo>& out);

	NUtilVector<CharacterInfo> Characters;

protected:
	int Count() const override { return static_cast<int>(Characters.Count); }
	NString EntryText(int index) override;
	void Choose(int index) override;
};
