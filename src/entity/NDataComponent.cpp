/*
 * Holds an entity's named values in DataMap and converts them between definition text, GenericData
 * and the text used for saving and logging. Loading runs from a Datum child through ReadDatum and
 * CreateMappedValue to SetValue, so loaded values take the same hook and callback path as changes
 * made in play. Reads and changes try their hook first and fall back to DataMap, and a change that
 * succeeds either way ends in TryWriteCallback. CollateSerialData walks DataMap directly, so a
 * value that just a hook knows is not saved, while DebugOut goes through the accessors and does
 * print it.
 */
#include "entity/NDataComponent.h"

#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "data/NDefFileNode.h"

const NComponentTableRow NDataComponent::CreationRow{&NComponentTableRow::Handle<NDataComponent>, {"Data"}};

namespace
{
// The key names and type words of a Datum, hashed once and shared by the reader and the writer.
// CollateSerialData writes the type words in lower case; they still match these because hashed
// names compare without regard to case.
struct DatumNames
{
	NHashedString Datum{"Datum", false};
	NHashedString Name{"Name", false};
	NHashedString Type{"Type", false};
	NHashedString Value{"Value", false};
	NHashedString Int{"Int", false};
	NHashedString Float{"Float", false};
	NHashedString Bool{"Bool", false};
	NHashedString Vec2{"Vec2", false};
	NHashedString Vec3{"Vec3", false};
	NHashedString Vec4{"Vec4", false};
	NHashedString String{"String", false};
	NHashedString HashedString{"HashedString", false};
	NHashedString Handle{"Handle", false};
};

const DatumNames& Names()
{
	// Built on the first call, so the set does not depend on the order in which static objects of
	// different files are initialised.
	static const DatumNames names;
	return names;
}

// A fresh value of the type the word names, read from the text; false for a word that carries
// no readable value (Quat, VoidPtr, Callback or anything else).
bool ReadDatum(const NHashedString& word, const NString& text, GenericData& out)
{
	// Each branch sets Type together with the one slot that type uses, and the other slots keep
	// what the caller passed in. An unknown word leaves out untouched.
	const DatumNames& n = Names();
	if (word == n.Int)
	{
		out.Type = GenDataType_Int;
		out.Data.Int = text.GetInt();
	}
	else if (word == n.Float)
	{
		out.Type = GenDataType_Float;
		out.Data.Float = text.GetFloat();
	}
	else if (word == n.Bool)
	{
		out.Type = GenDataType_Bool;
		out.Data.Bool = text.GetBool();
	}
	else if (word == n.Vec2)
	{
		out.Type = GenDataType_Vec2;
		// GetVector reads four components whatever the type; Vec2 and Vec3 are cut down from that
		// result.
		out.Data.Vec2 = NVec2(text.GetVector());
	}
	else if (word == n.Vec3)
	{
		out.Type = GenDataType_Vec3;
		out.Data.Vec3 = NVec3(text.GetVector());
	}
	else if (word == n.Vec4)
	{
		out.Type = GenDataType_Vec4;
		out.Data.Vec4 = text.GetVector();
	}
	else if (word == n.String)
	{
		out.Type = GenDataType_String;
		out.Data.String = text;
	}
	else if (word == n.HashedString)
	{
		out.Type = GenDataType_HashedString;
		out.Data.HashedString = text.GetHashed(false);
	}
	else if (word == n.Handle)
	{
		out.Type = GenDataType_Handle;
		out.Data.Handle = NSerialComponent::StringToHandle(text);
	}
	else
		return false;
	return true;
}

// Widens a float for the %f conversions, which take a double.
double D(float f)
{
	return static_cast<double>(f);
}
} // namespace

NDataComponent::NDataComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NDataComponent::~NDataComponent() = default;

template <class Hook> bool NDataComponent::HookReady(const Hook& hook) const
{
	// Callers test this before the hook itself and rely on && stopping early, so a delegate
	// without functions or with a dead HookHandle is not called.
	return hook.Functions.Count != 0 && HookHandle.Get() != nullptr;
}

void NDataComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave)
{
	// The base class reads the events, so they are in place before the SetValue calls below can
	// fire write callbacks.
	NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);

	const DatumNames& n = Names();
	// Copies: a write callback may change anything, the block's owner included.
	NUtilVector<NDefFileNode> datums;
	for (NDefFileNodeIterator it = block.IterBegin(n.Datum); it; it.Advance())
		datums.push(it.Get());

	for (uint32_t i = 0; i < datums.Count; ++i)
	{
		// The reference stays valid through the callbacks because datums is local and does not
		// grow in this loop.
		const NDefFileNode& datum = datums.Data[i];
		if (!datum.KeyValues.exists(n.Name) || !datum.KeyValues.exists(n.Type))
			continue;
		const NHashedString name = datum.GetKeyValue(n.Name).GetHashed(false);
		const NHashedString word = datum.GetKeyValue(n.Type).GetHashed(false);
		// Has to come before SetValue, which refuses an absent name. It also runs when the type
		// word turns out unreadable: with Type "quat" a new name stays in the table as None, while
		// a name already holding Int 3 keeps that 3.
		CreateMappedValue(name);
		GenericData value;
		// If dSetHook takes the value, SetValue leaves the table entry alone, so a new name stays
		// None there.
		if (ReadDatum(word, datum.GetKeyValue(n.Value), value))
			(void)SetValue(name, value);
	}
}

