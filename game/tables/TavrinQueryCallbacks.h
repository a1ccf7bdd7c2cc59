#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

// The game's script queries, asked after the engine's table. Every question gets the line's tokens
// (token 0 the keyword, argument n token n, the count including the keyword) and the self and other
// handles. A question whose argument, entity or component is missing answers false ("offscreen":
// true) and writes nothing. Static members only; main thread only.
class TavrinQueryCallbacks
{
public:
	using QueryFunction = bool (*)(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// True, with the answer in result, when verb is one of the game's keywords; false otherwise, result
	// untouched (the engine then reads the line as a comparison).
	static bool ExtendedQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                          NHandle other);
	// Fills TagMap with the game's 15 keywords when it is empty.
	static void TryInitMap();
	static NUtilMap<QueryFunction, NHashedString> TagMap;

	// The view "onscreen" tests against: one room (256 x 208 units) centred on the default camera of
	// the components, widened by margin on each side.
	static constexpr float ViewHalfWidth = 128.0f;
	static constexpr float ViewHalfHeight = 104.0f;

	static bool Que_Whatever(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The self's secret area is still hidden.
	static bool Que_Secret(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The entity of argument 1 is in the view widened by argument 2 (default 0): off only when it has
	// both a sprite and a collision primitive and both lie wholly outside; touching an edge is inside.
	static bool Que_Onscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Offscreen(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The item facts of the item argument 1 names.
	static bool Que_IsEquippable(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_IsSalable(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The entity of argument 1 has equipment that holds (does not hold) the item of argument 2.
	static bool Que_HasInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasNoInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The world entity's event lock counter is above 0.
	static bool Que_HasEventLock(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The player's "MaxHealth" is above its "Health".
	static bool Que_NeedsHealing(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The entity of argument 1: "Health" + "Shield" at most 0; "RemStunTime" above 0; an item in its
	// equipment location "Primary".
	static bool Que_Dead(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Stunned(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasPrimaryWeapon(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};
