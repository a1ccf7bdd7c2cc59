/*
 * Lets token lists drive animation components and the scripts of attached entities. AddActionRows
 * ties three verbs to the handlers, which share one pattern: check the token count, resolve the
 * target component, then call it. Too few tokens or a target that does not resolve ends the action
 * silently.
 */
#include "components/NAnimComponent.h"

#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"

namespace
{
NHashedString NameOf(const NString& token)
{
	return NHashedString(token.getString(), false);
}

// "anim" entity play|stop|stopall|stopallandplay [arguments].
void Act_Anim(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The entity is token 1 and the command token 2; later arguments are checked by each command.
	if (tokens.Count < 3)
		return;
	NAnimComponent* anim = NLogicCore::ResolveFromToken<NAnimComponent>(tokens.Data[1], self, other);
	if (anim == nullptr)
		return;
	const NString& command = tokens.Data[2];
	if (command ^ "play")
	{
		// Play and stop need a sequence name and do nothing without one.
		if (tokens.Count > 3)
			anim->Play(NameOf(tokens.Data[3]), false, -1.0f);
	}
	else if (command ^ "stop")
	{
		if (tokens.Count > 3)
			anim->Stop(NameOf(tokens.Data[3]), true);
	}
	else if (command ^ "stopall")
	{
		// The argument is optional and counts as true when absent.
		anim->StopAll(tokens.Count > 3 ? tokens.Data[3].GetBool() : true);
	}
	else if (command ^ "stopallandplay")
	{
		// Here the name is required, and the flag after it counts as false when absent.
		if (tokens.Count > 3)
			anim->StopAllAndPlay(NameOf(tokens.Data[3]), tokens.Count > 4 ? tokens.Data[4].GetBool() : false);
	}
}

// "setidleanim" entity name.
void Act_SetIdleAnim(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	if (NAnimComponent* anim = NLogicCore::ResolveFromToken<NAnimComponent>(tokens.Data[1], self, other))
		anim->SetIdleAnim(NameOf(tokens.Data[2]));
}

// "runfunctiononattachments" function: each entity hard-attached to self runs the function of its
// script with itself as self and self as other.
void Act_RunFunctionOnAttachments(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	if (tokens.Count < 2)
		return;
	NBasingComponent* basing = Resolve<NBasingComponent>(self.Get());
	if (basing == nullptr)
		return;
	// The count is read again each step: a function may attach or release riders.
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		NAttachmentComponent* attachment = Resolve<NAttachmentComponent>(basing->Children.Data[i]);
		// Entries without an attachment component, or whose parent is not this entity, are passed
		// over.
		if (attachment == nullptr || attachment->GetParent() != basing->Owner)
			continue;
		NScriptComponent* script = Resolve<NScriptComponent>(attachment);
		if (script == nullptr)
			continue;
		script->RunFunction(tokens.Data[1], GetHandle(script->Owner), self);
	}
}
} // namespace

// The handlers are local to this source file, so they can be reached only through the rows added
// here.
void NAnimComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("anim", Act_Anim);
	NDefaultActionCallbacks::AddRow("setidleanim", Act_SetIdleAnim);
	NDefaultActionCallbacks::AddRow("runfunctiononattachments", Act_RunFunctionOnAttachments);
}
