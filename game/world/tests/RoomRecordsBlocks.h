#pragma once

// Room record blocks as a save holds them, written by hand so that a test can damage them: "DynEnt"
// nodes and the "DynEntRec" block of one campaign and map.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/NDefFileNode.h"

namespace roomrecords
{

inline NDefFileNode Node(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode out;
	out.Name = NHashedString(name, false);
	for (const auto& key : keys)
		out.SetKeyValue(NHashedString(key.first, false), key.second);
	return out;
}

// A "DynEnt" node: the GUID text and its one definition name.
inline NDefFileNode Record(const std::string& guid, const std::string& defFile)
{
	NDefFileNode record = Node("DynEnt", {{"GUID", guid.c_str()}});
	record.AddChild(Node("DefFile", {{"DefFile", defFile.c_str()}}));
	return record;
}

// One room of a block: its coordinates and its "DynEnt" nodes in order.
struct Room
{
	int X = 0;
	int Y = 0;
	std::vector<NDefFileNode> Records;
};

// The "DynEntRec" block holding the rooms of the map of the campaign.
inline NDefFileNode Block(const char* campaign, const char* map, const std::vector<Room>& rooms)
{
	NDefFileNode mapNode = Node("Map", {{"Name", map}});
	for (const Room& room : rooms)
	{
		NDefFileNode roomNode = Node("Room", {});
		roomNode.SetKeyValue(NHashedString("X", false), room.X);
		roomNode.SetKeyValue(NHashedString("Y", false), room.Y);
		for (const NDefFileNode& record : room.Records)
			roomNode.AddChild(record);
		mapNode.AddChild(roomNode);
	}
	NDefFileNode campaignNode = Node("Campaign", {{"Name", campaign}});
	campaignNode.AddChild(mapNode);
	NDefFileNode block = Node("DynEntRec", {});
	block.AddChild(campaignNode);
	return block;
}

// How often part stands in text, counting runs that do not overlap.
inline size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

} // namespace roomrecords
