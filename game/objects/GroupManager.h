#pragma once

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"

class GenericData;

// Keeps the values that the members of named groups share, in its data component, under one key per
// group and value name. The game builds one when it creates its assets. Main thread only.
class GroupManager : public NEntity
{
	NRTTI_DECLARE(GroupManager, NEntity)

public:
	// Adds the data component that holds the group values.
	explicit GroupManager(EEnforcement);
	~GroupManager() override = default;

	// The key of a group's value: "GROUP_<group>_<name>", hashed (so without regard to case).
	static NHashedString HashNames(NHashedString group, NHashedString name);
	// Reads the group's value into out and answers true; false, out untouched, when the group holds
	// no such value.
	bool GetData(NHashedString group, NHashedString name, GenericData& out);
	// Stores value as the group's value, creating the key when it is missing.
	void SetData(NHashedString group, NHashedString name, const GenericData& value);

	// Forgets every group value (a level was completed, or the title opened).
	void Clear();

	// The game's entity-table row: "GroupManager".
	static const NEntityTableRow CreationRow;
};
