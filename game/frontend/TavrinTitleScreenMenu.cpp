/*
 * Runs the title screen as one menu with two stages, the press-start prompt and the buttons, which
 * swap their widgets in place. Handle takes the manager's messages and passes Accept, Cancel and
 * Draw on to OnAccept, OnCancel and OnDraw. OnDraw advances the timers, writes the screen fade and
 * draws the prompt's text. While StageTransition or FadeInTimer runs, CanAcceptInput holds those
 * keys back, and the Override methods turn StageTransition and MenuTime into opacities and
 * offsets. Old widgets must be cleared before SetUpMenu builds new ones.
 */
#include "frontend/TavrinTitleScreenMenu.h"

#include <cmath>

#include "app/NBaseGame.h"
#include "audio/NAudioMgr.h"
#include "components/NEntityFactory.h"
#include "core/NLog.h"
#include "crt/MenuTrace.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "components/NGUIDComponent.h"
#include "frontend/CampaignEnumeration.h"
#include "frontend/CampaignMenu.h"
#include "frontend/CharSelMenu.h"
#include "frontend/ThreeSlot.h"
#include "objects/BGMusicComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NGameView.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "sequences/Staging_LevelTitleCard.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSubroutineMgr.h"
#include "base/GameHost.h"
#include "frontend/FrontEndHost.h"
#include "world/WorldComponent.h"

namespace
{

// Timers whose magnitude falls below this are exactly 0.
constexpr float TimerEpsilon = 0.00001f;
// Input waits until both timers are below this.
constexpr float InputEpsilon = 0.0001f;

NString TitleString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString("TavrinTitleMenu"),
	                                         NHashedString(key));
}

bool RootFlag(const char* name)
{
	NConfigFile* config = NConfigFile::GetInstance();
	return config != nullptr && config->GetVariableValue_Bool(gNullStr, NHashedString(name));
}

// Moves the timer towards 0 from either side and stops there: with delta 0.1, 0.5 becomes 0.4 and
// -0.5 becomes -0.4, while 0.05 becomes 0 and not -0.05. Crossing zero would flip the sign that
// tells the two stage switches apart.
void SettleTimer(float& timer, float delta)
{
	if (std::fabs(timer) < TimerEpsilon)
		timer = 0.0f;
	else if (timer > 0.0f)
		timer = std::fmax(timer - delta, 0.0f);
	else
		timer = std::fmin(timer + delta, 0.0f);
}

// The demonstration run of demo mode: the zero-content campaign in the profile "etc", the player on the
// room's start, hidden behind the level's title card.
void StartDemoRun()
{
	FrontEndHost* game = FrontEndHost::Installed();
	GameHost* shared = GameHost::Installed();
	if (game == nullptr || shared == nullptr)
		return;
	game->SetSaveProfile(NHashedString("etc"));
	NSubPalMgr::GetInstance()->SetFadePct(1.0f);
	game->PreSelectZeroContent();
	if (WorldComponent* world = shared->GetWorldComponent())
	{
		// Read after PreSelectZeroContent, so the file committed here is the one that stands once
		// that choice is made.
		world->NextLoc.Campaign = game->GetCampaignFile().GetHashed();
		// A demonstration run plans its own session and starts in the first map's start room, as a run
		// from a save slot does: committing the campaign alone leaves no map to generate and a black screen.
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bRoomChange = true;
		flags.bNewSession = true;
		world->CommitPending(NString("ThreeSlot"), flags);
	}
	NEntity* player = shared->GetPlayer();
	if (PlayerBase* base = player != nullptr ? Cast<PlayerBase>(player) : nullptr)
		if (shared->GetStartList() != nullptr)
			base->OnRoomLoad(*shared->GetStartList(), gNullStr);
	if (player != nullptr)
	{
		if (BGMusicComponent* music = player->GetComponent<BGMusicComponent>())
			music->SetAutoPlay(false);
		if (NRenderableComponent* renderables = player->GetComponent<NRenderableComponent>())
			renderables->SetVisibility(false);
		if (NScriptComponent* script = player->GetComponent<NScriptComponent>())
			script->RunFunction(NString("OnNewGameStart"), player->GetHandle(), NHandle());
	}
	if (NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance())
		subroutines->RunSubroutine(new Staging_LevelTitleCard(true, -1.0f, false, Staging_LevelTitleCard::PackageMap()),
		                           gNullStr, -1);
}

} // namespace

