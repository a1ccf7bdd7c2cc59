#pragma once

// The run-progression tests' fixtures: definition trees written from XML text into the definition
// manager's cache (as if the stream sources held the cooked file), and the blocks components save.
#include <string>

#include "data/NDefFile.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "entity/EntityTestSupport.h"
#include "entity/NSerialComponent.h"

namespace progression
{

// The tree of the XML text (one child per top-level element), as the definition reader builds it.
inline NDefFileNode FromXML(const std::string& xml)
{
	NDefFileNode root;
	NDefFile::BuildFromXMLText(root, xml.c_str(), static_cast<int>(xml.size()));
	return root;
}

// Makes the definition manager answer file with the tree of the XML text.
inline void ProvideDefinition(const char* file, const std::string& xml)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	const NHashedString name(file, false);
	NDefFile tree;
	static_cast<NDefFileNode&>(tree) = FromXML(xml);
	defs->FileExistsCache[name] = true;
	defs->DefCache.remove(name);
	defs->DefCache.insert(tree, name);
}

// The block a component writes into a save.
inline NDefFileNode Saved(NSerialComponent* component)
{
	NDefFileNode block = entitytest::Node(component->GetSerialDataTag().getString());
	NUtilVector<NString> strings;
	component->CollateSerialData(block, strings);
	return block;
}

} // namespace progression
