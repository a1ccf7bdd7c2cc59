#pragma once

// A door link between generated rooms. Level generation fills in its ends; the tile world only keeps
// the list and empties it.
struct DoorLink
{
};