// The logo stays hidden and the tune stopped until Handle gets MenuMsg_Opened. With
// skipPressStart, SetUpMenu(false) builds the buttons without slide or fade, so CanAcceptInput is
// true at once; otherwise FadeInTimer starts at 1.5 and holds input until OnDraw has run it down.
TavrinTitleScreenMenu::TavrinTitleScreenMenu(bool skipPressStart)
{
	NUtilVector<NHashedString> definitions;
	definitions.push(NHashedString("Logo.ndd"));
	// A missing file builds nothing; a built object that is no entity counts as no logo.
	Logo = NEntityFactory::BuildEntity<NEntity>(definitions, NHandle(), NGUIDComponent::NoGUID);
	if (Logo != nullptr)
	{
		if (NSpatialComponent* spatial = Logo->GetComponent<NSpatialComponent>())
		{
			// The sprite camera draws world y 0 at the foot of the 32-row HUD strip: the logo's middle stands
			// at y 88 of the game screen, clear of the buttons' box below it.
			spatial->Game_Curr.Position.x = 128.0f;
			spatial->Game_Curr.Position.y = 88.0f - 32.0f;
			spatial->Init();
		}
		SetLogoVisible(false);
		if (FrontEndHost* game = FrontEndHost::Installed())
			game->StopTitleTheme();
	}
	bCancelLocked = true;
	bPressStartStage = !skipPressStart;
	if (skipPressStart)
		SetUpMenu(false);
	else
	{
		AddPressStartButton();
		SetPressStartText(false);
		FadeInTimer = FadeInSeconds;
	}
}

TavrinTitleScreenMenu::~TavrinTitleScreenMenu()
{
	if (NAudioMgr* audio = NAudioMgr::GetInstance())
		audio->UnloadSound(NHashedString("Drellwick Stinger"));
	if (Logo != nullptr)
		NEntityFactory::DestroyEntity(Logo);
	Logo = nullptr;
}

void TavrinTitleScreenMenu::AddPressStartButton()
{
	PressStartButton = new NOmniButton();
	PressStartButton->Name = NHashedString("PressStart");
	AddButton(PressStartButton);
}

void TavrinTitleScreenMenu::SetUpMenu(bool animate)
{
	FadeInTimer = 0.0f;
	DemoIdleTimer = 0.0f;
	// Null is how SetPressStartText, OnDraw, OverrideTitleYOffset and OverrideMenuOpacity know
	// that the prompt is gone; the button itself went with the caller's ClearButtons.
	PressStartButton = nullptr;
	bPressStartStage = false;
	bQuitRequested = false;
	StageTransition = animate ? TransitionSeconds : 0.0f;
	// A new stage says when it takes input, even when the frame that began its slide also ends it.
	bWasAcceptingInput = false;

	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	const bool dev = RootFlag("DevMode");
	const bool demo = RootFlag("DemoMode");
	const int count = dev ? 4 : 3;
	// Shifts the column up by half its length and one row more. Three rows start at -2.5, giving y
	// 528, 572.8 and 617.6; the fourth row of developer mode moves the start to -3 and y 505.6.
	float row = -0.5f * static_cast<float>(count) - 1.0f;
	struct Row
	{
		const char* Name;
		bool Present;
	};
	const Row rows[] = {{"PlayGame", true}, {"Debug", dev}, {"Options", !demo}, {"Exit", !demo}};
	for (const Row& entry : rows)
	{
		if (!entry.Present)
			continue;
		NMenuButton* button = new NMenuButton();
		button->SetText(TitleString(entry.Name));
		button->SetLocation(Pin_Center, 512.0f, 640.0f + 44.8f * row);
		button->SetFont(font);
		button->SetScale(0.8f);
		button->Name = NHashedString(entry.Name);
		AddButton(button);
		row += 1.0f;
	}
	NMenuUnderlay* underlay = AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	if (animate)
		underlay->SetVisible(true);
	SetButtonBackgroundVisibility(animate);
}

// GetString runs before the early return, so the cached control string is refreshed in the button
// stage too, where the text stays untouched. ReturnToPrompt passes force so that a change noticed
// meanwhile still reaches the text.
void TavrinTitleScreenMenu::SetPressStartText(bool force)
{
	PromptControl.group = NHashedString("VisOnly");
	PromptControl.control = NHashedString("PressStart");
	bool rebuilt = false;
	const NString* input = PromptControl.GetString(&rebuilt);
	if (PressStartButton == nullptr || !(rebuilt || force))
		return;
	PressStartText = TitleString("PressStart").Replace(NString("%s"), input != nullptr ? *input : NString());
}

