/*
 * Runs a stack of menus from a queue of requests, with fades between the changes. OpenMenu,
 * CloseMenu and CloseAll only append to the queue; a later Update fades the top menu out, then
 * RunQueue changes the stack, sends the menus their messages and starts the next fade-in. Opacity,
 * colour and slide offset all derive from State, FadeStart and Now, so these must be set before
 * the values are recomputed. DoInput passes controls and mouse to the top menu only while no fade
 * runs. Requests are refused while the queue and fades are processed, which keeps the queue stable
 * during a run.
 */
#include "ui/NMenuMgr.h"

#include <SDL.h>

#include "core/NCore.h"
#include "core/NLog.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "presentation/NGameView.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NVertBuf.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NConsoleBackdropMaterial.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuHost.h"

NMenuMgr* NMenuMgr::Instance = nullptr;

namespace
{

float Clamp01(float v)
{
	return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

bool KeyHeld(SDL_Scancode code)
{
	const NInputHandler* input = NInputHandler::Instance;
	return input != nullptr && input->CurrentState.Keys[code] != 0;
}

} // namespace

NMenuMgr* NMenuMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NMenuMgr();
	return Instance;
}

void NMenuMgr::DestroyInstance()
{
	// Instance stays set while the destructor runs, so a closing menu that calls GetInstance finds
	// this manager and does not create a second one.
	delete Instance;
	Instance = nullptr;
}

NMenuMgr::NMenuMgr()
{
	RecomputeSlideOffset();
	CreateBackdrop();
}

void NMenuMgr::CreateBackdrop()
{
	// The backdrop is a GL mesh: without a renderer (tools, tests) there is none, and a manager made
	// before the renderer makes it on its first update with one.
	NRenderer* renderer = NRenderer::Instance;
	if (Backdrop != nullptr || renderer == nullptr || !renderer->bInitialised)
		return;
	Backdrop = new NMenuBackdrop(EEnforcement_None);
	Backdrop->Material = new NConsoleBackdropMaterial(EEnforcement_None, true);
	renderer->AddRenderableToRenderGroup(Backdrop, NMenuHost::CallGetMenuBackdropGroupName());
	// Menus may have been opened before the renderer existed, so the visibility comes from the
	// stack.
	Backdrop->bVisible = Menus.Count != 0;
}

NMenuMgr::~NMenuMgr()
{
	// The close-all runs its handlers with requests refused: a request made there would grow the
	// queue being run, and no later run would ever carry it out.
	bRequestsAllowed = true;
	// Opens still waiting in the queue run before this request, so their menus are opened, then
	// closed and deleted with the rest.
	CloseAll(MenuNav_Back);
	bRequestsAllowed = false;
	RunQueue();
	if (Backdrop != nullptr)
	{
		// The renderer's groups must let go of the mesh before it is deleted.
		if (NRenderer::Instance != nullptr)
			NRenderer::Instance->RemoveRenderableFromAll(Backdrop);
		NMesh::DeleteWithResources(Backdrop);
		Backdrop = nullptr;
	}
	Queue.free();
	Menus.free();
}

void NMenuMgr::RefuseRequest(const char* line) const
{
	if (NCore::GetInstance() != nullptr && NCore::GetInstance()->DoLogging())
		NLog(line);
}

void NMenuMgr::OpenMenu(NGameMenu* menu, MenuNavigation navigation)
{
	if (!bRequestsAllowed)
	{
		RefuseRequest("Attempted to call NMenuMgr::OpenMenu during Update().");
		return;
	}
	// The direction takes effect at once although the request waits, so the latest request also
	// steers the slide of a fade already running.
	Navigation = navigation;
	APIMessage message;
	message.Kind = Request_Open;
	message.Menu = menu;
	Queue.push(message);
	// Called after the push, so a listener finds the menu in Queue and FakeContinuity can reach
	// it.
	dPreOpenMenu();
}

