#include "entity/NDefinitionApplicator.h"

#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"

NUtilVector<NComponentCreationCallback> NDefinitionApplicator::CreationCallbacks;

void NDefinitionApplicator::AddCreationCallback(NComponentCreationCallback callback)
{
	CreationCallbacks.push(callback);
}

NDefinedComponent* NDefinitionApplicator::GetComponent(NEntity* entity, NHashedString tag)
{
	// The count is read on every turn: a callback may register another.
	for (uint32_t i = 0; i < CreationCallbacks.Count; ++i)
	{
		NComponentCreationCallback callback = CreationCallbacks.Data[i];
		if (callback == nullptr)
			continue;
		if (NDefinedComponent* component = callback(entity, tag))
			return component;
	}
	return nullptr;
}

void NDefinitionApplicator::ApplyDefinitions(NEntity* entity, const NUtilVector<NHashedString>& definitions)
{
	if (entity == nullptr)
		return;
	const NUtilVector<NString> noTemplates;
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		// A copy: applying a block may load further definition files into the manager's cache.
		const NDefFileNode root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		// Every component the definition names exists before any of them reads its block, so a
		// block may refer to a sibling named further down.
		for (uint32_t b = 0; b < root.Children.Count; ++b)
			(void)GetComponent(entity, root.Children.Data[b].Name);
		for (uint32_t b = 0; b < root.Children.Count; ++b)
		{
			if (NDefinedComponent* component = GetComponent(entity, root.Children.Data[b].Name))
				component->ApplyDefinitionData(root.Children.Data[b], noTemplates, false);
		}
	}
}
