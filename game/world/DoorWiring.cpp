#include "world/DoorWiring.h"

#include <cmath>
#include <cstdio>

#include "core/NLog.h"
#include "world/TavrinTile.h"

namespace
{

NString DoorName(int link, const char* side)
{
	char name[48];
	std::snprintf(name, sizeof(name), "_AUTO_DOOR_%d_Side%s", link, side);
	return NString(name);
}

} // namespace

bool GetDoorProxyRoom(const NPoint& currentRoom, const NVec3& proxyPosition, const NEntity* proxy, const char* leftOut,
                      NPoint& room)
{
	// The whole rooms the position lies away (divided in float, as the position is held), added to the
	// current cell in double, where the sum is exact: a cell past the int32 range, or none for a position
	// not a number, is told before anything is converted.
	const double x = static_cast<double>(currentRoom.x) + std::floor(proxyPosition.x / RoomWidth);
	const double y = static_cast<double>(currentRoom.y) + std::floor(proxyPosition.y / RoomHeight);
	const auto isCell = [](double cell) { return cell >= -2147483648.0 && cell <= 2147483647.0; };
	if (!isCell(x) || !isCell(y))
	{
		const char* file =
		    proxy != nullptr && proxy->DefFiles.Count > 0 ? proxy->DefFiles.Data[0].getString() : nullptr;
		NLogDevErrorf("\"%s\": the door's position %s \"%.9g\" lies in no room; the door is left %s.",
		              file != nullptr ? file : "", isCell(x) ? "Y" : "X",
		              static_cast<double>(isCell(x) ? proxyPosition.y : proxyPosition.x), leftOut);
		return false;
	}
	room = NPoint(static_cast<int32_t>(x), static_cast<int32_t>(y));
	return true;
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