void NMenuMgr::CloseMenu(MenuNavigation navigation)
{
	if (!bRequestsAllowed)
	{
		RefuseRequest("Attempted to call NMenuMgr::CloseMenu() during Update().");
		return;
	}
	Navigation = navigation;
	APIMessage message;
	message.Kind = Request_Close;
	Queue.push(message);
}

void NMenuMgr::CloseAll(MenuNavigation navigation)
{
	if (!bRequestsAllowed)
	{
		RefuseRequest("Attempted to call NMenuMgr::CloseAll() during Update().");
		return;
	}
	Navigation = navigation;
	APIMessage message;
	message.Kind = Request_CloseAll;
	Queue.push(message);
}

void NMenuMgr::FakeContinuity(bool backdropFlag, bool slideFlag)
{
	for (uint32_t i = 0; i < Queue.Count; ++i)
	{
		if (Queue.Data[i].Kind == Request_Open && Queue.Data[i].Menu != nullptr)
		{
			Queue.Data[i].Menu->bContinuityBackdrop = backdropFlag;
			Queue.Data[i].Menu->bContinuityScroll = slideFlag;
		}
	}
}

void NMenuMgr::Update(float now)
{
	// Set before the queue runs, because a fade started there takes Now as its start time.
	Now = now;
	if (Backdrop == nullptr)
		CreateBackdrop();
	bRequestsAllowed = false;
	// Requests that arrive during a fade-out wait and join the run at its end. A fade-in does not
	// hold the queue: the fade-out replaces it.
	if (State != MenuState_FadingOut && Queue.Count != 0)
	{
		NGameMenu* top = TopMenu();
		if (Menus.Count == 0)
			RunQueue();
		// A top menu that cannot fade out would hold the queue back for good: it runs at once.
		else if (top == nullptr || top->FadeOutTime <= 0.0f)
			RunQueue();
		else
			FadeOutTopMenu();
	}
	// Fetched again because RunQueue may have deleted the menu found above.
	NGameMenu* top = TopMenu();
	if (State != MenuState_Idle && top != nullptr)
	{
		RecomputeColor();
		const bool fadingOut = State == MenuState_FadingOut;
		const float duration = fadingOut ? top->FadeOutTime : top->FadeInTime;
		// A fade of 0.25 s started at 10.0 still runs at 10.25 and ends on the first Update after
		// that. One started in this same Update has run for 0, so it is not ended here.
		if (now - FadeStart > duration)
		{
			if (fadingOut)
			{
				top->Handle(MenuMsg_FadeOutDone, nullptr);
				// The run may delete top, so it must not be used after this call.
				RunQueue();
				// A run that started no fade-in (a skipped null open, a menu without fade-in or with
				// a fade to skip) would leave the fade-out running and repeating its end.
				if (State == MenuState_FadingOut)
					EndTransition();
			}
			else
			{
				top->Handle(MenuMsg_FadeInDone, nullptr);
				EndTransition();
			}
		}
	}
	// An idle manager's colour is recomputed by the draw below; nothing between reads it.
	bRequestsAllowed = true;
	if (Backdrop != nullptr && Backdrop->bVisible)
	{
		// The backdrop's matrix is made again only when the height changes (the window was resized).
		const float height = (float)NGameView::Get().GetRenderHeight();
		if (height != BackdropHeight)
		{
			Backdrop->SetHeight(height);
			BackdropHeight = height;
		}
	}
	// Requests are allowed again by now, so a menu may ask for a change while drawing; it waits
	// for the next Update.
	DrawMenu();
}

void NMenuMgr::StartFadeIn(NGameMenu* menu)
{
	if (menu == nullptr || menu->FadeInTime <= 0.0f)
		return;
	// Fade-ins and fade-outs share this count: at 2, the next two attempts to start a fade in
	// either direction only lower it.
	if (menu->FadesToSkip > 0)
	{
		--menu->FadesToSkip;
		return;
	}
	State = MenuState_FadingIn;
	FadeStart = Now;
	RecomputeColor();
}

