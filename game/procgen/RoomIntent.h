#pragma once

#include <cstdint>

// What a generated board is for; a region made from the board keeps it as its kind.
enum RoomIntent : int32_t
{
	RoomIntent_None = 0,           // no board: the dummy of TavrinProcGen::GetBoardAt
	RoomIntent_Ordinary = 1,       // corridor, shaft or plain door room: enemies
	RoomIntent_FirstNarrator = 2,  // start board with the plan's first narrator
	RoomIntent_MiddleNarrator = 3, // start board of the second section with the middle narrator
	RoomIntent_LastNarrator = 4,   // end board with the last narrator
	RoomIntent_StartOrEnd = 5,     // start or end board without a narrator: nothing placed
	RoomIntent_Side = 6,           // side board waiting for an intent (never made by the layout)
	RoomIntent_SideWaiting = 7,    // branch room or shop door room, given 8, 9, 10 or 14 later
	RoomIntent_Shop = 8,
	RoomIntent_Inn = 9,
	RoomIntent_Outpost = 10, // becomes 11 or 12
	RoomIntent_OutpostVanguard = 11,
	RoomIntent_OutpostSeeker = 12,
	RoomIntent_Challenge = 13, // challenge door room
	RoomIntent_Treasure = 14,
	RoomIntent_Miniboss = 15,
	RoomIntent_Boss = 16,
};

// Narrator, miniboss and boss boards (2, 3, 4, 15, 16): their side openings always lie in the lower half
// of a room edge, and their inside stays open space.
constexpr bool IsFixedDoorIntent(int32_t intent)
{
	return intent == RoomIntent_FirstNarrator || intent == RoomIntent_MiddleNarrator ||
	       intent == RoomIntent_LastNarrator || intent == RoomIntent_Miniboss || intent == RoomIntent_Boss;
}

// Boards that may hold a door or take people: 1, 5, 6 and 7.
constexpr bool IsDoorCandidateIntent(int32_t intent)
{
	return intent == RoomIntent_Ordinary || intent == RoomIntent_StartOrEnd || intent == RoomIntent_Side ||
	       intent == RoomIntent_SideWaiting;
}
