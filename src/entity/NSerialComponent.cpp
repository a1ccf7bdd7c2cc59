/*
 * Moves a component's state between the component and its named block in a saved package, and
 * turns single values into text and back. SaveToSerialData prepares the block and lets
 * CollateSerialData fill it; LoadFromSerialData hands it to ApplyDefinitionData. The DoEZSave and
 * DoEZLoad overloads keep values as keys of an "EZNode" child and must agree on the text form.
 * Handles are stored as GUID text, which StringToHandle maps to a living entity or a reserved key.
 */
#include "entity/NSerialComponent.h"

#include "core/NEntity.h"
#include "core/NHandleTable.h"
#include "core/NRTTIBase.h"
#include "core/NStringMgr.h"
#include "data/NDefFileNode.h"
#include "entity/NGUIDLookupHost.h"
#include "entity/NLiveEntityHost.h"
#include "entity/NSerialDataPackage.h"

namespace
{
const NHashedString& EZNodeName()
{
	// A static inside the function is built on first use, so callers do not depend on the order in
	// which files initialise their globals.
	static const NHashedString EZNode("EZNode", false);
	return EZNode;
}

// The text of one EZ value; nullptr (and an untouched value) when the node holds no such key.
const NString* FindEZText(const NDefFileNode& node, const NHashedString& name)
{
	const NDefFileNode& ez = node.GetChildByName(EZNodeName(), 0);
	if (ez.IsDummy)
		return nullptr;
	return ez.KeyValues(name);
}

double D(float f)
{
	return static_cast<double>(f);
}
} // namespace

void NSerialComponent::PostLoad(NHandle, bool) {}

bool NSerialComponent::HasGUID(unsigned int guid)
{
	uint32_t own = 0;
	// The comparison counts only when a GUID was found; otherwise own is still 0 and would match a
	// guid of 0.
	return FindGUID(this, own) && own == guid;
}

bool NSerialComponent::PostDeleteRelevant()
{
	return false;
}

void NSerialComponent::LoadFromSerialData(const NSerialDataPackage& package)
{
	// Without a saved block the dummy node is still applied, so a component can do its work on
	// load; NScriptComponent runs its "OnLoad" nodes again this way.
	const NDefFileNode& block = package.TopNode.GetChildByName(GetSerialDataTag(), 0);
	ApplyDefinitionData(block, package.Strings, true);
}

void NSerialComponent::SaveToSerialData(NSerialDataPackage& package)
{
	const NHashedString tag = GetSerialDataTag();
	NDefFileNode& block = package.TopNode.GetChildForOutput(tag);
	// Keys stay: a key the component no longer writes survives from the earlier package.
	block.Children.clear();
	package.Strings.clear();
	CollateSerialData(block, package.Strings);

	// Since old keys are kept, a component that writes nothing now still keeps its block if an
	// earlier save left keys in it.
	if (block.Children.Count != 0 || block.KeyValues.Count != 0)
		return;
	NUtilVector<NDefFileNode>& blocks = package.TopNode.Children;
	for (uint32_t i = 0; i < blocks.Count; ++i)
	{
		if (blocks.Data[i].Name == tag)
		{
			// Erasing invalidates the block reference and shifts later entries, so the function
			// returns at once.
			blocks.erase(i, 1);
			return;
		}
	}
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, int value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, value);
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, float value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, value);
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, bool value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, value);
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NString& value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, value);
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NHashedString& value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, value);
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec2& value)
{
	// "%f" writes six decimals: (1.5, -2) is stored as "1.500000 -2.000000", and anything finer is
	// lost in the save.
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, Text("%f %f", D(value.x), D(value.y)));
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec3& value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, Text("%f %f %f", D(value.x), D(value.y), D(value.z)));
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec4& value)
{
	// The order x, y, z, w is the one in which GetVector has to read the text back.
	node.GetChildForOutput(EZNodeName())
	    .SetKeyValue(name, Text("%f %f %f %f", D(value.x), D(value.y), D(value.z), D(value.w)));
}

void NSerialComponent::DoEZSave(NDefFileNode& node, const NHashedString& name, const NHandle& value)
{
	node.GetChildForOutput(EZNodeName()).SetKeyValue(name, HandleToString(value));
}

// As with the other overloads, the caller can set a default first: a value of 5 stays 5 when the
// key is missing and false is returned.
bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, int& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = text->GetInt();
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, float& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = text->GetFloat();
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, bool& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = text->GetBool();
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NString& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = *text;
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NHashedString& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	// The false flag is the same one used for the other hashed names in this file.
	value = text->GetHashed(false);
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec2& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	// GetVector serves all the vector sizes; here its result is narrowed to two components.
	value = NVec2(text->GetVector());
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec3& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = NVec3(text->GetVector());
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec4& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	value = text->GetVector();
	return true;
}

bool NSerialComponent::DoEZLoad(const NDefFileNode& node, const NHashedString& name, NHandle& value)
{
	const NString* text = FindEZText(node, name);
	if (text == nullptr)
		return false;
	// Reading a handle can have a side effect, as StringToHandle may reserve a key for a GUID that
	// has no entity yet.
	value = StringToHandle(*text);
	return true;
}

NString NSerialComponent::HandleToString(const NHandle& handle)
{
	uint32_t guid = 0;
	// A GUID of 0x1A2B is written as "00001a2b", padded to eight digits.
	if (FindGUID(handle.Get(), guid))
		return NString(Text("%08x", guid));
	// A destroyed entity's key stays reserved for its GUID, so a reference to it still saves.
	return NString(Text("%08x", NHandleTable::GetInstance()->LookUpReservationFromKey(handle.Key)));
}

NHandle NSerialComponent::StringToHandle(const NString& text)
{
	// "0000002a" gives GUID 42.
	const uint32_t guid = static_cast<uint32_t>(text.GetHex());
	// This value is the marker for no GUID. It must be caught before the lookups below, or a key
	// would be reserved for the marker.
	if (guid == 0xFFFFFFFFu)
		return NHandle();
	// A living entity with the GUID holds its own key, which may differ from a reservation made
	// before it was built.
	if (NEntity* entity = NLiveEntityHost::CallFindEntityByGUID(guid))
		return entity->GetHandle();
	// The key reserved for the GUID: the entity built with that GUID claims it, and from then on
	// the handle reaches that entity.
	return NHandle(NHandleTable::GetInstance()->LookUpReservationFromGUID(guid));
}

// The callers here use guid only after a true result; HandleToString turns to the key's
// reservation on false.
bool NSerialComponent::FindGUID(NRTTIBase* object, uint32_t& guid)
{
	return NGUIDLookupHost::CallFindGUID(object, guid);
}