void NMenuMgr::EndTransition()
{
	// Opacity has to be back at 1 before the slide is recomputed, since the offset is derived from
	// it and only then comes out as 0.
	State = MenuState_Idle;
	FadeStart = 0.0f;
	Opacity = 1.0f;
	Color = NColor8(255, 255, 255, 255);
	RecomputeSlideOffset();
}

void NMenuMgr::SetBackdropVisible(bool visible)
{
	if (Backdrop != nullptr)
		Backdrop->bVisible = visible;
}

// Carries out the queued requests in order, then empties the queue. Both callers refuse requests
// beforehand, so message handlers cannot grow Queue while the loop walks it.
void NMenuMgr::RunQueue()
{
	bool opened = false;
	NGameMenu* revealed = nullptr;
	for (uint32_t i = 0; i < Queue.Count; ++i)
	{
		const APIMessage message = Queue.Data[i];
		if (message.Kind == Request_Open)
		{
			if (message.Menu == nullptr)
				continue;
			NGameMenu* top = TopMenu();
			if (top != nullptr)
			{
				// A menu opened earlier in this run has had no fade, so it gets both end messages
				// before being covered. With opens of A and B queued on an empty stack, A receives
				// Opened, FadeInDone, FadeOutDone and Covered, then B receives Opened.
				if (opened)
				{
					top->Handle(MenuMsg_FadeInDone, nullptr);
					top->Handle(MenuMsg_FadeOutDone, nullptr);
				}
				else if (revealed != nullptr)
				{
					top->Handle(MenuMsg_FadeOutDone, nullptr);
					revealed = nullptr;
				}
				top->Handle(MenuMsg_Covered, nullptr);
			}
			PreviousTop = top;
			// Pushed before Opened is sent, so TopMenu already returns the new menu inside its
			// handler.
			Menus.push(message.Menu);
			message.Menu->Handle(MenuMsg_Opened, nullptr);
			StartFadeIn(message.Menu);
			// Only a menu opened on an empty stack shows the backdrop and pauses; later ones find
			// both done.
			if (Menus.Count == 1)
			{
				SetBackdropVisible(true);
				NMenuHost::CallPauseGame(true);
			}
			opened = true;
		}
		else if (message.Kind == Request_Close)
		{
			if (NGameMenu* top = TopMenu())
			{
				// The menu handles Closed while still on the stack and leaves it before the
				// delete, so TopMenu does not return it afterwards.
				top->Handle(MenuMsg_Closed, nullptr);
				PreviousTop = top;
				--Menus.Count;
				delete top;
			}
			revealed = TopMenu();
			if (revealed != nullptr)
				revealed->Handle(MenuMsg_Revealed, nullptr);
			// The old transition ends first, so a revealed menu that starts no fade-in shows at
			// full opacity.
			EndTransition();
			StartFadeIn(revealed);
			if (Menus.Count == 0)
			{
				SetBackdropVisible(false);
				NMenuHost::CallPauseGame(false);
			}
		}
		else if (message.Kind == Request_CloseAll)
		{
			// Closes from the top down without sending Revealed to the menus below, as they go
			// too.
			while (NGameMenu* top = TopMenu())
			{
				top->Handle(MenuMsg_Closed, nullptr);
				PreviousTop = top;
				--Menus.Count;
				delete top;
			}
			EndTransition();
			SetBackdropVisible(false);
			NMenuHost::CallPauseGame(false);
		}
	}
	Queue.clear();
	// Listeners see an empty queue and the final stack, but their own requests are still refused
	// at this point.
	dPostMessages();
}

void NMenuMgr::RecomputeColor()
{
	NGameMenu* top = TopMenu();
	float opacity = 1.0f;
	if (top != nullptr)
	{
		// With a fade time of 0.5 s started at 10.0, Now = 10.125 gives 0.25 when fading in and
		// 0.75 when fading out. The clamp covers the frame that overshoots the end.
		if (State == MenuState_FadingIn)
			opacity = top->FadeInTime > 0.0f ? (Now - FadeStart) / top->FadeInTime : 1.0f;
		else if (State == MenuState_FadingOut)
			opacity = top->FadeOutTime > 0.0f ? 1.0f - (Now - FadeStart) / top->FadeOutTime : 0.0f;
		opacity = Clamp01(opacity);
	}
	// The member keeps the plain fade, which the slide uses. The menu's override changes only the
	// copy that becomes the alpha, so it cannot build up from frame to frame.
	Opacity = opacity;
	float shown = opacity;
	if (top != nullptr)
		top->OverrideMenuOpacity(shown);
	// The conversion truncates: 0.25 gives 63.75, stored as 63.
	Color = NColor8(255, 255, 255, (uint8_t)((int32_t)(shown * 255.0f) & 0xFF));
	RecomputeSlideOffset();
}

