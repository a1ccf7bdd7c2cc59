#pragma once

#include "base/DoorLink.h"
#include "core/NEntity.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

// Where a generated door leads: the room and the door at the other end of its door link.
struct DoorWiring
{
	// The room the door's teleport targets; (0, 0) when no link matches.
	NPoint TargetRoom;
	// "_AUTO_DOOR_<n>_SideA" or "_SideB" of the matching link, empty when none matches.
	NString OwnName;
	NString TargetName;
};

// The proxy's room: the current room plus (floor(x / 256), floor(y / 208)) of the proxy's position. False,
// with a Dev Error naming the proxy's file (the first definition of proxy, which may be null), the
// coordinate and its value, where that is no room cell (a position not a number, infinite or past the
// cells' range): damaged content, whose door is left as leftOut says ("unbuilt", "unwired"); room is then
// unchanged.
[[nodiscard]] bool GetDoorProxyRoom(const NPoint& currentRoom, const NVec3& proxyPosition, const NEntity* proxy,
                                    const char* leftOut, NPoint& room);
// The wiring of a door in room: every link whose side A (from) or side B (to) is that room names the door, in
// list order, so the last matching link wins; side A is tested first within a link.
DoorWiring WireDoor(const NUtilVector<DoorLink>& links, const NPoint& room);
