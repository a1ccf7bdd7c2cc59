#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/GenericData.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NDefFileNode;
class NEntity;

// An entity's table of named, typed values, declared by "Datum" children of its "Data" block,
// changed by scripts and game code, saved and restored in the same syntax. Every change through
// SetValue or the arithmetic accessors fires the write callbacks. Main thread only.
//
// Each accessor first offers its call to its hook, when the hook has a function and HookHandle
// names a live object; a hook answering true stands for the table.
class NDataComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDataComponent, NSerialComponent)

public:
	typedef NDelegate<bool, NHandle, NHashedString, const GenericData&> ArgumentHook;

	explicit NDataComponent(EEnforcement);
	~NDataComponent() override;

	// Reads the events, then every "Datum" child (Name, Type, Value) in order: the name is added
	// as None when new, then set through SetValue when the type word is readable (Int, Float,
	// Bool, Vec2, Vec3, Vec4, String, HashedString, Handle; any case). Later Datums of one name win.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Data".
	NHashedString GetSerialDataTag() override;
	// Appends one "Datum" child per value in ascending name id order, in the definition syntax.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Whether the name is in the table.
	bool HasValue(const NHashedString& name);
	// Copies the value out; false, out unchanged, when the name is absent.
	[[nodiscard]] bool GetValue(const NHashedString& name, GenericData& out);
	// Replaces an existing value (type and every slot); false when absent: never creates a name.
	[[nodiscard]] bool SetValue(const NHashedString& name, const GenericData& value);
	// Adds the name with a None value when absent; fires no write callback.
	void CreateMappedValue(const NHashedString& name);
	// Replace an existing value by value + arg, - arg, * arg, / arg, ClampMin(arg) (the smaller)
	// or ClampMax(arg) (the larger), as GenericData computes them (the stored type reads arg's
	// slot of that type); false when the name is absent.
	[[nodiscard]] bool IncValue(const NHashedString& name, const GenericData& arg);
	[[nodiscard]] bool DecValue(const NHashedString& name, const GenericData& arg);
	[[nodiscard]] bool MulValue(const NHashedString& name, const GenericData& arg);
	[[nodiscard]] bool DivValue(const NHashedString& name, const GenericData& arg);
	[[nodiscard]] bool MinValue(const NHashedString& name, const GenericData& arg);
	[[nodiscard]] bool MaxValue(const NHashedString& name, const GenericData& arg);
	// Calls every write callback with (owner, name, the stored value, which it may change); the
	// name is created as None when absent. Nothing happens without callbacks.
	void TryWriteCallback(const NHashedString& name);
	// "DEBUG: [0x%08x ]name value" for a present name (the GUID when the entity has one), also
	// written to the log; the empty text when the name is absent.
	NString DebugOut(const NHashedString& name);

	NDelegate<bool, NHandle, NHashedString> dHasHook;
	NDelegate<bool, NHandle, NHashedString, GenericData&> dGetHook;
	ArgumentHook dSetHook;
	ArgumentHook dIncHook;
	ArgumentHook dDecHook;
	ArgumentHook dMinHook;
	ArgumentHook dMaxHook;
	ArgumentHook dMulHook;
	ArgumentHook dDivHook;
	NDelegate<VOID_TYPE, NEntity*, NHashedString, GenericData&> dWriteCallbacks;
	// The values by name (ordered by id as signed integers); the logic's clear empties it directly.
	NUtilMap<GenericData, NHashedString> DataMap;
	// The first argument of every hook; the hooks run only while it names a live object.
	NHandle HookHandle;

	// The engine's creation-table row: "Data".
	static const NComponentTableRow CreationRow;

private:
	// The shared body of the six arithmetic accessors.
	bool ChangeValue(const NHashedString& name, const GenericData& arg, const ArgumentHook& hook,
	                 GenericData (GenericData::*op)(const GenericData&) const);
	// Whether a hook with functions may answer now.
	template <class Hook> bool HookReady(const Hook& hook) const;
};
