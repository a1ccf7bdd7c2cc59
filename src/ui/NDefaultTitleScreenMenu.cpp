/*
 * Runs the title screen: it builds the picture and buttons, then reacts to menu messages. Opening
 * and revealing show the picture, closing and covering hide it, and each draw message advances the
 * fade-in and may draw the project name as text. Leaving the game takes two steps: the
 * confirmation's callback sets bQuitPending and closes the menus, and the quit is carried out when
 * this menu receives the revealed message.
 */
#include "ui/NDefaultTitleScreenMenu.h"

#include <cstring>

#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "presentation/NGameView.h"
#include "render/NFont.h"
#include "render/NMesh.h"
#include "render/NRenderer.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDefaultTitleScreenMaterial.h"
#include "ui/NDrellwickMaterial.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuQuad.h"

namespace
{

NString TitleString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("TitleMenu"), NHashedString(key));
}

// The height the textual title is drawn at before it is stretched to its width, and that width.
constexpr float TitleTextHeight = 56.0f;
constexpr float TitleTextWidth = 768.0f;

} // namespace

NDefaultTitleScreenMenu::NDefaultTitleScreenMenu(bool)
{
	TitleMesh = nullptr;
	bQuitPending = false;
	SetUpMenu();
	// SetUpMenu sets this time to 0, so the fade-in must be armed after that call.
	FadeInTimeLeft = FadeInSeconds;
}

NDefaultTitleScreenMenu::~NDefaultTitleScreenMenu()
{
	if (TitleMesh == nullptr)
		return;
	// The mesh leaves its render group before it is deleted, so the group does not keep a pointer
	// to freed memory. The renderer may already be gone at shutdown, hence the test.
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromRenderGroup(TitleMesh,
		                                                     NGameView::Get().GetDefaultTitleScreenGroupName());
	NMesh::DeleteWithResources(TitleMesh);
	TitleMesh = nullptr;
}

void NDefaultTitleScreenMenu::SetUpMenu()
{
	FadeInTimeLeft = 0.0f;
	TitleMesh = nullptr;
	NRenderer* renderer = NRenderer::Instance;
	// The picture is a GL mesh: without a running renderer the title shows its buttons only.
	if (NDefaultMenuHost::CallDrawTexturalTitle() && renderer != nullptr && renderer->bInitialised)
	{
		TitleMesh = NDrellwick::BuildLogoQuad();
		TitleMesh->Material = new NDefaultTitleScreenMaterial(EEnforcement_None);
		// Stays hidden until the opened or revealed message calls SetTitleVisible.
		TitleMesh->bVisible = false;
		renderer->AddRenderableToRenderGroup(TitleMesh, NGameView::Get().GetDefaultTitleScreenGroupName());
	}
	bQuitPending = false;
	bCancelLocked = true;

	const bool demo = NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode"));
	// The rows stand 56 apart: 520, 576 and 632. A demo has only the first.
	float y = 520.0f;
	for (const char* key : {"NewGame", "Options", "Exit"})
	{
		// Leaving the loop, not just skipping a key, is enough because NewGame is first in the
		// list.
		if (demo && NHashedString(key) != NHashedString("NewGame"))
			break;
		NMenuButton* button = new NMenuButton();
		button->SetFont(NMenuHost::CallGetDefaultMenuFont());
		button->SetScale(1.0f);
		button->SetLocation(Pin_Center, 512.0f, y);
		button->SetText(TitleString(key));
		button->Name = NHashedString(key);
		AddButton(button);
		y += 56.0f;
	}
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultTitleScreenMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Accept:
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		if (selected == nullptr)
			break;
		NMenuMgr* mgr = NMenuMgr::GetInstance();
		if (selected->Name == NHashedString("NewGame"))
		{
			// The game can refuse the start by returning false; the menus then stay open and
			// nothing is reset.
			if (NDefaultMenuHost::CallOnNewGameStart())
			{
				mgr->CloseAll(MenuNav_Forward);
				NDefaultMenuHost::CallResetGame(false);
			}
		}
		else if (selected->Name == NHashedString("Options"))
			mgr->OpenMenu(NDefaultMenuHost::CallGetOptionsMenu(), MenuNav_Forward);
		else if (selected->Name == NHashedString("Exit"))
		{
			NDefaultConfirmationMenu* question = NDefaultMenuHost::CallGetConfirmationMenu(false);
			if (question == nullptr)
				break;
			question->SetConfirmationText(TitleString("ConfirmExit"));
			question->YesCallback = &NDefaultTitleScreenMenu::OnConfirmedQuit;
			// OnConfirmedQuit needs this menu as its argument to know where to set the pending
			// quit.
			question->CallbackMenu = this;
			mgr->OpenMenu(question, MenuNav_Forward);
		}
		break;
	}
	case MenuMsg_Opened:
		NDefaultMenuHost::CallOnTitleScreenOpened(this);
		SetTitleVisible(true);
		break;
	case MenuMsg_Closed:
	case MenuMsg_Covered:
		SetTitleVisible(false);
		break;
	case MenuMsg_Revealed:
		SetTitleVisible(true);
		if (bQuitPending)
		{
			// Cleared before the call so that a later reveal does not ask to quit a second time.
			bQuitPending = false;
			NDefaultMenuHost::CallQuitGame();
		}
		break;
	case MenuMsg_Draw:
	{
		float fade = 1.0f;
		// The countdown stops once the time falls below 0. With 0.010 s left and a frame of 0.016
		// s it becomes -0.006, GetFadeLevel returns 1, and later draws skip this block and keep
		// the full level.
		if (FadeInTimeLeft >= 0.0f)
		{
			FadeInTimeLeft -= NDefaultMenuHost::CallGetFrameDelta();
			fade = GetFadeLevel(FadeInTimeLeft);
		}
		NGameView::Get().SetSceneFade(fade);
		if (NDefaultMenuHost::CallDrawTextualTitle())
			DrawTextualTitle();
		break;
	}
	default:
		break;
	}
}