// Absolute values are needed because StageTransition is negative on the way back to the prompt; a
// plain less-than test would let keys through during that whole switch.
bool TavrinTitleScreenMenu::CanAcceptInput() const
{
	return std::fabs(StageTransition) < InputEpsilon && std::fabs(FadeInTimer) < InputEpsilon;
}

// The title acts first and the base menu gets the message afterwards, even an Accept or Cancel
// that came too early and was dropped here. Calls can nest, as OnDraw sends its idle Cancel
// through this method.
void TavrinTitleScreenMenu::Handle(const EMenuMessage& message, void* data)
{
	FrontEndHost* game = FrontEndHost::Installed();
	switch (message.Code)
	{
	case MenuMsg_Accept:
		if (!CanAcceptInput())
			++SoundsToSkip;
		else
			OnAccept();
		break;
	case MenuMsg_Cancel:
		if (CanAcceptInput())
			OnCancel();
		break;
	case MenuMsg_Opened:
		NDefaultMenuHost::CallOnTitleScreenOpened(this);
		SetLogoVisible(true);
		if (game != nullptr)
			game->PlayTitleTheme();
		SetButtonBackgroundVisibility(true);
		break;
	case MenuMsg_Closed:
	case MenuMsg_Covered:
		// Uncovered again, it says anew when it takes input.
		bWasAcceptingInput = false;
		SetLogoVisible(false);
		if (game != nullptr)
			game->StopTitleTheme();
		SetButtonBackgroundVisibility(false);
		if (bDemoStarted)
			StartDemoRun();
		break;
	case MenuMsg_Revealed:
		SetLogoVisible(true);
		if (game != nullptr)
			game->PlayTitleTheme();
		if (bQuitRequested)
		{
			bQuitRequested = false;
			NDefaultMenuHost::CallQuitGame();
		}
		SetButtonBackgroundVisibility(true);
		break;
	case MenuMsg_Draw:
		OnDraw();
		break;
	default:
		break;
	}
	NGameMenu::Handle(message, data);
	TraceMenuMessage(*this, "Title screen", message);
}

void TavrinTitleScreenMenu::OnAccept()
{
	const NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	// Copied because ClearButtons below drops the button that selected points to.
	const NHashedString name = selected->Name;
	FrontEndHost* game = FrontEndHost::Installed();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	if (name == NHashedString("PressStart"))
	{
		DemoIdleTimer = 0.0f;
		ClearButtons();
		ClearUnderlays();
		SetUpMenu(true);
	}
	else if (name == NHashedString("PlayGame"))
	{
		menus->CloseAll(MenuNav_Forward);
		if (game != nullptr)
			game->ResetGame(false);
		NSerialResource::GetInstance()->ClearMemory();
		if (game != nullptr)
			game->OnNewGameStart();
		if (RootFlag("DemoMode"))
		{
			// Set before the CloseAll below, since Handle starts the demo run only if the flag
			// already stands when this menu is closed or covered.
			bDemoStarted = true;
			NSubPalMgr::GetInstance()->SetFadePct(1.0f);
			menus->CloseAll(MenuNav_Back);
			return;
		}
		NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
		// An older screen is finished before the new one is registered: ThreeSlot::Deinit sets the
		// game's screen pointer to null, and running later it would wipe out the new pointer.
		subroutines->FinishSubroutine(NHashedString(ThreeSlot::Name));
		ThreeSlot* screen = new ThreeSlot();
		if (game != nullptr)
			game->SetThreeSlotScreen(screen);
		subroutines->RunSubroutine(screen, NHashedString(ThreeSlot::Name), -1);
	}
	else if (name == NHashedString("Debug"))
	{
		GameHost* shared = GameHost::Installed();
		if (RootFlag("DemoMode") || shared == nullptr || shared->GetPlayer() == nullptr)
			OnConfirmedNewGame(this);
		else
			Ask(NString::ResolveEscapeChars(TitleString("ConfirmNewGame")), &TavrinTitleScreenMenu::OnConfirmedNewGame);
	}
	else if (name == NHashedString("Options"))
		menus->OpenMenu(NDefaultMenuHost::CallGetOptionsMenu(), MenuNav_Forward);
	else if (name == NHashedString("Exit"))
		Ask(TitleString("ConfirmExit"), &TavrinTitleScreenMenu::OnConfirmedQuit);
}

void TavrinTitleScreenMenu::OnCancel()
{
	DemoIdleTimer = 0.0f;
	if (bPressStartStage)
	{
		ClearButtons();
		ClearUnderlays();
		SetUpMenu(true);
		return;
	}
	ReturnToPrompt();
}

