#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NDelegate.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "ui/NMenu.h"

class NGameMenu;
class NMenuBackdrop;

// The menu manager: the process-wide owner of the stack of open menus, of which only the top one is
// shown and takes input. Menus ask it to open a menu, close the top one or close all; the requests
// queue and run between fades. It fades the top menu in and out, slides it sideways meanwhile, turns
// the "Menus" controls and the mouse into menu messages, and owns the backdrop behind the menus. The
// application calls Update (engine time) early in each frame and DoInput after the game steps.
// Main thread only.
class NMenuMgr
{
public:
	// One queued request.
	struct APIMessage
	{
		// 1 open, 2 close, 3 close all.
		int32_t Kind = 0;
		// The menu to open (owned by the manager once queued); null for the other kinds.
		NGameMenu* Menu = nullptr;
	};
	enum : int32_t
	{
		Request_Open = 1,
		Request_Close = 2,
		Request_CloseAll = 3,
	};

	// The manager; created on first use. Never null.
	static NMenuMgr* GetInstance();
	// Deletes the manager and clears Instance; nothing when none exists.
	static void DestroyInstance();
	static NMenuMgr* Instance;

	// Creates the backdrop (hidden, in the menu backdrop group) when a renderer is initialised.
	NMenuMgr();
	// Closes every menu (each receives MenuMsg_Closed; requests from those handlers are refused),
	// then deletes the backdrop with its material and buffers.
	~NMenuMgr();
	NMenuMgr(const NMenuMgr&) = delete;
	NMenuMgr& operator=(const NMenuMgr&) = delete;

	// ---- Requests ----

	// Queue a request and remember the navigation; refused and logged while Update runs. A queued
	// menu belongs to the manager; a refused one stays its opener's. OpenMenu then calls
	// dPreOpenMenu.
	void OpenMenu(NGameMenu* menu, MenuNavigation navigation);
	void CloseMenu(MenuNavigation navigation);
	void CloseAll(MenuNavigation navigation);
	// Sets both continuity flags of every menu whose open is queued.
	void FakeContinuity(bool backdropFlag, bool slideFlag);

	// ---- Per frame ----

	// Runs the queue between fades, advances the fade, sizes the backdrop and draws the top menu.
	// now: engine time in seconds.
	void Update(float now);
	// Turns this frame's "Menus" controls and mouse into messages to the top menu's input handler.
	void DoInput();
	// Sends the navigation messages of one frame's axes and buttons.
	void ProcessInput(float horizontal, float vertical, bool accept, bool cancel, bool next);
	// Sends MenuMsg_Mouse when clicked, released or moved (squared motion above 1e-6).
	void ProcessMouseInput(NVec2 position, NVec2 motion, bool clicked, bool held, bool released);

	// ---- Queries ----

	// Handle on the top menu's current input handler; nothing without a top menu. Identical.
	void MessageTopMenu(const EMenuMessage& message, void* data);
	void MessageInputHandler(const EMenuMessage& message, void* data);
	// The top of the stack, or null.
	NGameMenu* TopMenu() const { return Menus.Count != 0 ? Menus.Data[Menus.Count - 1] : nullptr; }
	NGameMenu* GetTopMenu() const { return TopMenu(); }
	void InitInputForNewMenu() {}
	// True when no menu is stacked and no open is queued.
	bool Empty() const;
	bool IsTitleScreenOpen() const;
	bool IsClosingAll() const;
	bool IsAnyMenuOpening() const;
	// False while a fade runs.
	bool AcceptingInput() const { return State == MenuState_Idle; }
	// Ends any transition at once.
	void Ready();
	// Start the top menu's fade; true when one started.
	bool FadeInTopMenu();
	bool FadeOutTopMenu();
	// Recomputes the colour, then MenuMsg_Draw to the top menu.
	void DrawMenu();
	// The opacity after the top menu's OverrideMenuOpacity.
	float GetOpacity() const;
	// The backdrop's opacity in [0, 1]; the flag travels on to OverrideBackdropOpacity.
	float GetOpacityForBackdrop(bool flag) const;
	// Pass the value to the top menu's override of the same name; nothing without a menu.
	void OverrideXOffset(float& offset);
	void OverrideYOffset(float& offset);
	void OverrideTitleYOffset(float& offset);
	float HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame() const;
	// Deletes every stacked and queued menu without messages; empties stack and queue.
	void PrepareForShutdown();

	// The top menu's sideways offset during a fade, in the units of the menu frame's x offset.
	float GetSlideOffset() const { return SlideOffset; }
	// The colour menus multiply their drawing by: opaque white with the fade in alpha.
	NColor8 GetColor() const { return Color; }
	MenuState GetState() const { return State; }

	// ---- Fields ----

	// Played on every selection move, Accept and end of editing; empty by default.
	NHashedString MenuSound;
	// Render pixels, as read by the previous input pass.
	NVec2 LastMousePos;
	// Where DoInput found the "Menus" group and its eight controls last frame (see the hinted look-ups
	// of NControlConfig), in the order of the names in DoInput.
	uint32_t MenusGroupHint = 0;
	// The height last given to Backdrop (none yet: below every height).
	float BackdropHeight = -1.0f;
	uint32_t MenuControlHints[8] = {};
	// Called at the end of every queue run, and whenever OpenMenu queues a menu.
	NDelegate<VOID_TYPE> dPostMessages;
	NDelegate<VOID_TYPE> dPreOpenMenu;
	NUtilVector<APIMessage> Queue;
	bool bRequestsAllowed = true;
	MenuState State = MenuState_Idle;
	MenuNavigation Navigation = MenuNav_Forward;
	// Bottom first; owned.
	NUtilVector<NGameMenu*> Menus;
	// Only whether it is null is used: it may name a deleted menu.
	NGameMenu* PreviousTop = nullptr;
	float FadeStart = 0.0f;
	float Opacity = 1.0f;
	NColor8 Color = NColor8(255, 255, 255, 255);
	float SlideOffset = 0.0f;
	// Owned; null without a renderer.
	NMenuBackdrop* Backdrop = nullptr;
	// The time of the latest Update, which fades start from and are measured against.
	float Now = 0.0f;

private:
	// Makes the hidden backdrop when a renderer is initialised and there is none yet.
	void CreateBackdrop();
	void RefuseRequest(const char* line) const;
	void RunQueue();
	// Fade-in of the top menu after a push or pop, unless skipped.
	void StartFadeIn(NGameMenu* menu);
	void EndTransition();
	void RecomputeColor();
	void RecomputeSlideOffset();
	void SetBackdropVisible(bool visible);
};
