#include "objects/GroupManager.h"

#include <cstdio>

#include "entity/GenericData.h"
#include "entity/NDataComponent.h"

const NEntityTableRow GroupManager::CreationRow{"GroupManager", &NEntityTableRow::Construct<GroupManager>};

GroupManager::GroupManager(EEnforcement) : NEntity(EEnforcement_None)
{
	AddComponent<NDataComponent>();
}

NHashedString GroupManager::HashNames(NHashedString group, NHashedString name)
{
	// A key too long for the buffer is cut short: two such names that share their first 255 bytes
	// share a value.
	char key[256];
	std::snprintf(key, sizeof(key), "GROUP_%s_%s", group.getString(), name.getString());
	return NHashedString(key, false);
}

bool GroupManager::GetData(NHashedString group, NHashedString name, GenericData& out)
{
	NDataComponent* data = GetComponent<NDataComponent>();
	const NHashedString key = HashNames(group, name);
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
	if (!data->HasValue(key))
		data->CreateMappedValue(key);
	(void)data->SetValue(key, value);
}

void GroupManager::Clear()
{
	if (NDataComponent* data = GetComponent<NDataComponent>())
		data->DataMap.clear();
}
