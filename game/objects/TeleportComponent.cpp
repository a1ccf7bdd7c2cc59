/*
 * Keeps a table of destinations by name and moves it to and from definition blocks. Definitions,
 * saves and direct calls all fill the same table, and each block changes only the fields it has
 * keys for, so several blocks can build up one destination. The getters use the map's index
 * operator, which adds a missing name, so even a question can change what CollateSerialData
 * writes.
 */
#include "objects/TeleportComponent.h"

#include "core/NAscii.h"

#include <cstdio>

const NComponentTableRow TeleportComponent::CreationRow{&NComponentTableRow::Handle<TeleportComponent>, {"Teleport"}};

namespace
{
const NHashedString& NameKey()
{
	static const NHashedString key("Name", false);
	return key;
}
const NHashedString& MapKey()
{
	static const NHashedString key("Map", false);
	return key;
}
const NHashedString& EntityKey()
{
	static const NHashedString key("Entity", false);
	return key;
}
const NHashedString& MapXKey()
{
	static const NHashedString key("MapX", false);
	return key;
}
const NHashedString& MapYKey()
{
	static const NHashedString key("MapY", false);
	return key;
}
const NHashedString& WipeKey()
{
	static const NHashedString key("Wipe", false);
	return key;
}
const NHashedString& DestinationTag()
{
	static const NHashedString tag("Destination", false);
	return tag;
}

// The name a text gives; an empty text is the null name.
NHashedString Hashed(const NString& text)
{
	// Maps absent and empty names to the same key, so both reach the unnamed destination.
	return text.IsEmpty() ? gNullStr : NHashedString(text.getString(), false);
}
} // namespace

TeleportComponent::TeleportComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

TeleportComponent::~TeleportComponent()
{
	Destinations.clear();
}

void TeleportComponent::AddDestination(NHashedString map, NPoint room, NHashedString entity, bool wipe,
                                       NHashedString name)
{
	TeleportDestination& destination = Destinations[name];
	destination.Map = map;
	destination.Room = room;
	destination.Entity = entity;
	destination.Wipe = wipe;
}

TeleportDestination& TeleportComponent::GetDestination(NHashedString name)
{
	// The reference leads into the table, so a change made through it is also what gets saved.
	return Destinations[name];
}

NHashedString TeleportComponent::GetTargetMap(NHashedString name)
{
	return Destinations[name].Map;
}

NPoint TeleportComponent::GetTargetRoom(NHashedString name)
{
	return Destinations[name].Room;
}

NHashedString TeleportComponent::GetTargetEntity(NHashedString name)
{
	return Destinations[name].Entity;
}

bool TeleportComponent::GetWipe(NHashedString name)
{
	return Destinations[name].Wipe;
}

void TeleportComponent::ApplyDestinationBlock(const NDefFileNode& block)
{
	const NHashedString name = block.HasKey(NameKey()) ? Hashed(block.GetKeyValue(NameKey())) : gNullStr;
	// Finds the existing entry or enters a new one. If one block gives "Map" and a later one of
	// the same name gives only "Wipe", the destination ends up with both.
	TeleportDestination& destination = Destinations[name];
	if (block.HasKey(MapKey()))
		destination.Map = Hashed(block.GetKeyValue(MapKey()));
	if (block.HasKey(EntityKey()))
		destination.Entity = Hashed(block.GetKeyValue(EntityKey()));
	// A room needs both coordinates: one alone leaves it as it was.
	if (block.HasKey(MapXKey()) && block.HasKey(MapYKey()))
		destination.Room = NPoint(block.GetKeyValue(MapXKey()).GetInt(), block.GetKeyValue(MapYKey()).GetInt());
	// Without the key the flag keeps its value, but a present key with other text, such as "1",
	// sets it to false.
	if (block.HasKey(WipeKey()))
	{
		const char* wipe = block.GetKeyValue(WipeKey()).getString();
		destination.Wipe = wipe != nullptr && NAsciiEqualNoCase(wipe, "true");
	}
}

void TeleportComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// A block of no destination key names no destination: only one that says something is entered.
	if (node.HasKey(NameKey()) || node.HasKey(MapKey()) || node.HasKey(EntityKey()) || node.HasKey(MapXKey()) ||
	    node.HasKey(MapYKey()) || node.HasKey(WipeKey()))
		ApplyDestinationBlock(node);
	// Children come after the node's own keys, so a child without a "Name" updates the same
	// unnamed destination and wins where both give a field.
	for (NDefFileNodeIterator it = node.IterBegin(DestinationTag()); it; it.Advance())
		ApplyDestinationBlock(it.Get());
}

NHashedString TeleportComponent::GetSerialDataTag()
{
	static const NHashedString tag("Teleport", false);
	return tag;
}

void TeleportComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	for (NUtilMapIter<TeleportDestination, NHashedString> it(Destinations); it.IsValid(); it.next())
	{
		const TeleportDestination& destination = it.GetValue();
		NDefFileNode child;
		child.Name = DestinationTag();
		// The null name is left out because a block without "Name" reads back as the unnamed
		// destination.
		if (it.GetKey() != gNullStr)
			child.SetKeyValue(NameKey(), it.GetKey());
		child.SetKeyValue(MapKey(), destination.Map);
		child.SetKeyValue(EntityKey(), destination.Entity);
		// Both coordinates are written even when 0, since loading ignores a room that has only one
		// of them.
		child.SetKeyValue(MapXKey(), static_cast<int>(destination.Room.x));
		child.SetKeyValue(MapYKey(), static_cast<int>(destination.Room.y));
		child.SetKeyValue(WipeKey(), destination.Wipe);
		block.AddChild(child);
	}
}
