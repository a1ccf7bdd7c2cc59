/*
 * Turns script tokens into typed data and names into entities, and reads or changes the named
 * values in an entity's data component. GetDataFromLiteralOrVariable tries literals first, then
 * built-in names, the delegate, entities and stored values; the first match ends the search, and
 * text that matches nothing stays a string. ResolveEntityFromToken handles the entity words,
 * asking NLogicHost for the player and the world. The functions ending in FromHandle resolve the
 * handle to a data component, answer false when there is none, and otherwise forward to it.
 */
#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicComponentHost.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"

// Consulted after the built-in names and before entities and stored values. A handler that returns
// true ends the lookup, so it must have filled the output by then.
NDelegate<bool, NHandle, NHandle, const NString&, GenericData&> NLogicCore::dLiteralHandler;

namespace
{
// These names are tested before the delegate and the stored values, so a data value with one of
// these names is not reachable through GetDataFromLiteralOrVariable.
const char* const BuiltInNames[] = {"playerxprox", "playeryprox", "playerxdiff", "playerydiff", "disttowall",
                                    "playeraware", "footspeed",   "facingx",     "facingy"};

bool IsBuiltInVariable(const NString& token)
{
	for (const char* name : BuiltInNames)
	{
		// The ^ operator is equality without regard to case, so "FacingX" matches "facingx".
		if (token ^ name)
			return true;
	}
	return false;
}

// Other's entity unless both sides have allegiances and the test says no.
NEntity* OtherUnlessAllegiance(NHandle self, NHandle other, bool bFriendly)
{
	NEntity* otherEntity = NLogicCore::GetEntityFromHandle(other);
	NEntity* selfEntity = NLogicCore::GetEntityFromHandle(self);
	// A result of 0 rejects the pair. With self missing the test is skipped and other's entity is
	// returned as it is.
	if (otherEntity != nullptr && selfEntity != nullptr &&
	    NLogicComponentHost::CallAllegianceTest(selfEntity, otherEntity, bFriendly) == 0)
		return nullptr;
	return otherEntity;
}
} // namespace

// The order of the steps is the precedence of the language. For example "12" becomes the int 12,
// "'Bob'" the string Bob, and Health a stored value unless an earlier step claims that name.
void NLogicCore::GetDataFromLiteralOrVariable(NHandle self, NHandle other, const NString& token, GenericData& out)
{
	const char* text = token.getString();
	const int length = token.GetLength();
	// An empty token gets '\0', which fails the digit and quote tests without reading the text.
	const char first = length > 0 ? text[0] : '\0';
	// Only the first character decides: "-x" is read as a number and never looked up as a name,
	// while ".5" does not count as a number and goes on to the name lookups.
	if ((first >= '0' && first <= '9') || first == '-')
	{
		bool bPoint = false;
		for (int i = 0; i < length; ++i)
			bPoint = bPoint || text[i] == '.';
		// A point anywhere selects float: "2.0" is a float, "2" an int. The choice matters in
		// QueryOperator, where the left operand's type rules the comparison.
		if (bPoint)
		{
			out.Type = GenDataType_Float;
			out.Data.Float = token.GetFloat();
		}
		else
		{
			out.Type = GenDataType_Int;
			out.Data.Int = token.GetInt();
		}
		return;
	}
	if (first == '\'' || first == '"')
	{
		out.Type = GenDataType_String;
		// For 'door' the length is 6, so 4 characters are taken from index 1. The length test
		// keeps a lone quote from asking for -1 characters; it gives an empty string.
		out.Data.String = length >= 2 ? NString(text + 1, length - 2) : NString();
		return;
	}
	if ((token ^ "True") || (token ^ "False"))
	{
		out.Type = GenDataType_Bool;
		out.Data.Bool = token ^ "True";
		return;
	}
	if (IsBuiltInVariable(token))
	{
		NLogicComponentHost::CallBuiltInVariable(self, other, token, out);
		return;
	}
	// The count test avoids invoking a delegate with no functions bound. A false answer lets the
	// search go on.
	if (dLiteralHandler.Functions.Count > 0 && dLiteralHandler(self, other, token, out))
		return;

	const NHashedString name(text, false);
	// Entities come before plain values: if a name resolves to an entity, the result is its
	// handle, even when self also stores a number under that name.
	if (NEntity* entity = ResolveEntityFromToken(name, self, other))
	{
		out.Type = GenDataType_Handle;
		out.Data.Handle = ::GetHandle(entity);
		return;
	}
	// Self's value hides other's, and other's hides the player's.
	if (self.Get() != nullptr && GetDataFromHandle(self, name, out))
		return;
	if (other.Get() != nullptr && GetDataFromHandle(other, name, out))
		return;
	static const NHashedString PlayerString("Player", false);
	if (NEntity* player = ResolveEntityFromToken(PlayerString, self, other))
	{
		if (GetDataFromHandle(::GetHandle(player), name, out))
			return;
	}
	// An unknown name is no error: its own text becomes the value, so unquoted words can serve as
	// strings.
	out.Type = GenDataType_String;
	out.Data.String = token;
}

GenericData NLogicCore::GetData(NHandle self, NHandle other, const NString& token)
{
	GenericData out;
	GetDataFromLiteralOrVariable(self, other, token, out);
	return out;
}

