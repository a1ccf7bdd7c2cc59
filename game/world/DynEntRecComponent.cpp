/*
 * Keeps a store of entity records nested by campaign, map, room x and room y, and turns it into a
 * node tree and back. AddDynEntRecordForRoom puts a record in, and
 * GatherDynamicEntitiesForSpawning hands a room's records out and leaves its list empty.
 * ApplyDefinitionData reads the tree of Campaign, Map, Room, DynEnt and DefFile nodes into the
 * store, and CollateSerialData writes the same shape, so a node or key renamed in one has to
 * change in both. Within one room's list a GUID stands at most once: adding and loading both check
 * for it before they push.
 */
#include "world/DynEntRecComponent.h"

#include "entity/NSerialResource.h"
#include "base/QuarterCells.h"
#include "core/NAscii.h"
#include "core/NLog.h"

#include <cstdio>

namespace
{

const NHashedString& Name(int which)
{
	// The enum below indexes this array, so both must keep the same order. Built on the first
	// call, the names are then shared by reading and writing.
	static const NHashedString names[] = {
	    NHashedString("Campaign", false), NHashedString("Map", false),     NHashedString("Room", false),
	    NHashedString("DynEnt", false),   NHashedString("DefFile", false), NHashedString("Name", false),
	    NHashedString("X", false),        NHashedString("Y", false),       NHashedString("GUID", false),
	};
	return names[which];
}
enum
{
	N_Campaign,
	N_Map,
	N_Room,
	N_DynEnt,
	// Serves twice: as the name of a record's child node and as the key inside that node which
	// holds the file.
	N_DefFile,
	K_Name,
	K_X,
	K_Y,
	K_GUID
};

// A name may have no text; the empty string stands in, because a null pointer must not reach a %s
// in the log calls.
const char* TextOf(const NHashedString& name)
{
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

NDefFileNode Named(int which)
{
	NDefFileNode node;
	node.Name = Name(which);
	return node;
}

bool Holds(const NUtilVector<DynEntRecord>& list, uint32_t guid)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i].GUID == guid)
			return true;
	return false;
}

// The GUID a record's text names: one to eight hexadecimal digits, as the save block writes it.
// Anything else names no saved entity: "assign", a definition's request for a fresh GUID (which has
// no saved state), an empty text, or digits among other characters.
bool ReadRecordGUID(const char* text, uint32_t& guid)
{
	if (text == nullptr || *text == '\0')
		return false;
	uint32_t value = 0;
	for (int digits = 0; *text != '\0'; ++text, ++digits)
	{
		// Each digit shifts the value by four bits: "1f" gives 1, then 1 * 16 + 15 = 31. A ninth
		// character is refused while digits is 8, so no bits are shifted out of the 32. On failure
		// guid keeps its old value.
		const int digit = NAsciiHexValue(*text);
		if (digit < 0 || digits == 8)
			return false;
		value = (value << 4) | static_cast<uint32_t>(digit);
	}
	guid = value;
	return true;
}

} // namespace

const NComponentTableRow DynEntRecComponent::CreationRow{&NComponentTableRow::Handle<DynEntRecComponent>,
                                                         {"DynEntRec"}};

DynEntRecComponent::DynEntRecComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NUtilVector<DynEntRecord>& DynEntRecComponent::ListFor(const NHashedString& campaign, const NHashedString& map,
                                                       const NPoint& room)
{
	// Indexing makes the levels that are not there yet, so merely asking for a room can leave an
	// empty list behind. CollateSerialData skips such lists.
	return Records[campaign][map][room.x][room.y];
}

void DynEntRecComponent::AddDynEntRecordForRoom(const NHashedString& campaign, const NHashedString& map,
                                                const NPoint& room, const DynEntRecord& record)
{
	NUtilVector<DynEntRecord>& list = ListFor(campaign, map, room);
	// The first record for a GUID stands: a later one is ignored without a log line, and neither
	// its DefFiles nor its SaveOnly flag is merged in.
	if (!Holds(list, record.GUID))
		list.push(record);
}

void DynEntRecComponent::GatherDynamicEntitiesForSpawning(const NHashedString& campaign, const NHashedString& map,
                                                          const NPoint& room,
                                                          NUtilMap<NPoint, unsigned int>& guidQCells,
                                                          NUtilVector<DynEntRecord>& out)
{
	NUtilVector<DynEntRecord>& list = ListFor(campaign, map, room);
	NPoint cell;
	// All records of the room share this one cell, the room's first quarter cell: room (3, 5)
	// gives (6, 10).
	PackQCoords(room, NPoint(0, 0), cell);
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		out.push(list.Data[i]);
		guidQCells[list.Data[i].GUID] = cell;
	}
	// The records now belong to the caller. A second gather of the room finds nothing until they
	// are added again.
	list.clear();
}

void DynEntRecComponent::ClearAllRecords()
{
	Records.clear();
}

void DynEntRecComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                             bool bFromSave)
{
	// Nothing clears Records here, so the block's records join those already in the store, and a
	// GUID held from before counts as a duplicate.
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	NSerialResource* store = NSerialResource::GetInstance();
	const char* source = bFromSave ? "the save's" : "the definition's";
	for (NDefFileNodeIterator c = block.IterBegin(Name(N_Campaign)); c; c.Advance())
	{
		const NHashedString campaign(c.Get().GetKeyValue(Name(K_Name)).getString(), false);
		for (NDefFileNodeIterator m = c.Get().IterBegin(Name(N_Map)); m; m.Advance())
		{
			const NHashedString map(m.Get().GetKeyValue(Name(K_Name)).getString(), false);
			for (NDefFileNodeIterator r = m.Get().IterBegin(Name(N_Room)); r; r.Advance())
			{
				const NPoint room(r.Get().GetKeyValue(Name(K_X)).GetInt(), r.Get().GetKeyValue(Name(K_Y)).GetInt());
				for (NDefFileNodeIterator e = r.Get().IterBegin(Name(N_DynEnt)); e; e.Advance())
				{
					DynEntRecord record;
					const char* guidText = e.Get().GetKeyValue(Name(K_GUID)).getString();
					if (!ReadRecordGUID(guidText, record.GUID))
					{
						NLogDevErrorf("%s room records of room (%d, %d) of map \"%s\" of campaign \"%s\" name the GUID "
						              "\"%s\", which no saved entity has; the record is dropped",
						              source, room.x, room.y, TextOf(map), TextOf(campaign),
						              guidText != nullptr ? guidText : "");
						continue;
					}
					// An entity without saved state is passed over silently, as is every record
					// when there is no store. Testing this before ListFor keeps a dropped record
					// from leaving an empty room list.
					if (store == nullptr || !store->HasSerialData(record.GUID, gNullStr))
						continue;
					// One record a GUID in a room, as the recorder keeps them: a room rebuilds an entity
					// once per record.
					NUtilVector<DynEntRecord>& list = ListFor(campaign, map, room);
					if (Holds(list, record.GUID))
					{
						NLogDevErrorf("%s room records of room (%d, %d) of map \"%s\" of campaign \"%s\" name GUID "
						              "%08x more than once; the first record stands",
						              source, room.x, room.y, TextOf(map), TextOf(campaign), record.GUID);
						continue;
					}
					// SaveOnly is not read from the block and stays false, so a loaded record
					// survives later saves until its room is gathered.
					for (NDefFileNodeIterator d = e.Get().IterBegin(Name(N_DefFile)); d; d.Advance())
						record.DefFiles.push(NHashedString(d.Get().GetKeyValue(Name(N_DefFile)).getString(), false));
					list.push(record);
				}
			}
		}
	}
}

NHashedString DynEntRecComponent::GetSerialDataTag()
{
	static const NHashedString tag("DynEntRec", false);
	return tag;
}

void DynEntRecComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	block.KeyValues.clear();
	block.Children.clear();
	for (NUtilMapIter c(Records); c.IsValid(); c.next())
	{
		NDefFileNode campaignNode = Named(N_Campaign);
		campaignNode.SetKeyValue(Name(K_Name), TextOf(c.GetKey()));
		for (NUtilMapIter m(c.GetValue()); m.IsValid(); m.next())
		{
			NDefFileNode mapNode = Named(N_Map);
			mapNode.SetKeyValue(Name(K_Name), TextOf(m.GetKey()));
			for (NUtilMapIter x(m.GetValue()); x.IsValid(); x.next())
			{
				for (NUtilMapIter y(x.GetValue()); y.IsValid(); y.next())
				{
					NUtilVector<DynEntRecord>& list = y.GetValue();
					// Gathering leaves empty lists behind; they would otherwise be written as
					// rooms without entities.
					if (list.Count == 0)
						continue;
					NDefFileNode roomNode = Named(N_Room);
					roomNode.SetKeyValue(Name(K_X), static_cast<int>(x.GetKey()));
					roomNode.SetKeyValue(Name(K_Y), static_cast<int>(y.GetKey()));
					// The index advances only when the record stays. With a save-only record at 0
					// and a plain one at 1, the first is written and erased, the second moves to
					// 0, and i is still 0 for the next pass.
					for (uint32_t i = 0; i < list.Count;)
					{
						const DynEntRecord& record = list.Data[i];
						NDefFileNode entNode = Named(N_DynEnt);
						char guid[16];
						// Eight padded digits and the terminator take 9 of the 16 bytes, and
						// ReadRecordGUID accepts the result: 0x1f becomes "0000001f".
						std::snprintf(guid, sizeof(guid), "%08x", record.GUID);
						entNode.SetKeyValue(Name(K_GUID), guid);
						for (uint32_t d = 0; d < record.DefFiles.Count; ++d)
						{
							NDefFileNode defNode = Named(N_DefFile);
							defNode.SetKeyValue(Name(N_DefFile), TextOf(record.DefFiles.Data[d]));
							entNode.AddChild(defNode);
						}
						roomNode.AddChild(entNode);
						// Saving thus changes the store. The record refers into the list, so it
						// must not be used after the erase.
						if (record.SaveOnly)
							list.erase(i, 1);
						else
							++i;
					}
					mapNode.AddChild(roomNode);
				}
			}
			// A map whose rooms were all empty is left out, and so, below, is a campaign without
			// maps.
			if (mapNode.Children.Count > 0)
				campaignNode.AddChild(mapNode);
		}
		if (campaignNode.Children.Count > 0)
			block.AddChild(campaignNode);
	}
}
