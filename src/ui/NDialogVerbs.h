#pragma once

#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

// The dialog's script words: "initdialog" [entity] opens self's provider in other's dialog box (or in
// the box of the entity token 1 names). The application installs them with its vocabulary.
class NDialogVerbs
{
public:
	// Adds the row filler to the action table's (once) and empties the table so that it fills again.
	static void Install();
	// The row filler: "initdialog".
	static void AddActionRows();
	static void Act_InitDialog(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};