// The counterpart of SetUpMenu: a negative StageTransition makes OverrideBackdropOpacity fade the
// backdrop out, where a positive one fades it in. The prompt is selected at the end so that
// OnAccept finds it through SelectedIndex.
void TavrinTitleScreenMenu::ReturnToPrompt()
{
	bPressStartStage = true;
	StageTransition = -TransitionSeconds;
	FadeInTimer = 0.0f;
	bQuitRequested = false;
	bWasAcceptingInput = false;
	ClearButtons();
	ClearUnderlays();
	AddPressStartButton();
	SetPressStartText(true);
	Select(0);
}

void TavrinTitleScreenMenu::OnDraw()
{
	// OnAccept has set the fade to full for the demo; going on would reach the branch below that
	// writes 0 whenever no opening fade runs, and uncover the picture.
	if (bDemoStarted)
		return;
	NBaseGame* base = NBaseGame::GetInstance();
	const float delta = base != nullptr ? base->FrameDelta : 0.0f;
	if (!bPressStartStage && RootFlag("DemoMode"))
	{
		DemoIdleTimer += delta;
		if (DemoIdleTimer >= DemoIdleSeconds)
		{
			NLogf("Title screen idle: no input at the buttons for %.2f s; back to the prompt",
			      static_cast<double>(DemoIdleTimer));
			// Put far below the limit before the Cancel, so one idle spell sends one message;
			// OnCancel sets it back to 0 once the Cancel is accepted.
			DemoIdleTimer = -10000.0f;
			Handle(EMenuMessage(MenuMsg_Cancel), nullptr);
		}
	}
	SettleTimer(StageTransition, delta);
	// Each step of FadeInTimer also writes the screen fade: 1 with 1.5 s left, Smootherstep(0.5) =
	// 0.5 with 0.75 s left, and 0 on every frame once it has run out.
	if (std::fabs(FadeInTimer) < TimerEpsilon)
	{
		FadeInTimer = 0.0f;
		NGameView::Get().SetSceneFade(1.0f);
		NSubPalMgr::GetInstance()->SetFadePct(0.0f);
	}
	else if (FadeInTimer > 0.0f)
	{
		FadeInTimer = std::fmax(FadeInTimer - delta, 0.0f);
		NGameView::Get().SetSceneFade(1.0f);
		NSubPalMgr::GetInstance()->SetFadePct(Smootherstep(FadeInTimer / FadeInSeconds));
	}
	// Counts on through both stages without a reset, so a prompt that returns after the first 1.5
	// s does not rise or fade in again.
	MenuTime += delta;
	// The key checks wait for these lines before they press anything: said once the menus' own fade
	// has ended too, as the menu manager hands no key to any menu while a fade runs (a key pressed
	// between the title's readiness and the end of that fade was lost).
	const NMenuMgr* menus = NMenuMgr::Instance;
	const bool accepting =
	    CanAcceptInput() && (menus == nullptr || (menus->AcceptingInput() && menus->TopMenu() == this));
	if (accepting && !bWasAcceptingInput)
		NLog(bPressStartStage ? "Title screen takes input: prompt" : "Title screen takes input: buttons");
	bWasAcceptingInput = accepting;
	SetPressStartText(false);
	if (PressStartButton == nullptr || !CanAcceptInput())
		return;
	NFont* font = base != nullptr ? base->GetDefaultInGameFont() : nullptr;
	if (font == nullptr)
		return;
	const int length = static_cast<int>(PressStartText.GetLength());
	float width = 0.0f, height = 0.0f;
	font->MeasureText_Legacy(PressStartText.getString(), length, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	const NColor8 white(248, 248, 248, 255);
	font->DrawShadowedText_Legacy(PressStartText.getString(), length, 128.0f - width * 0.5f, 168.0f, 1.0f, 1.0f, white,
	                              white, false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

void TavrinTitleScreenMenu::Ask(const NString& text, void (*yes)(NGameMenu*))
{
	NDefaultConfirmationMenu* question = NDefaultMenuHost::CallGetConfirmationMenu(false);
	if (question == nullptr)
		return;
	question->SetConfirmationText(text);
	question->CallbackMenu = this;
	question->YesCallback = yes;
	NMenuMgr::GetInstance()->OpenMenu(question, MenuNav_Forward);
}

// Runs as the question's callback and also directly from OnAccept. The campaigns are counted
// before ClearMemory, so the outcomes with none or several return without reaching it.
void TavrinTitleScreenMenu::OnConfirmedNewGame(NGameMenu* menu)
{
	NUtilVector<EnumeratedCampaign> campaigns;
	CampaignEnumeration::EnumerateCampaigns(campaigns);
	NMenuMgr* menus = NMenuMgr::GetInstance();
	if (campaigns.Count >= 2)
	{
		menus->OpenMenu(new CampaignMenu(), MenuNav_Forward);
		return;
	}
	// With no campaign there is nothing to choose a character for: the title stays as it is.
	if (campaigns.Count == 0)
	{
		NLogDevError("New game: no campaign file was found; the title stays");
		return;
	}
	if (TavrinTitleScreenMenu* title = dynamic_cast<TavrinTitleScreenMenu*>(menu))
		title->SetLogoVisible(false);
	NSerialResource::GetInstance()->ClearMemory();
	FrontEndHost* game = FrontEndHost::Installed();
	if (game != nullptr)
	{
		game->OnNewGameStart();
		game->SetCampaignFile(campaigns.Data[0].FileName);
	}
	NUtilVector<CharacterInfo> characters;
	CharSelMenu::EnumerateCharacters(characters);
	menus->OpenMenu(new CharSelMenu(characters), MenuNav_Forward);
}

// The flag is set before CloseAll, so it already stands if MenuMsg_Revealed arrives during that
// call; Handle then does the quitting.
void TavrinTitleScreenMenu::OnConfirmedQuit(NGameMenu* menu)
{
	if (TavrinTitleScreenMenu* title = dynamic_cast<TavrinTitleScreenMenu*>(menu))
		title->bQuitRequested = true;
	NMenuMgr::GetInstance()->CloseAll(MenuNav_Back);
}

bool TavrinTitleScreenMenu::FilterScroll(MenuNavigation navigation, MenuState state)
{
	return state == MenuState_FadingIn && navigation == MenuNav_Forward && !bContinuityScroll;
}

// A switch lasts 0.5, so the factor 2 stretches it to the full range. Towards the buttons, 0.5,
// 0.25 and 0 give opacity 0, 0.5 and 1; back to the prompt, -0.5, -0.25 and 0 give 1, 0.5 and 0.
// At rest in the button stage the caller's opacity stands.
void TavrinTitleScreenMenu::OverrideBackdropOpacity(float& opacity, bool)
{
	if (std::fabs(StageTransition) < TimerEpsilon)
	{
		StageTransition = 0.0f;
		if (bPressStartStage)
			opacity = 0.0f;
	}
	else if (StageTransition > 0.0f)
		opacity = 1.0f - 2.0f * StageTransition;
	else
		opacity = -2.0f * StageTransition;
}

// The sign is dropped, so both switches move the same way: 0.5 and -0.5 give 1, 0.25 gives 0.5. At
// rest the caller's offset stands.
void TavrinTitleScreenMenu::OverrideYOffset(float& offset)
{
	if (std::fabs(StageTransition) < TimerEpsilon)
	{
		StageTransition = 0.0f;
		return;
	}
	offset = Smootherstep(2.0f * std::fabs(StageTransition));
}

void TavrinTitleScreenMenu::OverrideTitleYOffset(float& offset)
{
	if (PressStartButton == nullptr)
	{
		offset = 0.0f;
		return;
	}
	const float t = std::fmin(std::fmax(MenuTime / FadeInSeconds, 0.0f), 1.0f);
	offset = -0.2f * (1.0f - t) * (1.0f - t);
}

// The demo step maps 1 to 1, 0.6 to 0.5 and 0.2 to 0, so the menu is gone while the opacity passed
// in still has a fifth left.
void TavrinTitleScreenMenu::OverrideMenuOpacity(float& opacity)
{
	if (PressStartButton != nullptr)
		opacity = std::fmin(std::fmax(MenuTime / FadeInSeconds, 0.0f), 1.0f);
	if (bDemoStarted)
		opacity = std::fmin(std::fmax((opacity - 0.2f) * 1.25f, 0.0f), 1.0f);
}

// The clamp comes first because the polynomial leaves [0, 1] outside that range. For 0.25 it gives
// 0.015625 * 6.625, about 0.104.
float TavrinTitleScreenMenu::Smootherstep(float s)
{
	const float x = std::fmin(std::fmax(s, 0.0f), 1.0f);
	return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
}

void TavrinTitleScreenMenu::SetLogoVisible(bool visible)
{
	if (Logo == nullptr)
		return;
	if (NRenderableComponent* renderables = Logo->GetComponent<NRenderableComponent>())
		renderables->SetVisibility(visible);
}
