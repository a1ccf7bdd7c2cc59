#pragma once

#include <cstdint>

#include "core/NEntity.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/GenericData.h"

// The game's script actions, asked after the engine's table. Every action gets the line's tokens
// (token 0 the keyword, argument n token n, the count including the keyword), the self handle (the
// entity or component the line runs for) and the other party of the event; either handle may be
// empty. An action whose arguments are missing, whose token names nothing or whose entity lacks the
// component it drives does nothing and writes nothing; the table still answers true for it. Static
// members only; main thread only.
class TavrinActionCallbacks
{
public:
	using ActionFunction = void (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// True when verb is one of the game's keywords (its function has run), false otherwise.
	static bool ExtendedAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                           NHandle other);
	// Fills TagMap with the game's 44 keywords when it is empty; a keyword already taken is refused
	// with a "Dev Error: " line and the first row keeps it.
	static void TryInitMap();
	static NUtilMap<ActionFunction, NHashedString> TagMap;

	// ---- The argument rules every action shares ----

	// Whether the line has argument n.
	static bool HasArg(const NUtilVector<NString>& tokens, uint32_t n) { return tokens.Count > n; }
	// The entity that argument n names as an entity token ("Self", "Other", "Player", "World", a
	// named handle value or a tag); null when the argument is missing or names nothing.
	static NEntity* ResolveEntityArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// The component of class T that belongs with the object the handle names (the object itself, its
	// entity's, or the one of its owner); null when none.
	template <class T> static T* ResolveHandle(NHandle handle) { return Resolve<T>(handle.Get()); }
	// Argument n hashed (without regard to case); the null name when it is missing.
	static NHashedString HashedArg(const NUtilVector<NString>& tokens, uint32_t n);
	// Argument n in the value form (a literal or a named value of the self, the other or the player);
	// a value of type None when the argument is missing.
	static GenericData ValueArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// The text of argument n's value: the text of a text value, else (a number, a boolean, a handle)
	// the empty text; empty when the argument is missing.
	static NString ValueTextArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other);
	// Whether argument n is the word, compared without regard to case; false when it is missing.
	static bool ArgIs(const NUtilVector<NString>& tokens, uint32_t n, const char* word)
	{
		return HasArg(tokens, n) && (tokens.Data[n] ^ word);
	}
	// The current player entity (null: none).
	static NEntity* GetPlayer();

	// ---- World and progression ----
	static void Act_Teleport(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_BossIntro(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_GroupSet(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_GroupGet(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_FakeDelete(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_DropLoot(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_EventLock(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_HackRepropForPowerup(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_OneUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_CycleSuccession(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// ---- Combat, presentation and motion modes ----
	static void Act_SetAttackRate(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Crawl(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_InitFlying(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetNextAttachment(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetDefTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetBGMusicOverride(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetHUDVis(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_DmgMod(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// ---- Movement ----
	static void Act_SetGrav(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_KillVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetAcc(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_BlowUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Zip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Fly(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Brake(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// ---- Equipment and trade ----
	static void Act_Equip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Unequip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Buy(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Sell(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_AddToInv(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_RemFromInv(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_TrySecWeapSwap(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// ---- Effects and events ----
	static void Act_PlaySound(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_PlayFX(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Shake(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_OrbisHack(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Contact(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_IncNGP(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_RecordEvent(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};
