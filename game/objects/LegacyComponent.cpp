#include "objects/LegacyComponent.h"

#include "data/NDefMgr.h"

const NComponentTableRow LegacyComponent::CreationRow{&NComponentTableRow::Handle<LegacyComponent>, {"Legacy"}};

LegacyComponent::LegacyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString LegacyComponent::GetSerialDataTag()
{
	static const NHashedString tag("Legacy", false);
	return tag;
}

void LegacyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void LegacyComponent::AddLegacyOption(const NDefFileNode& option)
{
	LegacyOptions.push(option);
	// A copy of the shared dummy node would carry its mark; an option is a real block.
	LegacyOptions.Data[LegacyOptions.Count - 1].IsDummy = option.IsDummy;
}

NDefFileNode LegacyComponent::BuildCollection(const LegacyComponent* legacy)
{
	static const NHashedString CollectionName("Collection", false);
	static const NHashedString ListFile("Legacy.ndd", false);
	static const NHashedString EmptyName("Empty", false);
	static const NHashedString EndName("EndOfList", false);
	NDefFileNode collection;
	collection.Name = CollectionName;
	if (legacy != nullptr)
		for (uint32_t i = 0; i < legacy->LegacyOptions.Count; ++i)
			collection.AddChild(legacy->LegacyOptions.Data[i]);
	NDefMgr* defs = NDefMgr::GetInstance();
	if (defs == nullptr)
		return collection;
	// Without an option, no list is shown (even when no LegacyComponent was found): the "Empty" children.
	const NDefFileNode list = defs->GetDefMapRef(ListFile);
	const NDefFileNode& tail = list.GetChildByName(collection.Children.Count == 0 ? EmptyName : EndName);
	for (uint32_t i = 0; i < tail.Children.Count; ++i)
		collection.AddChild(tail.Children.Data[i]);
	return collection;
}
