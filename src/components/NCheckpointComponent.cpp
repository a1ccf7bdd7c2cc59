/*
 * Collects hint texts from definition data and hands them to the game host when a checkpoint is
 * triggered. The "checkpoint" action finds the component through its entity token and calls
 * DoCheckpointWith, which makes one host call per hint. An entity whose block gave no hints
 * therefore triggers nothing.
 */
#include "components/NCheckpointComponent.h"

#include "components/NActorHost.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NCheckpointComponent::CreationRow{&NComponentTableRow::Handle<NCheckpointComponent>,
                                                           {"Check", "Checkpoint"}};

NCheckpointComponent::NCheckpointComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NCheckpointComponent::DoCheckpointWith(NHandle other)
{
	if (NActorHost::Installed() == nullptr)
		return;
	const NHandle self = GetHandle();
	// Each hint is copied out before the call: the game saves the world and may touch this list.
	for (uint32_t i = 0; i < Hints.Count; ++i)
	{
		const NString hint = Hints.Data[i];
		NActorHost::CallGameDoCheckpoint(self, other, hint);
	}
}

void NCheckpointComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                               bool bFromSave)
{
	static const NHashedString HintKey("Hint", false);
	static const NHashedString NameKey("Name", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// A block may carry a plain "Hint" value, child "Hint" blocks, or both. A value "a" with
	// children named "b" and "c" appends a, b, c; applying the same block again appends all three
	// once more.
	if (const NString* hint = node.KeyValues(HintKey))
		Hints.push(*hint);
	for (NDefFileNodeIterator it = node.IterBegin(HintKey); it; it.Advance())
	{
		if (const NString* name = it.Get().KeyValues(NameKey))
			Hints.push(*name);
	}
}

NHashedString NCheckpointComponent::GetSerialDataTag()
{
	static const NHashedString tag("Checkpoint", false);
	return tag;
}

void NCheckpointComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

namespace
{
// "checkpoint" entity: the entity's checkpoint hints handed to the game with self as the other.
void Act_Checkpoint(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The entity token is the second one, so a shorter list has no target.
	if (tokens.Count < 2)
		return;
	if (NCheckpointComponent* checkpoint =
	        NLogicCore::ResolveFromToken<NCheckpointComponent>(tokens.Data[1], self, other))
		checkpoint->DoCheckpointWith(self);
}
} // namespace

void NCheckpointComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("checkpoint", Act_Checkpoint);
}
