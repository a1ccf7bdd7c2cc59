#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

// The engine's action verbs: one map from the verb (any case) to its handler. The rows of verbs that
// drive a component are written beside that component and added by the row fillers, which the
// layer above installs before the first action. Every verb of the map counts as handled, whatever
// its handler found to act on. Main thread only.
class NDefaultActionCallbacks
{
public:
	// A verb's handler: tokens is the whole text, the verb at index 0. Acts or does nothing.
	using Handler = void (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// Adds rows to the map through AddRow; run by TryInitMap.
	using RowFiller = void (*)();

	// The action callback: true when the verb is a word of the map (its handler has run).
	static bool DefaultAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                          NHandle other);
	// Fills the map when it is empty: the verbs of this layer, then every row filler's.
	static void TryInitMap();
	// Adds a row; false, the map unchanged, when the word is there already.
	static bool AddRow(const char* word, Handler handler);

	// verb entity name value: the named value of the entity's data changed by value; nothing with
	// fewer than four tokens. The value is read before the entity is resolved.
	static void Act_Inc(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Dec(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Min(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Max(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Mul(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Div(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// Creates when absent, then sets.
	static void Act_CS(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// Creates and sets only when absent.
	static void Act_Init(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "clear" entity: every named value of the entity's data removed.
	static void Act_Clear(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "timer" entity start|restart|stop|reset|pause name.
	static void Act_Timer(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "run" entity function: the entity's script function, run with the entity as self and the
	// asking entity as other when the script is not self's own.
	static void Act_RunFunction(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// "checkach" [text]: the game's achievement check with the text, or the empty text.
	static void Act_CheckAchievements(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "unlockach" [name]: the game unlocks the named achievement, or the empty name.
	static void Act_UnlockAchievement(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	static NUtilMap<Handler, NHashedString> TagMap;
	static NUtilVector<RowFiller> RowFillers;
};