void NMenuMgr::RecomputeSlideOffset()
{
	NGameMenu* top = TopMenu();
	if (top != nullptr && top->FilterScroll(Navigation, State))
	{
		SlideOffset = 0.0f;
		return;
	}
	// The offset follows the fourth power of the missing opacity, so it shrinks fast at first:
	// opacity 0 gives 1, 0.5 gives 0.0625 and 1 gives 0. Going forward, a menu enters from the
	// positive side and leaves to the negative one; going back mirrors both.
	const float a = 1.0f - Opacity;
	const float ease = a * a * a * a;
	const bool fadingIn = State == MenuState_FadingIn;
	if (Navigation == MenuNav_Forward)
		SlideOffset = fadingIn ? ease : -ease;
	else if (Navigation == MenuNav_Back)
		SlideOffset = fadingIn ? -ease : ease;
	else
		SlideOffset = 0.0f;
}

void NMenuMgr::DoInput()
{
	const NVec2 mouse = NMenuHost::CallGetGameMousePos();
	if (State == MenuState_Idle)
	{
		NControlConfig* controls = NControlConfig::GetInstance();
		// This local name hides the member Menus, the stack, for the rest of the block.
		static const NHashedString Menus("Menus");
		// The order is fixed: the code below picks controls by index, and each index also selects
		// the remembered hint. The assertion checks only the number of names.
		static const NHashedString MenuControlNames[] = {
		    NHashedString("NavLeft"), NHashedString("NavRight"), NHashedString("NavUp"),  NHashedString("NavDown"),
		    NHashedString("NavNext"), NHashedString("Accept"),   NHashedString("Cancel"), NHashedString("Click")};
		static_assert(sizeof(MenuControlHints) ==
		                  sizeof(MenuControlNames) / sizeof(MenuControlNames[0]) * sizeof(MenuControlHints[0]),
		              "a hint per control");
		// The group and its controls are found where they were last frame, without a search.
		const NControlGroup* group = controls->GetQueryableGroup(Menus, MenusGroupHint);
		NNamedControl* found[7];
		for (int i = 0; i < 7; ++i)
			found[i] = NControlConfig::FindInGroup(group, MenuControlNames[i], MenuControlHints[i]);
		const bool left = NControlConfig::IsRepeating(found[0]);
		const bool right = NControlConfig::IsRepeating(found[1]);
		const bool up = NControlConfig::IsRepeating(found[2]);
		const bool down = NControlConfig::IsRepeating(found[3]);
		// Opposite directions held together cancel out to 0.
		const float horizontal = (left == right) ? 0.0f : (left ? -1.0f : 1.0f);
		const float vertical = (up == down) ? 0.0f : (up ? -1.0f : 1.0f);
		bool next = NControlConfig::IsRepeating(found[4]);
		bool accept = NControlConfig::IsDownEdge(found[5], 0.5f);
		const bool cancel = NControlConfig::IsDownEdge(found[6], 0.5f);
		if (KeyHeld(SDL_SCANCODE_LALT) || KeyHeld(SDL_SCANCODE_RALT))
			accept = false;
		if (KeyHeld(SDL_SCANCODE_LSHIFT) || KeyHeld(SDL_SCANCODE_RSHIFT))
			next = false;
		MessageTopMenu(MenuMsg_InputBegin, nullptr);
		ProcessInput(horizontal, vertical, accept, cancel, next);
		if (controls->primaryDevice == EHLD_KeyboardMouse)
		{
			const NNamedControl* click = NControlConfig::FindInGroup(group, MenuControlNames[7], MenuControlHints[7]);
			const bool released = NControlConfig::IsUpEdge(click, 0.5f);
			const bool clicked = NControlConfig::IsDownEdge(click, 0.5f);
			// The frame of the press counts as clicked and not as held, so the two flags are not
			// set together.
			const bool held = NControlConfig::IsDown(click, 0.5f) && !clicked;
			ProcessMouseInput(mouse, NVec2(mouse.x - LastMousePos.x, mouse.y - LastMousePos.y), clicked, held,
			                  released);
		}
		MessageTopMenu(MenuMsg_InputEnd, nullptr);
	}
	// Updated during fades as well, so the first input pass after a fade does not report all the
	// movement made meanwhile as one jump.
	LastMousePos = mouse;
}

