/*
 * Turns the tokens of a script line into entities, names and values; the token count is checked
 * before a token is read, so a short line yields a null or empty answer instead of a read past the
 * list.
 */
#include "world/ScriptArgs.h"

#include "base/GameHost.h"
#include "entity/NLogicCore.h"

NEntity* ScriptArgs::ResolveEntityArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other)
{
	if (!HasArg(tokens, n))
		return nullptr;
	return NLogicCore::ResolveEntityFromToken(HashedArg(tokens, n), self, other);
}

NHashedString ScriptArgs::HashedArg(const NUtilVector<NString>& tokens, uint32_t n)
{
	return HasArg(tokens, n) ? NHashedString(tokens.Data[n].getString(), false) : gNullStr;
}

GenericData ScriptArgs::ValueArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other)
{
	GenericData value;
	if (HasArg(tokens, n))
		NLogicCore::GetDataFromLiteralOrVariable(self, other, tokens.Data[n], value);
	return value;
}

NString ScriptArgs::ValueTextArg(const NUtilVector<NString>& tokens, uint32_t n, NHandle self, NHandle other)
{
	const GenericData value = ValueArg(tokens, n, self, other);
	// The type is tested before the text is read, so a number 5 gives empty text, not "5".
	return value.Type == GenDataType_String ? value.GetString() : NString();
}

NEntity* ScriptArgs::GetPlayer()
{
	GameHost* game = GameHost::Installed();
	return game != nullptr ? game->GetPlayer() : nullptr;
}
