#pragma once

#include <cstdint>

#include "core/NVector.h"

// The menu framework's shared vocabulary: the messages the menu manager sends, the directions and
// click kinds of widgets, the manager's navigation and fade states, and the common base of menus
// and widgets. Menu space is 1024 x 768 units, y growing downward.

// Message codes; the gaps (0, 1, 12, 13) are never sent.
enum EMenuMessageCode : int32_t
{
	MenuMsg_InputBegin = 2,
	MenuMsg_InputEnd = 3,
	MenuMsg_NavUp = 4,
	MenuMsg_NavDown = 5,
	MenuMsg_NavLeft = 6,
	MenuMsg_NavRight = 7,
	MenuMsg_NavNext = 8,
	MenuMsg_Accept = 9,
	MenuMsg_Cancel = 10,
	MenuMsg_Mouse = 11,
	MenuMsg_Opened = 14,
	MenuMsg_Closed = 15,
	MenuMsg_Revealed = 16,
	MenuMsg_FadeOutDone = 17,
	MenuMsg_FadeInDone = 18,
	MenuMsg_Covered = 19,
	MenuMsg_Draw = 20,
	MenuMsg_BeginEdit = 21,
	MenuMsg_EndEdit = 22,
};

// One message: only its code. Travels by reference with an untyped pointer to extra data (null
// except for MenuMsg_Mouse, whose data is an NMenuMouseData).
struct EMenuMessage
{
	constexpr EMenuMessage(int32_t code) : Code(code) {}
	int32_t Code;
};

// The extra data of MenuMsg_Mouse.
struct NMenuMouseData
{
	// Render pixels, as the application reports the mouse.
	NVec2 Position;
	// Since the previous input pass; z is always 0.
	NVec3 Motion;
	// "Click" went down this frame; is down and did not go down this frame; went up this frame.
	bool bClicked = false;
	bool bHeld = false;
	bool bReleased = false;
};

enum EMoveDirection : int32_t
{
	Move_Up = 0,
	Move_Down = 1,
	Move_Left = 2,
	Move_Right = 3,
	Move_Next = 4,
};

// What a mouse click on a widget does; any other value only selects.
enum EMenuClickKind : int32_t
{
	Click_Accept = 0,
	Click_Horizontal = 1,
	Click_Vertical = 2,
	Click_Drag = 3,
};

enum MenuNavigation : int32_t
{
	MenuNav_Forward = 0,
	MenuNav_Back = 1,
};

enum MenuState : int32_t
{
	MenuState_Idle = 0,
	MenuState_FadingIn = 1,
	MenuState_FadingOut = 2,
};

// Which point of a rectangle an anchor names; any other value places as Pin_Center.
enum EPinLocation : int32_t
{
	Pin_Center = 0,
	Pin_TopLeft = 1,
	Pin_Top = 2,
	Pin_TopRight = 3,
	Pin_Left = 4,
	Pin_Right = 5,
	Pin_BottomLeft = 6,
	Pin_Bottom = 7,
	Pin_BottomRight = 8,
};

// Left and top of a width x height rectangle whose pin point is at (x, y), rounded down.
void GetPinnedCorner(EPinLocation pin, float x, float y, float width, float height, float& left, float& top);

// The common base of menus and widgets.
class NMenuInputHandler
{
public:
	NMenuInputHandler() = default;
	virtual ~NMenuInputHandler() = default;
	NMenuInputHandler(const NMenuInputHandler&) = delete;
	NMenuInputHandler& operator=(const NMenuInputHandler&) = delete;

	// Reacts to one message; data as EMenuMessage tells. Runs inside the manager's Update or
	// DoInput; may queue manager requests but must not delete its owner.
	virtual void Handle(const EMenuMessage& message, void* data) = 0;

	// For a widget, the menu that holds it (set by NGameMenu::AddButton); null for a menu.
	NMenuInputHandler* OwnerHandler = nullptr;
};