// The fixed words are compared first, so a stored handle named "Enemy" or "World" is not
// consulted. Null means that neither the words, the data nor the tag search gave an entity.
NEntity* NLogicCore::ResolveEntityFromToken(NHashedString token, NHandle self, NHandle other)
{
	static const NHashedString SelfWord("Self", false);
	static const NHashedString ContextWord("Context", false);
	static const NHashedString OtherWord("Other", false);
	static const NHashedString PlayerWord("Player", false);
	static const NHashedString WorldWord("World", false);
	static const NHashedString EnemyWord("Enemy", false);
	static const NHashedString FriendWord("Friend", false);
	static const NHashedString FriendlyWord("Friendly", false);

	if (token == SelfWord || token == ContextWord)
		return GetEntityFromHandle(self);
	if (token == OtherWord)
		return GetEntityFromHandle(other);
	if (token == PlayerWord)
	{
		NEntity* player = GetEntityFromHandle(NLogicHost::CallGetPlayerHandle());
		return player != nullptr ? player : GetEntityFromHandle(NLogicHost::CallGetPlayerProxyHandle());
	}
	if (token == WorldWord)
		return GetEntityFromHandle(NLogicHost::CallGetWorldHandle());
	if (token == EnemyWord)
		return OtherUnlessAllegiance(self, other, false);
	if (token == FriendWord || token == FriendlyWord)
		return OtherUnlessAllegiance(self, other, true);

	// A value of this name in self's data decides whether other's is consulted at all.
	NDataComponent* selfData = GetDataComponentFromHandle(self);
	// If self holds the name as a number, or as a handle that no longer reaches an entity, other's
	// value is still skipped and the tag search follows.
	if (selfData != nullptr && selfData->HasValue(token))
	{
		GenericData value;
		if (selfData->GetValue(token, value) && value.Type == GenDataType_Handle)
		{
			if (NEntity* entity = GetEntityFromHandle(value.Data.Handle))
				return entity;
		}
	}
	else if (NDataComponent* otherData = GetDataComponentFromHandle(other))
	{
		GenericData value;
		if (otherData->GetValue(token, value) && value.Type == GenDataType_Handle)
		{
			if (NEntity* entity = GetEntityFromHandle(value.Data.Handle))
				return entity;
		}
	}
	return NLogicComponentHost::CallFindTaggedEntity(token);
}

NEntity* NLogicCore::GetEntityFromHandle(NHandle handle)
{
	return Resolve<NEntity>(handle.Get());
}

NDataComponent* NLogicCore::GetDataComponentFromHandle(NHandle handle)
{
	return Resolve<NDataComponent>(handle.Get());
}

bool NLogicCore::GetDataFromHandle(NHandle handle, NHashedString name, GenericData& out)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	return data != nullptr && data->GetValue(name, out);
}

// Unlike CreateSetDataFromHandle, makes no entry first; the component's SetValue decides the
// result.
bool NLogicCore::SetDataFromHandle(NHandle handle, NHashedString name, const GenericData& value)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	return data != nullptr && data->SetValue(name, value);
}

bool NLogicCore::CreateSetDataFromHandle(NHandle handle, NHashedString name, const GenericData& value)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	if (data == nullptr)
		return false;
	// The entry is made first so that SetValue has one to write to.
	data->CreateMappedValue(name);
	return data->SetValue(name, value);
}

bool NLogicCore::InitDataFromHandle(NHandle handle, NHashedString name, const GenericData& value)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	if (data == nullptr)
		return false;
	// An existing value is kept and counts as success: initialising to 5 when the value is already
	// 3 leaves 3 and returns true.
	if (data->HasValue(name))
		return true;
	data->CreateMappedValue(name);
	return data->SetValue(name, value);
}

// Stamps out the arithmetic functions, which differ only in the component method they call.
#define NLOGIC_DATA_OP(Op, Method)                                                                                     \
	bool NLogicCore::Op(NHandle handle, NHashedString name, const GenericData& value)                                  \
	{                                                                                                                  \
		NDataComponent* data = GetDataComponentFromHandle(handle);                                                     \
		return data != nullptr && data->Method(name, value);                                                           \
	}
NLOGIC_DATA_OP(IncDataFromHandle, IncValue)
NLOGIC_DATA_OP(DecDataFromHandle, DecValue)
NLOGIC_DATA_OP(MinDataFromHandle, MinValue)
NLOGIC_DATA_OP(MaxDataFromHandle, MaxValue)
NLOGIC_DATA_OP(MulDataFromHandle, MulValue)
NLOGIC_DATA_OP(DivDataFromHandle, DivValue)
#undef NLOGIC_DATA_OP

bool NLogicCore::ClearDataFromHandle(NHandle handle)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	if (data == nullptr)
		return false;
	data->DataMap.clear();
	return true;
}

// True means that the component exists, not that it holds the name.
bool NLogicCore::DebugDataFromHandle(NHandle handle, NHashedString name)
{
	NDataComponent* data = GetDataComponentFromHandle(handle);
	if (data == nullptr)
		return false;
	data->DebugOut(name);
	return true;
}
