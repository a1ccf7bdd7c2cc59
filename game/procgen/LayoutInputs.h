#pragma once

#include "base/ProcGenDetails.h"
#include "core/NString.h"

#include <cstdint>

class NDefFileNode;

// The developer's inputs of a level layout without a session: a plan text and a door list. The text
// forms are described in tools/mapgen/README.md.

// Limits of a set piece's half size in a plan text, in rooms.
constexpr int32_t PlanHalfSizeMin = 0;
constexpr int32_t PlanHalfSizeMax = 32;

// Reads a plan text of length bytes (zero bytes are ordinary characters) into the narrator flags and half
// sizes and the miniboss and boss halves of plan; other fields keep their values. False at the first
// fault, with error "source:line: field "name": reason"; plan may then be partly written.
[[nodiscard]] bool ReadLayoutPlan(const char* text, int32_t length, const char* source, ProcGenDetails& plan,
                                  NString& error);

// Reads a door list, definition text as content/ writes it, into root (replaced): its first "Doors"
// element holds one element per door with the keys "SideA", "SideB" and "RoomType". A list without a
// "Doors" element, or with no entries, is read as an empty list. False when an entry lacks one of the
// three keys, with error "source:line: field "name": missing in door entry N" (N counted from 0).
[[nodiscard]] bool ReadDoorList(const char* text, int32_t length, const char* source, NDefFileNode& root,
                                NString& error);
