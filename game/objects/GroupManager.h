#pragma once

#include <cstdint>

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"

class GenericData;

// Keeps the values that the members of named groups share, in its data component, under one key per
// group and value name. The game builds one when it creates its assets; its fixed GUID keeps the values
// in the run's save with the other entities' data. Main thread only.
class GroupManager : public NEntity
{
	NRTTI_DECLARE(GroupManager, NEntity)

public:
	// Adds the data component that holds the group values, then a GUID component with ManagerGUID.
	explicit GroupManager(EEnforcement);
	~GroupManager() override = default;

	// The key of a group's value: "GROUP_<group>_<name>", hashed (so without regard to case; like every
	// hashed string it keeps the text's first 255 bytes). Built in a text of its own: names of any
	// length are safe.
	static NHashedString HashNames(NHashedString group, NHashedString name);
	// Reads the group's value into out and answers true; false, out untouched, when the group holds
	// no such value.
	bool GetData(NHashedString group, NHashedString name, GenericData& out);
	// Stores value as the group's value, creating the key when it is missing; the data component's
	// write notifications run.
	void SetData(NHashedString group, NHashedString name, const GenericData& value);
	// Drops every group value at once; no write notification runs.
	void Clear();

	// The saved-package GUID of the group manager.
	static constexpr uint32_t ManagerGUID = 0x80000003u;

	// The game's entity-table row: "GroupManager".
	static const NEntityTableRow CreationRow;
};
