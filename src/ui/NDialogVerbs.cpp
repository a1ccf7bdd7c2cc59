/*
 * Adds the script word "initdialog" to the action table through a registered row filler, and
 * carries the word out by linking a dialog provider and a dialog box to each other.
 */
#include "ui/NDialogVerbs.h"

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"

void NDialogVerbs::Install()
{
	NUtilVector<NDefaultActionCallbacks::RowFiller>& fillers = NDefaultActionCallbacks::RowFillers;
	for (uint32_t i = 0; i < fillers.Count; ++i)
	{
		// The filler's own address marks an earlier install, so a second call leaves both the list
		// and the table alone.
		if (fillers.Data[i] == &AddActionRows)
			return;
	}
	fillers.push(&AddActionRows);
	// Rows added after the table was first filled would be missed: fill it again.
	NDefaultActionCallbacks::TagMap.clear();
}

void NDialogVerbs::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("initdialog", &Act_InitDialog);
}

void NDialogVerbs::Act_InitDialog(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(self.Get());
	NDialogConsumerComponent* box =
	    tokens.Count < 2 ? Resolve<NDialogConsumerComponent>(other.Get())
	                     : NLogicCore::ResolveFromToken<NDialogConsumerComponent>(tokens.Data[1], self, other);
	// Both ends must exist before any sound is played or any link is made.
	if (provider == nullptr || box == nullptr)
		return;
	NDialogHost::CallPlayDialogAudio(DialogCue_Open);
	if (NAudioInterface* sound = NAudioMgr::GetInstance()->PlaySound(NHashedString("Throw"), false))
		sound->SetVolume(0.45f);
	// The provider gets its box before TryInitFromTemplate runs; the box gets its provider
	// afterwards, whatever the result.
	provider->consumer = GetHandle(box);
	(void)provider->TryInitFromTemplate();
	box->SetProvider(provider);
}
