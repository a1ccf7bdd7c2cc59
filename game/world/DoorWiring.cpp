#include "world/DoorWiring.h"

#include <cmath>
#include <cstdio>

namespace
{

// Size of a room in world units.
constexpr float RoomWidth = 256.0f;
constexpr float RoomHeight = 208.0f;

NString DoorName(int link, const char* side)
{
	char name[48];
	std::snprintf(name, sizeof(name), "_AUTO_DOOR_%d_Side%s", link, side);
	return NString(name);
}

} // namespace

NPoint GetDoorProxyRoom(const NPoint& currentRoom, const NVec3& proxyPosition)
{
	return NPoint(currentRoom.x + static_cast<int32_t>(std::floor(proxyPosition.x / RoomWidth)),
	              currentRoom.y + static_cast<int32_t>(std::floor(proxyPosition.y / RoomHeight)));
}

DoorWiring WireDoor(const NUtilVector<DoorLink>& links, const NPoint& room)
{
	DoorWiring wiring;
	for (uint32_t n = 0; n < links.Count; ++n)
	{
		const DoorLink& link = links.Data[n];
		const NPoint roomA(link.fromX, link.fromY);
		const NPoint roomB(link.toX, link.toY);
		if (roomA == room)
		{
			wiring.TargetRoom = roomB;
			wiring.OwnName = DoorName(n, "A");
			wiring.TargetName = DoorName(n, "B");
		}
		else if (roomB == room)
		{
			wiring.TargetRoom = roomA;
			wiring.OwnName = DoorName(n, "B");
			wiring.TargetName = DoorName(n, "A");
		}
	}
	return wiring;
}
