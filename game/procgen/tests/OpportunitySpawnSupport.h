#pragma once

// The definitions the opportunity spawning tests build from, cooked into a folder the stream manager
// serves: a spawn point of a class facing left at (100, 80) ("Point.ndd"), a figure with a box of half
// height 12 ("Box12.ndd"), one without a box ("Plain.ndd") and one whose two Class blocks name the
// engine's entity and then the class ("Classes.ndd"); and the opportunities that name them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/AssignedOpportunity.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NDefFile.h"
#include "data/NDefFileNode.h"

namespace spawntest
{

inline NDefFileNode Node(const char* name, std::vector<std::pair<const char*, const char*>> keys = {},
                         std::vector<NDefFileNode> children = {})
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& [key, value] : keys)
		node.SetKeyValue(NHashedString(key), value);
	for (const NDefFileNode& child : children)
		node.AddChild(child);
	return node;
}

inline NDefFileNode Vector(const char* x, const char* y)
{
	return Node("Vector", {{"X", x}, {"Y", y}, {"Z", "0"}});
}

// Cooks the blocks into the file at path.
inline void Cook(const std::string& path, std::vector<NDefFileNode> blocks)
{
	NDefFile def;
	for (const NDefFileNode& block : blocks)
		def.AddChild(block);
	ASSERT_TRUE(def.SaveCooked(path.c_str())) << path;
}

// Cooks the four definitions, each at pathOf(name), the point and the last Class block of "Classes.ndd"
// naming className.
template <class PathOf> void CookSpawnDefinitions(PathOf pathOf, const char* className)
{
	Cook(pathOf("Point.ndd"),
	     {Node("Class", {{"Name", className}}), Node("Spatial", {}, {Node("Position", {}, {Vector("100", "80")})}),
	      Node("Facing", {{"Facing", "Left"}}), Node("Delete")});
	Cook(pathOf("Box12.ndd"),
	     {Node("Spatial", {}, {Node("Position", {}, {Vector("0", "0")})}), Node("Facing", {{"Facing", "Right"}}),
	      Node("Collision", {},
	           {Node("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "true"}},
	                 {Node("Extents", {}, {Vector("6", "12")})})})});
	Cook(pathOf("Plain.ndd"), {Node("Spatial", {}, {Node("Position", {}, {Vector("5", "6")})})});
	Cook(pathOf("Classes.ndd"),
	     {Node("Class", {{"Name", "NEntity"}}), Node("Class", {{"Name", className}}), Node("Spatial")});
}

// A spawn point built from "Point.ndd" with the GUID (null when it cannot be built).
inline NEntity* BuildPoint(uint32_t guid)
{
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString("Point.ndd", false));
	return NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), guid);
}

inline AssignedOpportunity Opportunity(std::vector<const char*> defs, const char* tag, uint32_t point)
{
	AssignedOpportunity opp;
	for (const char* def : defs)
		opp.defs.push(NHashedString(def, false));
	opp.spawnTags.push(NHashedString(tag));
	opp.spawnPoint = point;
	return opp;
}

} // namespace spawntest
