/*
 * Lets the player pick resolution, windowing and vertical sync, and applies them only after a
 * confirmation. The constructor copies the current settings into members, and TrySpin changes
 * those copies and the row's text without touching the configuration. Back and Cancel both go
 * through TryConfirmChanges, which closes an untouched menu at once or opens a Yes/No question;
 * only its Yes callback hands the values to the host. Rows are recognised by button name, so the
 * names given in the constructor must match those tested in Handle and TrySpin.
 */
#include "ui/NDefaultVideoMenu.h"

#include "core/NStringMgr.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSettingsMenuParts.h"

namespace
{

NString VideoString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("VideoMenu"), NHashedString(key));
}

NMenuButton* VideoButton(const char* name, float y, const NString& text)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(1.0f);
	button->SetLocation(Pin_Center, 512.0f, y);
	button->SetText(text);
	button->Name = NHashedString(name);
	return button;
}

// Euclid's method: 1920 and 1080 leave remainders 840, 240, 120 and 0, giving 120. If one side is
// 0 the other is returned, and two zeros give 0, which the caller has to check for.
uint32_t GreatestCommonDivisor(uint32_t a, uint32_t b)
{
	while (b != 0)
	{
		const uint32_t r = a % b;
		a = b;
		b = r;
	}
	return a;
}

} // namespace

NDefaultVideoMenu::NDefaultVideoMenu()
{
	// Back is added first, ahead of the rows placed above it, and so comes first in the widget
	// list.
	AddButton(VideoButton("Back", 524.0f, VideoString("Back")));
	bCancelLocked = true;
	bChanged = false;
	ResolutionIndex = -1;
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString video("Video");
	// No row changes the anti-aliasing or the rotation; both are kept so that OnAcceptedChanges
	// can pass them on with the rest.
	AntiAliasing = config->GetVariableValue_Int(video, NHashedString("FXAA"));
	bVSync = config->GetVariableValue_Bool(video, NHashedString("VSync"));
	Rotation = config->GetVariableValue_Int(video, NHashedString("Tate"));
	// Held as 0 or 1 because the number also completes the text key in GetWindowingText;
	// OnAcceptedChanges turns it back into a flag.
	Windowing = config->GetVariableValue_Bool(video, NHashedString("Fullscreen")) ? 1 : 0;
	NDefaultMenuHost::CallGetAvailableResolutions(Resolutions);
	// A display that reports no mode at all still leaves the configured size to show and to apply
	// again; every reader below may then take the entry at the index.
	if (Resolutions.Count == 0)
	{
		NMenuResolution configured;
		NDefaultMenuHost::CallGetConfiguredResolution(configured.Width, configured.Height);
		Resolutions.push(configured);
	}
	// Has to follow the filling of the list and precede GetResSpinnerText, which reads the entry
	// at the index without checking it.
	FindBestAvailResIndex();

	NString resolution;
	GetResSpinnerText(resolution);
	NMenuButton* spinners[3] = {VideoButton("Spinner_AvailRes", 244.0f, resolution),
	                            VideoButton("Spinner_Windowing", 300.0f, GetWindowingText()),
	                            VideoButton("Spinner_VSync", 356.0f, GetVSyncText())};
	for (NMenuButton* spinner : spinners)
	{
		spinner->ClickKind = Click_Horizontal;
		AddButton(spinner);
	}
	NMenuButton* brightness = VideoButton("Brightness", 412.0f, VideoString("Brightness"));
	brightness->bEnabled = NDefaultMenuHost::CallCanAdjustPostEffects();
	AddButton(brightness);
	AddButton(VideoButton("ColorBlind", 468.0f,
	                      NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("OptionsMenu"),
	                                                        NHashedString("Accessibility"))));
	NMenuUnderlay* underlay = AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	// The underlay was fitted to the texts as they are now, and TrySpin replaces them later
	// without refitting it, so it gets a minimum width; its height is kept.
	if (underlay->Width < 960.0f)
		underlay->SetDimensions(960.0f, underlay->Height);
}

void NDefaultVideoMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_NavLeft:
		// Left and right are passed on whatever row is selected; TrySpin finds out whether that
		// row has a value to change.
		TrySpin(-1);
		break;
	case MenuMsg_NavRight:
		TrySpin(1);
		break;
	case MenuMsg_Accept:
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		if (selected == nullptr)
			break;
		// Accept steps the two-valued rows, where one direction reaches both values. The
		// resolution row is not among them and changes only with left and right.
		const NHashedString name = selected->Name;
		if (name == NHashedString("Back"))
			TryConfirmChanges();
		else if (name == NHashedString("Spinner_Windowing") || name == NHashedString("Spinner_VSync"))
			TrySpin(1);
		else if (name == NHashedString("Brightness"))
			NMenuMgr::GetInstance()->OpenMenu(NDefaultMenuHost::CallGetBrightnessMenu(), MenuNav_Forward);
		else if (name == NHashedString("ColorBlind"))
			NMenuMgr::GetInstance()->OpenMenu(NDefaultMenuHost::CallGetAccessibilityMenu(), MenuNav_Forward);
		break;
	}
	case MenuMsg_Cancel:
		TryConfirmChanges();
		break;
	default:
		break;
	}
}