void NMenuMgr::ProcessInput(float horizontal, float vertical, bool accept, bool cancel, bool next)
{
	// An axis at exactly 0.5 counts. Several messages can go out in one frame, and navigation
	// comes before Accept and Cancel, so those reach the menu after the move.
	if (horizontal >= 0.5f || horizontal <= -0.5f)
		MessageInputHandler(horizontal > 0.0f ? MenuMsg_NavRight : MenuMsg_NavLeft, nullptr);
	if (vertical >= 0.5f || vertical <= -0.5f)
		MessageInputHandler(vertical > 0.0f ? MenuMsg_NavDown : MenuMsg_NavUp, nullptr);
	if (next)
		MessageInputHandler(MenuMsg_NavNext, nullptr);
	if (accept)
		MessageInputHandler(MenuMsg_Accept, nullptr);
	if (cancel)
		MessageInputHandler(MenuMsg_Cancel, nullptr);
}

void NMenuMgr::ProcessMouseInput(NVec2 position, NVec2 motion, bool clicked, bool held, bool released)
{
	NMenuMouseData data;
	data.Position = position;
	data.Motion = NVec3(motion.x, motion.y, 0.0f);
	data.bClicked = clicked;
	data.bHeld = held;
	data.bReleased = released;
	// The threshold equals a movement of 0.001 pixels. A button held without movement sends
	// nothing.
	if (clicked || released || motion.x * motion.x + motion.y * motion.y > 1e-6f)
		MessageInputHandler(MenuMsg_Mouse, &data);
}

void NMenuMgr::MessageTopMenu(const EMenuMessage& message, void* data)
{
	// The handler is looked up for each message, so if one message switches it, the rest of the
	// frame goes to the new one. RunQueue's messages bypass this and go to the menu itself.
	if (NGameMenu* top = TopMenu())
		top->GetCurrentInputHandler()->Handle(message, data);
}

void NMenuMgr::MessageInputHandler(const EMenuMessage& message, void* data)
{
	MessageTopMenu(message, data);
}

bool NMenuMgr::Empty() const
{
	return Menus.Count == 0 && !IsAnyMenuOpening();
}

bool NMenuMgr::IsTitleScreenOpen() const
{
	// Searches the whole stack, so a title screen covered by other menus still counts.
	for (uint32_t i = 0; i < Menus.Count; ++i)
		if (Menus.Data[i] != nullptr && Menus.Data[i]->IsTitleScreenMenu())
			return true;
	return false;
}

bool NMenuMgr::IsClosingAll() const
{
	// Stays true while RunQueue carries the request out, because the queue is cleared only at the
	// end.
	for (uint32_t i = 0; i < Queue.Count; ++i)
		if (Queue.Data[i].Kind == Request_CloseAll)
			return true;
	return false;
}

bool NMenuMgr::IsAnyMenuOpening() const
{
	for (uint32_t i = 0; i < Queue.Count; ++i)
		if (Queue.Data[i].Kind == Request_Open)
			return true;
	return false;
}

void NMenuMgr::Ready()
{
	// Only the fade is ended; queued requests stay for the next Update.
	EndTransition();
}

