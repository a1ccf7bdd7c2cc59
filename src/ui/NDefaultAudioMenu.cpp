/*
 * Offers three volume sliders and a Back button. The sliders are bound to their variables when
 * built, so Handle has no values to store and just closes the menu.
 */
#include "ui/NDefaultAudioMenu.h"

#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NSettingsMenuParts.h"

namespace
{

NString AudioString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("AudioMenu"), NHashedString(key));
}

} // namespace

NDefaultAudioMenu::NDefaultAudioMenu()
{
	NMenuButton* back = new NMenuButton();
	back->SetFont(NMenuHost::CallGetDefaultMenuFont());
	back->SetScale(1.0f);
	back->SetLocation(Pin_Center, 512.0f, 576.0f);
	back->SetText(AudioString("Back"));
	// Added before the sliders because Handle treats index 0 as Back.
	AddButton(back);

	const NHashedString audio("Audio");
	// Variable keys and label keys are paired by position and differ in spelling: "MusicVolume" is
	// labelled by "VolumeBGM".
	const char* const keys[3] = {"Volume", "MusicVolume", "SoundVolume"};
	const char* const names[3] = {"Volume", "VolumeBGM", "VolumeSFX"};
	// Rows fall 64 units apart, at 256, 320 and 384.
	for (int i = 0; i < 3; ++i)
		AddSlider(332.8f, 256.0f + 64.0f * (float)i, 0.5f, 0.8f, 1.0f, audio, NHashedString(keys[i]),
		          AudioString(names[i]), NString(""), nullptr, NString("%.2f"), NString("%.2f"));
	AddCentredSettingsUnderlay(*this);
}

void NDefaultAudioMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code == MenuMsg_Accept && SelectedIndex == 0)
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

void NDefaultAudioMenu::TryConfirmChanges()
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
