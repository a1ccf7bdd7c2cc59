/*
 * Copies named values between an entity's own data component and the store its group shares. The
 * definition supplies the group name, and the script verbs "groupset" and "groupget" call SetData
 * and GetData. Both find the group manager through the installed ObjectsHost on each call and keep
 * no pointer to it.
 */
#include "objects/GroupComponent.h"

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "objects/GroupManager.h"
#include "objects/ObjectsHost.h"

const NComponentTableRow GroupComponent::CreationRow{&NComponentTableRow::Handle<GroupComponent>, {"Group"}};

namespace
{
GroupManager* TheGroupManager()
{
	ObjectsHost* game = ObjectsHost::Installed();
	return game != nullptr ? Cast<GroupManager>(game->GetGroupManager()) : nullptr;
}
} // namespace

GroupComponent::GroupComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void GroupComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	static const NHashedString NameKey("Name", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (node.HasKey(NameKey))
		GroupName = NHashedString(node.GetKeyValue(NameKey).getString(), false);
}

void GroupComponent::SetData(NHashedString name)
{
	NDataComponent* data = Resolve<NDataComponent>(Owner);
	GroupManager* manager = TheGroupManager();
	if (data == nullptr || manager == nullptr)
		return;
	GenericData value;
	(void)data->GetValue(name, value);
	manager->SetData(GroupName, name, value);
}

// The entity's own value is read first as the fallback, because the manager leaves it untouched
// when the group has none. With 3 here and 7 in the group, 7 is written back; with nothing in the
// group, 3 is.
void GroupComponent::GetData(NHashedString name)
{
	NDataComponent* data = Resolve<NDataComponent>(Owner);
	GroupManager* manager = TheGroupManager();
	if (data == nullptr || manager == nullptr)
		return;
	GenericData value;
	(void)data->GetValue(name, value);
	(void)manager->GetData(GroupName, name, value);
	// Written back in every case: the owner's write notifications run even when the group lacks the value.
	(void)data->SetValue(name, value);
}

NHashedString GroupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Group", false);
	return tag;
}

void GroupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