void NDefaultVideoMenu::FindBestAvailResIndex()
{
	int32_t width = 0, height = 0;
	NDefaultMenuHost::CallGetConfiguredResolution(width, height);
	// The first entry is the fallback when every mode is larger than the configured size.
	ResolutionIndex = 0;
	// The last match wins, so with modes listed in ascending order this finds the largest one not
	// above the configured size. For 1600x900 among 1280x720, 1600x900 and 1920x1080 it stops at
	// index 1. Width decides first: a narrower mode qualifies whatever its height.
	for (uint32_t i = 0; i < Resolutions.Count; ++i)
	{
		const NMenuResolution& entry = Resolutions.Data[i];
		if (entry.Width < width || (entry.Width == width && entry.Height <= height))
			ResolutionIndex = (int32_t)i;
	}
}

void NDefaultVideoMenu::GetAspectRatio(int32_t width, int32_t height, const char*& prefix, int32_t& a, int32_t& b)
{
	const uint32_t g = GreatestCommonDivisor((uint32_t)width, (uint32_t)height);
	// Two zero sides have no common divisor to reduce by: the numbers show as they are.
	a = g != 0 ? (int32_t)((uint32_t)width / g) : width;
	b = g != 0 ? (int32_t)((uint32_t)height / g) : height;
	// 1920x1200 reduces to 8:5, which is shown under its customary name, 16:10.
	if (b == 5 && a == 8)
	{
		a = 16;
		b = 10;
	}
	prefix = "";
	// These panel sizes are not exactly 16:9: 1366x768 reduces to 683:384 and 1360x768 to 85:48.
	// They are shown as ~16:9 instead, the sign marking the approximation.
	if ((width == 1360 || width == 1366) && height == 768)
	{
		prefix = "~";
		a = 16;
		b = 9;
	}
}

void NDefaultVideoMenu::GetResSpinnerText(NString& out)
{
	const NString label = VideoString("Resolution");
	const NMenuResolution& entry = Resolutions.Data[ResolutionIndex];
	const char* prefix = "";
	int32_t a = 0, b = 0;
	GetAspectRatio(entry.Width, entry.Height, prefix, a, b);
	// With an English label this gives, for example, "< Resolution: 1920x1080 (16:9) >".
	out = NString(Text("< %s: %dx%d (%s%d:%d) >", label.getString() != nullptr ? label.getString() : "", entry.Width,
	                   entry.Height, prefix, a, b));
}

NString NDefaultVideoMenu::GetWindowingText() const
{
	// The value picks the text: 0 looks up Windowing0 and 1 looks up Windowing1.
	return SpinnerText(VideoString("Windowing"), VideoString(Text("Windowing%d", Windowing)));
}

NString NDefaultVideoMenu::GetVSyncText() const
{
	return SpinnerText(VideoString("VSync"), VideoString(bVSync ? "On" : "Off"));
}

void NDefaultVideoMenu::TrySpin(int delta)
{
	bChanged = true;
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	const NHashedString name = selected->Name;
	NString text;
	if (name == NHashedString("Spinner_AvailRes"))
	{
		ResolutionIndex += delta;
		// Stepping past either end wraps round: with three modes, -1 becomes 2 and 3 becomes 0.
		// This keeps the index valid for the unchecked reads elsewhere, and relies on the list
		// having at least one entry, which the constructor sees to.
		if (ResolutionIndex < 0)
			ResolutionIndex = (int32_t)Resolutions.Count - 1;
		else if (ResolutionIndex >= (int32_t)Resolutions.Count)
			ResolutionIndex = 0;
		GetResSpinnerText(text);
	}
	else if (name == NHashedString("Spinner_Windowing"))
	{
		Windowing += delta;
		if (Windowing < 0)
			Windowing = 1;
		else if (Windowing > 1)
			Windowing = 0;
		text = GetWindowingText();
	}
	else if (name == NHashedString("Spinner_VSync"))
	{
		// With two values either direction is the same step, so delta is not used.
		bVSync = !bVSync;
		text = GetVSyncText();
	}
	else
		return;
	selected->SetText(text);
}

void NDefaultVideoMenu::TryConfirmChanges()
{
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	// The flag records that something was spun, not that the values differ, so returning to the
	// starting value still brings up the question.
	if (!bChanged)
	{
		mgr->CloseMenu(MenuNav_Back);
		return;
	}
	NDefaultConfirmationMenu* question = NDefaultMenuHost::CallGetConfirmationMenu(true);
	// Without a question menu nothing is applied or closed, and the choices remain as they are.
	if (question == nullptr)
		return;
	question->SetConfirmationText(VideoString("ConfirmChanges"));
	question->YesCallback = &NDefaultVideoMenu::OnAcceptedChanges;
	question->NoCallback = &NDefaultVideoMenu::OnRejectedChanges;
	question->CallbackMenu = this;
	mgr->OpenMenu(question, MenuNav_Forward);
}

void NDefaultVideoMenu::OnAcceptedChanges(NGameMenu* menu)
{
	NDefaultVideoMenu* video = dynamic_cast<NDefaultVideoMenu*>(menu);
	if (video != nullptr)
	{
		// The entry is a reference into the menu's own list, so it is used up before CloseMenu is
		// called.
		const NMenuResolution& entry = video->Resolutions.Data[video->ResolutionIndex];
		NDefaultMenuHost::CallSetAllVideoOptions(entry.Width, entry.Height, video->bVSync, video->Windowing > 0,
		                                         video->AntiAliasing, video->Rotation);
	}
	// Closes even when the cast failed and nothing was applied.
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

void NDefaultVideoMenu::OnRejectedChanges(NGameMenu*)
{
	// Spinning changed only the menu's members and texts, so a refusal has no setting to restore.
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
