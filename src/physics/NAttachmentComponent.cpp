/*
 * Copies facing, place, sub-palette names and visibility between an entity and the one it rides
 * on. Tick_CommitUpdate does the work through Inherit; the calculation phase is empty. The parent
 * is looked up afresh through the basing component on each call, so a change of base takes effect
 * at the next tick and no parent pointer is kept here. The definition block only sets the switches
 * that Inherit reads.
 */
#include "physics/NAttachmentComponent.h"

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NPresentationLinks.h"

const NComponentTableRow NAttachmentComponent::CreationRow{&NComponentTableRow::Handle<NAttachmentComponent>,
                                                           {"Attach", "Attachment"}};

NAttachmentComponent::NAttachmentComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	TickPriority = 100;
}

NEntity* NAttachmentComponent::GetParent()
{
	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	return basing != nullptr ? basing->Base : nullptr;
}

void NAttachmentComponent::Inherit(float, unsigned char mask)
{
	NEntity* parent = GetParent();
	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	NPresentationLinks& links = NPresentationLinks::Get();
	if ((mask & 2) != 0 && basing != nullptr && parent != nullptr)
	{
		links.CopyFacing(Owner, parent);
		NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
		NSpatialComponent* parentSpatial = parent->GetComponent<NSpatialComponent>();
		if (spatial != nullptr && parentSpatial != nullptr)
		{
			// Taken after the facing copy: its x follows the facing just copied.
			const NVec3 target = basing->GetHardAttachTarget();
			// Each child state is built from the parent's matching state, the previous ones
			// included, so the child keeps one offset in all four. With target x 3, a parent at
			// Game_Prev x 10 and Game_Curr x 14 gives the child 13 and 17.
			NSpatialState* const mine[4] = {&spatial->Game_Curr, &spatial->Game_Prev, &spatial->Render_Curr,
			                                &spatial->Render_Prev};
			const NSpatialState* const theirs[4] = {&parentSpatial->Game_Curr, &parentSpatial->Game_Prev,
			                                        &parentSpatial->Render_Curr, &parentSpatial->Render_Prev};
			for (int i = 0; i < 4; ++i)
			{
				const NVec3& p = theirs[i]->Position;
				mine[i]->Position = NVec3(p.x + target.x, p.y + target.y, p.z + target.z);
			}
			// RelZ replaces the z written just above, so the target's z no longer counts: parent z
			// 5, target z 2 and RelZ 0.5 give 5.5, not 7.5.
			if (bHasRelZ)
			{
				for (int i = 0; i < 4; ++i)
					mine[i]->Position.z = theirs[i]->Position.z + RelZ;
			}
		}
	}
	if (parent == nullptr || Owner == nullptr)
		return;
	links.PassSubpalettes(Owner, parent, Transmit, InheritSubpalette, OverrideOnly);
	links.PassVisibility(Owner, parent);
}

void NAttachmentComponent::Tick_CalcUpdate(float, unsigned char) {}

void NAttachmentComponent::Tick_CommitUpdate(float dt, unsigned char mask)
{
	Inherit(dt, mask);
}

void NAttachmentComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& args,
                                               bool fromSave)
{
	static const NHashedString transmitKey("Transmit");
	static const NHashedString relZKey("RelZ");
	static const NHashedString inheritKey("InheritSubpalette");
	static const NHashedString overrideKey("OverrideOnly");
	NDefinedComponent::ApplyDefinitionData(block, args, fromSave);
	if (block.KeyValues.exists(transmitKey))
		Transmit = block.GetKeyValue(transmitKey).GetBool();
	if (block.KeyValues.exists(relZKey))
	{
		// The flag tells a given RelZ of 0, which puts the child at the parent's own z, from a
		// missing key.
		bHasRelZ = true;
		RelZ = block.GetKeyValue(relZKey).GetFloat();
	}
	if (block.KeyValues.exists(inheritKey))
		InheritSubpalette = block.GetKeyValue(inheritKey).GetBool();
	if (block.KeyValues.exists(overrideKey))
		OverrideOnly = block.GetKeyValue(overrideKey).GetBool();
}

NHashedString NAttachmentComponent::GetSerialDataTag()
{
	static const NHashedString tag("Attachment", false);
	return tag;
}

void NAttachmentComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
