/*
 * Restores a pickup's direction and count from its definition or a save, and writes both back.
 * Loading runs in two layers, plain keys first and saved values second, through the same two key
 * helpers that saving uses.
 */
#include "combat/SubWeapDirComponent.h"

namespace
{
const NHashedString& DirKey()
{
	static const NHashedString key("MyDir", false);
	return key;
}
const NHashedString& CountKey()
{
	static const NHashedString key("PickupCount", false);
	return key;
}
} // namespace

const NComponentTableRow SubWeapDirComponent::CreationRow{&NComponentTableRow::Handle<SubWeapDirComponent>,
                                                          {"SubWeapDir"}};

SubWeapDirComponent::SubWeapDirComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SubWeapDirComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                              bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// A definition gives the keys on the block; a save gives them as its saved values, which win.
	(void)node.ReadKey(DirKey(), MyDir);
	(void)node.ReadKey(CountKey(), PickupCount);
	// Seeded after the plain keys are read, so a missing saved value leaves the definition's
	// value. With "MyDir" 1 on the block and 2 saved, MyDir ends as 2.
	int dir = MyDir;
	int count = PickupCount;
	if (DoEZLoad(node, DirKey(), dir))
		MyDir = dir;
	if (DoEZLoad(node, CountKey(), count))
		PickupCount = count;
}

NHashedString SubWeapDirComponent::GetSerialDataTag()
{
	static const NHashedString tag("SubWeapDir", false);
	return tag;
}

void SubWeapDirComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, DirKey(), static_cast<int>(MyDir));
	DoEZSave(block, CountKey(), static_cast<int>(PickupCount));
}
