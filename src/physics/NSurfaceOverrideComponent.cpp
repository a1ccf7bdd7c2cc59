/*
 * Rewrites a surface type in place, first through a lookup table and then through callbacks.
 * ApplyDefinitionData fills the table that OverrideSurface reads, so an entry changes only
 * surfaces passed in after it was applied.
 */
#include "physics/NSurfaceOverrideComponent.h"

#include "data/NDefFileNode.h"

const NComponentTableRow NSurfaceOverrideComponent::CreationRow{&NComponentTableRow::Handle<NSurfaceOverrideComponent>,
                                                                {"SurfaceOverride"}};

NSurfaceOverrideComponent::NSurfaceOverrideComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NSurfaceOverrideComponent::OverrideSurface(NHashedString& surface)
{
	// With A to B and B to C in the table, A comes out as B.
	if (const NHashedString* replacement = SurfaceOverrides(surface))
		surface = *replacement;
	// The callbacks run in array order on the same reference, so each one sees what the table and
	// the callbacks before it left there.
	for (uint32_t i = 0; i < OnOverrideSurface.Functions.Count; ++i)
	{
		if (OnOverrideSurface.Functions.Data[i] != nullptr)
			OnOverrideSurface.Functions.Data[i](surface);
	}
}

void NSurfaceOverrideComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                                    bool bFromSave)
{
	static const NHashedString OverrideName("Override", false);
	static const NHashedString InKey("In", false);
	static const NHashedString OutKey("Out", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(OverrideName); it; it.Advance())
	{
		const NDefFileNode& entry = it.Get();
		const NString* in = entry.KeyValues(InKey);
		const NString* out = entry.KeyValues(OutKey);
		// Entries from an earlier call stay; a repeated In takes the newest Out.
		if (in != nullptr && out != nullptr)
			SurfaceOverrides[in->GetHashed()] = out->GetHashed();
	}
}

NHashedString NSurfaceOverrideComponent::GetSerialDataTag()
{
	static const NHashedString tag("SurfaceOverride", false);
	return tag;
}

void NSurfaceOverrideComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
