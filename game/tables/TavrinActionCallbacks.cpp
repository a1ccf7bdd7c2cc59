/*
 * Maps script keywords to the game's action functions and runs the one a script line asks for.
 * ExtendedAction fills TagMap from the static row table on first use, looks the verb up and passes
 * the tokens and both handles on to the function found. The remaining helpers read arguments for
 * the actions: they check the token count first and give a null or empty result when the argument
 * is missing, so callers need no bounds check of their own.
 */
#include "tables/TavrinActionCallbacks.h"

#include "core/NLog.h"
#include "entity/NLogicCore.h"
#include "base/GameHost.h"

namespace
{
struct ActionRow
{
	const char* Keyword;
	TavrinActionCallbacks::ActionFunction Function;
};

using T = TavrinActionCallbacks;
// Several keywords may share one function: "blowup" and "explode" both run Act_BlowUp. The
// keywords themselves must differ, because the map holds one function for each.
const ActionRow ActionRows[] = {
    {"teleport", &T::Act_Teleport},
    {"groupset", &T::Act_GroupSet},
    {"groupget", &T::Act_GroupGet},
    {"playsound", &T::Act_PlaySound},
    {"playfx", &T::Act_PlayFX},
    {"shake", &T::Act_Shake},
    {"setgrav", &T::Act_SetGrav},
    {"killvel", &T::Act_KillVel},
    {"setvel", &T::Act_SetVel},
    {"setacc", &T::Act_SetAcc},
    {"fakedelete", &T::Act_FakeDelete},
    {"reprop", &T::Act_HackRepropForPowerup},
    {"blowup", &T::Act_BlowUp},
    {"explode", &T::Act_BlowUp},
    {"equip", &T::Act_Equip},
    {"unequip", &T::Act_Unequip},
    {"droploot", &T::Act_DropLoot},
    {"setattackrate", &T::Act_SetAttackRate},
    {"crawl", &T::Act_Crawl},
    {"zip", &T::Act_Zip},
    {"fly", &T::Act_Fly},
    {"brake", &T::Act_Brake},
    {"initflying", &T::Act_InitFlying},
    {"eventlock", &T::Act_EventLock},
    {"setnextthrow", &T::Act_SetNextAttachment},
    {"setnextatt", &T::Act_SetNextAttachment},
    {"setdeftarget", &T::Act_SetDefTarget},
    {"setbgmusicoverride", &T::Act_SetBGMusicOverride},
    {"setbgmusic", &T::Act_SetBGMusicOverride},
    {"oneup", &T::Act_OneUp},
    {"bossintro", &T::Act_BossIntro},
    {"playbossintro", &T::Act_BossIntro},
    {"sethudvis", &T::Act_SetHUDVis},
    {"buy", &T::Act_Buy},
    {"sell", &T::Act_Sell},
    {"addtoinv", &T::Act_AddToInv},
    {"remfrominv", &T::Act_RemFromInv},
    {"orbishack", &T::Act_OrbisHack},
    {"dmgmod", &T::Act_DmgMod},
    {"trysecweapswap", &T::Act_TrySecWeapSwap},
    {"contact", &T::Act_Contact},
    {"incngp", &T::Act_IncNGP},
    {"cyclesuccession", &T::Act_CycleSuccession},
    {"recordevent", &T::Act_RecordEvent},
};
} // namespace

NUtilMap<TavrinActionCallbacks::ActionFunction, NHashedString> TavrinActionCallbacks::TagMap;

void TavrinActionCallbacks::TryInitMap()
{
	// A non-empty map counts as filled, so an entry inserted before the first call would keep the
	// whole table out.
	if (TagMap.Count > 0)
		return;
	for (const ActionRow& row : ActionRows)
	{
		// Hashed with the same false flag as HashedArg, which ignores case.
		const NHashedString keyword(row.Keyword, false);
		if (TagMap.exists(keyword))
		{
			NLogDevErrorf("action keyword \"%s\" is in the game's action table twice; the first row keeps it",
			              row.Keyword);
			continue;
		}
		// The map takes the value first and the key second.
		TagMap.insert(row.Function, keyword);
	}
}

bool TavrinActionCallbacks::ExtendedAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                                           NHandle other)
{
	TryInitMap();
	// The lookup gives a pointer to the stored function pointer, null for an unknown verb, so both
	// levels are checked before the call.
	const ActionFunction* function = TagMap(verb);
	if (function == nullptr || *function == nullptr)
		return false;
	(*function)(tokens, self, other);
	return true;
}

NEntity* TavrinActionCallbacks::ResolveEntityArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self,
                                                 NHandle other)
{
	if (!HasArg(tokens, n))
		return nullptr;
	return NLogicCore::ResolveEntityFromToken(HashedArg(tokens, n), self, other);
}

NHashedString TavrinActionCallbacks::HashedArg(const NUtilVector<NString>& tokens, uint32_t n)
{
	return HasArg(tokens, n) ? NHashedString(tokens.Data[n].getString(), false) : gNullStr;
}

GenericData TavrinActionCallbacks::ValueArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other)
{
	GenericData value;
	// When the argument is missing, value is returned just as it was constructed.
	if (HasArg(tokens, n))
		NLogicCore::GetDataFromLiteralOrVariable(self, other, tokens.Data[n], value);
	return value;
}

NString TavrinActionCallbacks::ValueTextArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other)
{
	const GenericData value = ValueArg(tokens, n, self, other);
	// The type is checked before the text is read, so an argument that evaluates to a number gives
	// empty text, not its digits.
	return value.Type == GenDataType_String ? value.GetString() : NString();
}

NEntity* TavrinActionCallbacks::GetPlayer()
{
	// With no host installed there is no player either, so callers have a single null to test.
	GameHost* game = GameHost::Installed();
	return game != nullptr ? game->GetPlayer() : nullptr;
}