NHashedString NDataComponent::GetSerialDataTag()
{
	static const NHashedString StdTagData("Data", false);
	return StdTagData;
}

void NDataComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	const DatumNames& n = Names();
	for (NUtilMapIter<GenericData, NHashedString> it(DataMap); it.IsValid(); it.next())
	{
		const GenericData& value = it.GetValue();
		NDefFileNode datum;
		datum.Name = n.Datum;
		datum.SetKeyValue(n.Name, it.GetKey());
		// These words are the ones ReadDatum accepts, except quat, voidptr and callback: those are
		// saved without a Value, and loading one gives the name no value.
		switch (value.Type)
		{
		case GenDataType_Int:
			datum.SetKeyValue(n.Type, "int");
			datum.SetKeyValue(n.Value, value.Data.Int);
			break;
		case GenDataType_Float:
			datum.SetKeyValue(n.Type, "float");
			datum.SetKeyValue(n.Value, value.Data.Float);
			break;
		case GenDataType_Bool:
			datum.SetKeyValue(n.Type, "bool");
			datum.SetKeyValue(n.Value, value.Data.Bool);
			break;
		case GenDataType_Vec2:
			datum.SetKeyValue(n.Type, "vec2");
			// Components are written with six decimals and a space between them, so (1.5, -2)
			// becomes "1.500000 -2.000000".
			datum.SetKeyValue(n.Value, Text("%f %f", D(value.Data.Vec2.x), D(value.Data.Vec2.y)));
			break;
		case GenDataType_Vec3:
			datum.SetKeyValue(n.Type, "vec3");
			datum.SetKeyValue(n.Value,
			                  Text("%f %f %f", D(value.Data.Vec3.x), D(value.Data.Vec3.y), D(value.Data.Vec3.z)));
			break;
		case GenDataType_Vec4:
			datum.SetKeyValue(n.Type, "vec4");
			datum.SetKeyValue(n.Value, Text("%f %f %f %f", D(value.Data.Vec4.x), D(value.Data.Vec4.y),
			                                D(value.Data.Vec4.z), D(value.Data.Vec4.w)));
			break;
		case GenDataType_Quat:
			datum.SetKeyValue(n.Type, "quat");
			break;
		case GenDataType_String:
			datum.SetKeyValue(n.Type, "string");
			datum.SetKeyValue(n.Value, value.Data.String);
			break;
		case GenDataType_HashedString:
			datum.SetKeyValue(n.Type, "hashedstring");
			datum.SetKeyValue(n.Value, value.Data.HashedString);
			break;
		case GenDataType_Handle:
			datum.SetKeyValue(n.Type, "handle");
			// The counterpart of StringToHandle in ReadDatum; the two text forms have to agree for
			// a handle to survive a save.
			datum.SetKeyValue(n.Value, HandleToString(value.Data.Handle));
			break;
		case GenDataType_VoidPtr:
			datum.SetKeyValue(n.Type, "voidptr");
			break;
		case GenDataType_Callback:
			datum.SetKeyValue(n.Type, "callback");
			break;
		default:
			// None and Mat4 have no type word; reading skips a Datum without "Type".
			break;
		}
		block.AddChild(datum);
	}
}

bool NDataComponent::HasValue(const NHashedString& name)
{
	// A false from the hook is not final, since the table is asked next: a hook can add names but
	// cannot hide one that the table holds.
	if (HookReady(dHasHook) && dHasHook(HookHandle, name))
		return true;
	return DataMap.exists(name);
}

bool NDataComponent::GetValue(const NHashedString& name, GenericData& out)
{
	if (HookReady(dGetHook) && dGetHook(HookHandle, name, out))
		return true;
	// The call operator gives a null pointer for an absent name, whereas DataMap[name], as used in
	// TryWriteCallback, creates it.
	const GenericData* stored = DataMap(name);
	if (stored == nullptr)
		return false;
	out = *stored;
	return true;
}

bool NDataComponent::SetValue(const NHashedString& name, const GenericData& value)
{
	// A hook answering true replaces the table write, so in that case the name need not be in the
	// table at all.
	if (!(HookReady(dSetHook) && dSetHook(HookHandle, name, value)))
	{
		GenericData* stored = DataMap(name);
		if (stored == nullptr)
			return false;
		*stored = value;
	}
	// Callbacks are handed the table's entry, not the value a hook took. If a hook accepted a name
	// the table lacks, the first callback therefore sees a fresh None entry.
	TryWriteCallback(name);
	return true;
}