bool NMenuMgr::FadeInTopMenu()
{
	NGameMenu* top = TopMenu();
	if (top == nullptr || top->FadeInTime <= 0.0f)
		return false;
	if (top->FadesToSkip > 0)
	{
		--top->FadesToSkip;
		return false;
	}
	State = MenuState_FadingIn;
	FadeStart = Now;
	RecomputeColor();
	return true;
}

bool NMenuMgr::FadeOutTopMenu()
{
	NGameMenu* top = TopMenu();
	if (top == nullptr || top->FadeOutTime <= 0.0f)
		return false;
	if (top->FadesToSkip > 0)
	{
		--top->FadesToSkip;
		return false;
	}
	State = MenuState_FadingOut;
	FadeStart = Now;
	RecomputeColor();
	return true;
}

void NMenuMgr::DrawMenu()
{
	// EndTransition sets plain white without asking the menu, so this brings its opacity override
	// back into the colour before drawing.
	RecomputeColor();
	MessageTopMenu(MenuMsg_Draw, nullptr);
}

float NMenuMgr::GetOpacity() const
{
	float value = Opacity;
	if (NGameMenu* top = TopMenu())
		top->OverrideMenuOpacity(value);
	return value;
}

float NMenuMgr::GetOpacityForBackdrop(bool flag) const
{
	float value = Menus.Count != 0 ? 1.0f : 0.0f;
	// Counts the menus involved in the coming change; the backdrop follows the fade only if there
	// is just one. Closing a lone menu leaves 1, so it fades along. Opening a second gives 2, so
	// it stays at 1 while the menus change in front of it.
	uint32_t concerned = Menus.Count;
	for (uint32_t i = 0; i < Queue.Count; ++i)
	{
		if (Queue.Data[i].Kind == Request_Open)
			++concerned;
		else if (Queue.Data[i].Kind == Request_CloseAll)
			concerned = 1;
	}
	NGameMenu* top = TopMenu();
	if (top == nullptr)
		return value;
	if (concerned == 1)
	{
		// PreviousTop is null only when the menu opened on an empty stack; a menu revealed by a
		// close leaves the backdrop at full opacity.
		if (State == MenuState_FadingIn && top->CanFadeBackgroundIn() && PreviousTop == nullptr)
			value = Opacity;
		else if (State == MenuState_FadingOut && top->CanFadeBackgroundOut())
			value = Opacity;
	}
	top->OverrideBackdropOpacity(value, flag);
	return value;
}

void NMenuMgr::OverrideXOffset(float& offset)
{
	if (NGameMenu* top = TopMenu())
		top->OverrideXOffset(offset);
}

void NMenuMgr::OverrideYOffset(float& offset)
{
	if (NGameMenu* top = TopMenu())
		top->OverrideYOffset(offset);
}

void NMenuMgr::OverrideTitleYOffset(float& offset)
{
	if (NGameMenu* top = TopMenu())
		top->OverrideTitleYOffset(offset);
}

float NMenuMgr::HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame() const
{
	NGameMenu* last = nullptr;
	bool anyOpen = false;
	for (uint32_t i = 0; i < Queue.Count; ++i)
	{
		if (Queue.Data[i].Kind == Request_Open)
		{
			anyOpen = true;
			// With several opens queued the last one answers, as it will end up on top of the
			// others.
			last = Queue.Data[i].Menu;
		}
	}
	if (!anyOpen)
		return 1.0f;
	return last != nullptr ? last->HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame() : 1.0f;
}

void NMenuMgr::PrepareForShutdown()
{
	// Unlike a close-all, this leaves the pause, the fade state and the backdrop's visibility as
	// they are.
	for (uint32_t i = Menus.Count; i > 0; --i)
		delete Menus.Data[i - 1];
	Menus.clear();
	// Menus whose open never ran are on no stack yet, so they are deleted through their requests.
	for (uint32_t i = 0; i < Queue.Count; ++i)
		if (Queue.Data[i].Kind == Request_Open)
			delete Queue.Data[i].Menu;
	Queue.clear();
	PreviousTop = nullptr;
}
