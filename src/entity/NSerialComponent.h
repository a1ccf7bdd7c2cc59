#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinedComponent.h"

class NDefFileNode;
class NEntity;
class NRTTIBase;
class NSerialDataPackage;

// A defined component whose state survives in saves. It writes its state as a block named by
// its serial tag into an entity's package, and reads it back through ApplyDefinitionData with
// bFromSave true, the same operation that reads its definition block. Main thread only.
//
// Saved blocks hold the keys the component writes directly and at most one child "EZNode" with
// the values written by the DoEZSave family, one key per value.
class NSerialComponent : public NDefinedComponent
{
	NRTTI_DECLARE(NSerialComponent, NDefinedComponent)

public:
	explicit NSerialComponent(EEnforcement) : NDefinedComponent(EEnforcement_None) {}
	~NSerialComponent() override = default;

	// Called by the entity factory on every serial component of a newly built entity, after saved
	// data were applied, in sort-key order; bHadPackage is true when the store held a package for
	// the entity. Runs once per build. Does nothing here.
	virtual void PostLoad(NHandle handle, bool bHadPackage);
	// True when the owner entity has a GUID component whose GUID equals guid.
	virtual bool HasGUID(unsigned int guid);
	// Whether the component still saves its state once its entity is marked deleted; false here.
	virtual bool PostDeleteRelevant();
	// The component's serial tag: the fixed name of its block in a package (its definition tag).
	virtual NHashedString GetSerialDataTag() = 0;
	// Writes the component's state into its block. The block keeps the keys of an earlier save
	// and has no children when this is called; strings is empty. Must not change the entity.
	virtual void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) = 0;

	// Applies this component's block of the package, or the dummy node when it holds none,
	// through ApplyDefinitionData(block, package strings, true).
	void LoadFromSerialData(const NSerialDataPackage& package);
	// Writes this component's state into its block of the package: the block's children and the
	// package's strings are emptied, its keys kept, then CollateSerialData runs; a block left
	// without keys and children is removed from the package.
	void SaveToSerialData(NSerialDataPackage& package);

	// Store the value's text under name in the node's "EZNode" child (appended when missing),
	// replacing an earlier text: "%d", "%f", "true"/"false", the text, the hashed name's text,
	// "%f %f[ %f[ %f]]", or HandleToString.
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, int value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, float value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, bool value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NString& value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NHashedString& value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec2& value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec3& value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NVec4& value);
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const NHandle& value);
	// A text literal would otherwise convert to bool; pass an NString.
	static void DoEZSave(NDefFileNode& node, const NHashedString& name, const char* value) = delete;

	// Read the value under name from the node's "EZNode" child with the NString reader of its
	// type (GetInt, GetFloat, GetBool, GetVector, StringToHandle); false, value untouched, when
	// there is no such child or key. A key with an empty text still reads (as 0, false, ...).
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, int& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, float& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, bool& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NString& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NHashedString& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec2& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec3& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NVec4& value);
	[[nodiscard]] static bool DoEZLoad(const NDefFileNode& node, const NHashedString& name, NHandle& value);

	// The GUID the handle stands for as "%08x": the GUID of the GUID component of the live object
	// (entity, component or collision primitive), else the GUID its key is reserved for (a
	// destroyed entity's), else "ffffffff".
	static NString HandleToString(const NHandle& handle);
	// The handle a GUID text stands for: the null handle for "ffffffff", else the handle of the
	// living entity with that GUID (NLiveEntityHost), else the key reserved for the GUID
	// (reserved now when there is none), which the entity built with that GUID claims.
	// Non-hexadecimal characters read as 0; the empty text is GUID 0.
	static NHandle StringToHandle(const NString& text);

	// The GUID of the GUID component that stands for object (the object itself, its entity's, or
	// its owner entity's; NGUIDLookupHost); false when there is none or no host is installed.
	[[nodiscard]] static bool FindGUID(NRTTIBase* object, uint32_t& guid);
};