void NDataComponent::CreateMappedValue(const NHashedString& name)
{
	if (!DataMap.exists(name))
		DataMap.insert(GenericData(), name);
}

bool NDataComponent::ChangeValue(const NHashedString& name, const GenericData& arg, const ArgumentHook& hook,
                                 GenericData (GenericData::*op)(const GenericData&) const)
{
	// The hook gets the operand, not a result, so one that answers true has to do the arithmetic
	// itself. Otherwise op is applied to the stored value: Int 5 with arg Int 3 becomes 8 through
	// IncValue and 2 through DecValue.
	if (!(HookReady(hook) && hook(HookHandle, name, arg)))
	{
		GenericData* stored = DataMap(name);
		if (stored == nullptr)
			return false;
		*stored = (stored->*op)(arg);
	}
	TryWriteCallback(name);
	return true;
}

bool NDataComponent::IncValue(const NHashedString& name, const GenericData& arg)
{
	return ChangeValue(name, arg, dIncHook, &GenericData::operator+);
}

bool NDataComponent::DecValue(const NHashedString& name, const GenericData& arg)
{
	return ChangeValue(name, arg, dDecHook, &GenericData::operator-);
}

bool NDataComponent::MulValue(const NHashedString& name, const GenericData& arg)
{
	return ChangeValue(name, arg, dMulHook, &GenericData::operator*);
}

bool NDataComponent::DivValue(const NHashedString& name, const GenericData& arg)
{
	return ChangeValue(name, arg, dDivHook, &GenericData::operator/);
}

bool NDataComponent::MinValue(const NHashedString& name, const GenericData& arg)
{
	// ClampMin keeps the smaller, so arg acts as a ceiling: with arg 7, a stored 10 becomes 7 and
	// a stored 5 stays 5.
	return ChangeValue(name, arg, dMinHook, &GenericData::ClampMin);
}

bool NDataComponent::MaxValue(const NHashedString& name, const GenericData& arg)
{
	// ClampMax keeps the larger, so arg acts as a floor: with arg 7, a stored 5 becomes 7 and a
	// stored 10 stays 10.
	return ChangeValue(name, arg, dMaxHook, &GenericData::ClampMax);
}

void NDataComponent::TryWriteCallback(const NHashedString& name)
{
	// The count and the value are read again for every callback: a callback may register
	// another, or clear the table, which would leave a reference taken once dangling.
	for (uint32_t i = 0; i < dWriteCallbacks.Functions.Count; ++i)
	{
		// A callback that writes through its reference triggers no further callbacks, but one that
		// calls SetValue on this component re-enters this loop and needs its own condition to
		// stop.
		if (dWriteCallbacks.Functions.Data[i] != nullptr)
			dWriteCallbacks.Functions.Data[i](Owner, name, DataMap[name]);
	}
}

NString NDataComponent::DebugOut(const NHashedString& name)
{
	if (!HasValue(name))
		return NString();
	// If dHasHook claims a name that neither dGetHook nor the table can supply, value stays None
	// and the line ends after the name.
	GenericData value;
	(void)GetValue(name, value);

	NString line("DEBUG: ");
	uint32_t guid = 0;
	if (FindGUID(this, guid))
		line += Text("0x%08x ", guid);
	line += Text("%s ", NString(name).getString());
	switch (value.Type)
	{
	case GenDataType_Int:
		line += Text("%d", value.Data.Int);
		break;
	case GenDataType_Float:
		line += Text("%f", D(value.Data.Float));
		break;
	case GenDataType_Bool:
		line += value.Data.Bool ? "true" : "false";
		break;
	case GenDataType_Vec2:
		line += Text("( %f, %f )", D(value.Data.Vec2.x), D(value.Data.Vec2.y));
		break;
	case GenDataType_Vec3:
		line += Text("( %f, %f, %f )", D(value.Data.Vec3.x), D(value.Data.Vec3.y), D(value.Data.Vec3.z));
		break;
	case GenDataType_Vec4:
		line += Text("( %f, %f, %f, %f )", D(value.Data.Vec4.x), D(value.Data.Vec4.y), D(value.Data.Vec4.z),
		             D(value.Data.Vec4.w));
		break;
	case GenDataType_String:
		line += "\"";
		line += value.Data.String;
		line += "\"";
		break;
	case GenDataType_HashedString:
		line += "'";
		line += NString(value.Data.HashedString);
		line += "'";
		break;
	// None, Quat, Mat4, Handle, VoidPtr and Callback print no value, just the name.
	default:
		break;
	}
	NLog(line.getString());
	return line;
}
