/*
 * Runs action text: DefaultAction looks the verb up in TagMap and calls the handler found with all
 * the tokens and the self and other handles. The data verbs share DataVerb, which reads the value,
 * resolves the entity and passes both to an NLogicCore operation. The timer and run verbs resolve
 * a component instead, and the achievement verbs go to NLogicHost. The map is filled on the first
 * action, so a filler put into RowFillers after that is not run while the map has rows.
 */
#include "entity/NDefaultActionCallbacks.h"

#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/GenericData.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"
#include "entity/NScriptComponent.h"
#include "entity/NTimerComponent.h"

NUtilMap<NDefaultActionCallbacks::Handler, NHashedString> NDefaultActionCallbacks::TagMap;
NUtilVector<NDefaultActionCallbacks::RowFiller> NDefaultActionCallbacks::RowFillers;

namespace
{
using DataOperation = bool (*)(NHandle, NHashedString, const GenericData&);

NHashedString Name(const NString& token)
{
	return NHashedString(token.getString(), false);
}

NHandle HandleOfEntity(const NString& token, NHandle self, NHandle other)
{
	// A token that names no entity becomes an empty handle, which the callers still pass on to
	// NLogicCore.
	NEntity* entity = NLogicCore::ResolveEntityFromToken(Name(token), self, other);
	return entity != nullptr ? GetHandle(entity) : NHandle();
}

// The shape every data verb shares; a text without its value does nothing.
void DataVerb(const NUtilVector<NString>& tokens, NHandle self, NHandle other, DataOperation operation)
{
	// The verb counts as a token: "add door count 5" has four, with the entity at 1, the value's
	// name at 2 and the operand at 3. Tokens beyond those are ignored.
	if (tokens.Count < 4)
		return;
	GenericData value;
	// The operand is read with the asking self and other, not with the entity named in token 1.
	NLogicCore::GetDataFromLiteralOrVariable(self, other, tokens.Data[3], value);
	const NHandle handle = HandleOfEntity(tokens.Data[1], self, other);
	(void)operation(handle, Name(tokens.Data[2]), value);
}
} // namespace

bool NDefaultActionCallbacks::DefaultAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                                            NHandle other)
{
	TryInitMap();
	// AddRow accepts a null handler, so both the row and the function in it are checked; either
	// one missing means the verb is not handled.
	Handler* handler = TagMap(verb);
	if (handler == nullptr || *handler == nullptr)
		return false;
	(*handler)(tokens, self, other);
	return true;
}

void NDefaultActionCallbacks::TryInitMap()
{
	// The count is the sole sign that the map has been filled. A row added through AddRow before
	// this point would keep the built-in verbs out, so rows from elsewhere belong in RowFillers. A
	// filler that comes back here returns at once, as the built-in rows are already in.
	if (TagMap.Count > 0)
		return;
	AddRow("add", Act_Inc);
	AddRow("inc", Act_Inc);
	AddRow("sub", Act_Dec);
	AddRow("dec", Act_Dec);
	AddRow("min", Act_Min);
	AddRow("max", Act_Max);
	AddRow("mul", Act_Mul);
	AddRow("div", Act_Div);
	AddRow("cs", Act_CS);
	AddRow("set", Act_CS);
	AddRow("init", Act_Init);
	AddRow("clear", Act_Clear);
	AddRow("run", Act_RunFunction);
	AddRow("runscript", Act_RunFunction);
	AddRow("runfunction", Act_RunFunction);
	AddRow("timer", Act_Timer);
	AddRow("checkach", Act_CheckAchievements);
	AddRow("unlockach", Act_UnlockAchievement);
	// Fillers run after the built-in rows and AddRow keeps the first row of a word, so a filler
	// can add verbs but not replace one of those above.
	for (uint32_t i = 0; i < RowFillers.Count; ++i)
	{
		if (RowFillers.Data[i] != nullptr)
			RowFillers.Data[i]();
	}
}

bool NDefaultActionCallbacks::AddRow(const char* word, Handler handler)
{
	const NHashedString key(word, false);
	if (TagMap.exists(key))
	{
		NLogDevErrorf("action verb \"%s\" is in the table twice; the first row is kept", word);
		return false;
	}
	TagMap.insert(handler, key);
	return true;
}

void NDefaultActionCallbacks::Act_Inc(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::IncDataFromHandle);
}

void NDefaultActionCallbacks::Act_Dec(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::DecDataFromHandle);
}

void NDefaultActionCallbacks::Act_Min(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::MinDataFromHandle);
}

void NDefaultActionCallbacks::Act_Max(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::MaxDataFromHandle);
}

void NDefaultActionCallbacks::Act_Mul(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::MulDataFromHandle);
}

void NDefaultActionCallbacks::Act_Div(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::DivDataFromHandle);
}

void NDefaultActionCallbacks::Act_CS(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::CreateSetDataFromHandle);
}

void NDefaultActionCallbacks::Act_Init(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	DataVerb(tokens, self, other, &NLogicCore::InitDataFromHandle);
}

void NDefaultActionCallbacks::Act_Clear(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The verb and the entity are enough here, as there is no name or operand to read.
	if (tokens.Count < 2)
		return;
	(void)NLogicCore::ClearDataFromHandle(HandleOfEntity(tokens.Data[1], self, other));
}

void NDefaultActionCallbacks::Act_Timer(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The command comes before the timer's name, as in "timer door start open", where "open" is
	// the timer.
	if (tokens.Count < 4)
		return;
	NTimerComponent* timer = NLogicCore::ResolveFromToken<NTimerComponent>(tokens.Data[1], self, other);
	if (timer == nullptr)
		return;
	const NHashedString name = Name(tokens.Data[3]);
	const NString& command = tokens.Data[2];
	// "start" and "restart" differ just in the flag given to StartTimer. A command that matches
	// none of these words does nothing, yet DefaultAction still reports the verb as handled.
	if (command ^ "start")
		timer->StartTimer(name, false);
	else if (command ^ "restart")
		timer->StartTimer(name, true);
	else if (command ^ "stop")
		timer->StopTimer(name);
	else if (command ^ "reset")
		timer->ResetTimer(name);
	else if (command ^ "pause")
		timer->PauseTimer(name);
}

void NDefaultActionCallbacks::Act_RunFunction(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NScriptComponent* script = NLogicCore::ResolveFromToken<NScriptComponent>(tokens.Data[1], self, other);
	if (script == nullptr)
		return;
	NEntity* owner = Resolve<NEntity>(script);
	// When entity A runs a function of entity B's script, the function sees B as self and A as
	// other, and the other that A was called with is dropped. When the script is on self's own
	// entity, both handles pass through unchanged.
	if (owner != NLogicCore::GetEntityFromHandle(self))
	{
		// The old self has to be saved into other before self is overwritten.
		other = self;
		self = owner != nullptr ? GetHandle(owner) : NHandle();
	}
	script->RunFunction(tokens.Data[2], self, other);
}

void NDefaultActionCallbacks::Act_CheckAchievements(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// The count check guards just the read of token 1; the host is called either way, and self and
	// other play no part.
	NLogicHost::CallCheckAchievements(tokens.Count > 1 ? tokens.Data[1] : NString());
}

void NDefaultActionCallbacks::Act_UnlockAchievement(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	NLogicHost::CallUnlockAchievement(tokens.Count > 1 ? Name(tokens.Data[1]) : NHashedString());
}