bool NDefaultTitleScreenMenu::FilterScroll(MenuNavigation navigation, MenuState state)
{
	return state == MenuState_FadingIn && navigation == MenuNav_Forward && !bContinuityScroll;
}

void NDefaultTitleScreenMenu::OnConfirmedQuit(NGameMenu* menu)
{
	// If the argument is not a title screen, no quit is marked, but the menus are closed all the
	// same.
	if (NDefaultTitleScreenMenu* title = dynamic_cast<NDefaultTitleScreenMenu*>(menu))
		title->bQuitPending = true;
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

float NDefaultTitleScreenMenu::GetFadeLevel(float timeLeft)
{
	if (timeLeft <= 0.0f)
		return 1.0f;
	// Smooth runs from 0 to 1, so the level rises as the time runs out: with 0.75 s left the
	// argument is 0.5, Smooth gives 0.5 and the level is 0.5.
	return 1.0f - NDrellwick::Smooth(timeLeft / FadeInSeconds);
}

void NDefaultTitleScreenMenu::SetTitleVisible(bool visible)
{
	if (TitleMesh != nullptr)
		TitleMesh->bVisible = visible;
}

void NDefaultTitleScreenMenu::DrawTextualTitle()
{
	const char* name = NDefaultMenuHost::CallGetProjectName();
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	// An empty name or a font without a line height has no width to stretch to the title's: such a
	// title is not drawn rather than divided by zero.
	if (font == nullptr || font->HeaderWords[0] <= 0 || name[0] == '\0')
		return;
	const int length = (int)std::strlen(name);
	// s brings the font's line height to 56, and r then stretches the measured width to 768. With
	// a line height of 28, s is 2; if the name measures 384 at that scale, r is 2 and the text is
	// drawn at scale 4.
	const float s = TitleTextHeight / (float)font->HeaderWords[0];
	float width = 0.0f, height = 0.0f;
	font->MeasureText_Legacy(name, length, width, height, s, s, 0.0f, 0.0f, 1.0f, false);
	// Written as a negated comparison so that a NaN width is turned away along with zero and
	// negative ones.
	if (!(width > 0.0f))
		return;
	const float r = TitleTextWidth / width;
	const NColor8 colour = NMenuMgr::GetInstance()->GetColor();
	// Starting at 128 and 768 wide, the title ends at 896 and is centred on 512, like the buttons.
	font->DrawShadowedText_Legacy(name, length, 128.0f, 192.0f - height / 2.0f, s * r, s * r, colour, colour, false,
	                              0.0f, 0.0f, 1.0f, 4.0f, 4.0f);
}
