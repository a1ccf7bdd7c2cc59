#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "ui/NGameMenu.h"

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

// The character choice of a new game. Least form so far: it keeps the list it is given; its pages
// and entries arrive with the selection menus.
class CharSelMenu : public NGameMenu
{
public:
	explicit CharSelMenu(const NUtilVector<CharacterInfo>& characters) : Characters(characters) {}
	~CharSelMenu() override = default;

	// Empties out, then appends one record per "Characters"/"Character" block of
	// "_Tuning_Characters.ndd" that has both "Name" and "Definition", in file order. A missing file or
	// block leaves out empty; nothing is reported here.
	static void EnumerateCharacters(NUtilVector<CharacterInfo>& out);

	NUtilVector<CharacterInfo> Characters;
};
