/*
 * Stores the shared values of all groups in one data component, keyed by a hash of group and value
 * name. GetData and SetData build that key through HashNames, so both reach the same entry.
 */
#include "objects/GroupManager.h"

#include "components/NGUIDComponent.h"
#include "core/NString.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"

const NEntityTableRow GroupManager::CreationRow{"GroupManager", &NEntityTableRow::Construct<GroupManager>};

GroupManager::GroupManager(EEnforcement) : NEntity(EEnforcement_None)
{
	AddComponent<NDataComponent>();
	AddComponent<NGUIDComponent>()->SetGUID(ManagerGUID);
}

NHashedString GroupManager::HashNames(NHashedString group, NHashedString name)
{
	// Built in a text of its own, so no length of names overruns a buffer.
	NString key("GROUP_");
	// Group "Doors" and name "open" give "GROUP_Doors_open" before hashing.
	key += group;
	key += "_";
	key += name;
	return key.GetHashed();
}

bool GroupManager::GetData(NHashedString group, NHashedString name, GenericData& out)
{
	NDataComponent* data = GetComponent<NDataComponent>();
	const NHashedString key = HashNames(group, name);
	// Asked first so that a missing value leaves the caller's out as it was, which
	// GroupComponent::GetData relies on.
	if (data == nullptr || !data->HasValue(key))
		return false;
	return data->GetValue(key, out);
}

void GroupManager::SetData(NHashedString group, NHashedString name, const GenericData& value)
{
	NDataComponent* data = GetComponent<NDataComponent>();
	if (data == nullptr)
		return;
	const NHashedString key = HashNames(group, name);
	// The key has to exist before SetValue stores into it.
	if (!data->HasValue(key))
		data->CreateMappedValue(key);
	(void)data->SetValue(key, value);
}

void GroupManager::Clear()
{
	if (NDataComponent* data = GetComponent<NDataComponent>())
		data->DataMap.clear();
}
