#include "components/NFacingComponent.h"

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionInterface.h"

const NComponentTableRow NFacingComponent::CreationRow{&NComponentTableRow::Handle<NFacingComponent>, {"Facing"}};

NFacingComponent::NFacingComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The collision layer sits below this one: it reaches facings through this look-up, which is
	// in place whenever a facing component exists.
	NCollisionInterface::FacingScalar = &NFacingComponent::FacingScalarOf;
}

bool NFacingComponent::FacingOppositeSource() const
{
	return SourceFacesLeft ? Facing == Facing_Right : Facing == Facing_Left;
}

NVec3 NFacingComponent::GetFacingScalar() const
{
	return NVec3(FacingOppositeSource() ? -1.0f : 1.0f, 1.0f, 1.0f);
}

NVec3 NFacingComponent::FacingScalarOf(NEntity* entity)
{
	NFacingComponent* facing = entity != nullptr ? entity->GetComponent<NFacingComponent>() : nullptr;
	return facing != nullptr ? facing->GetFacingScalar() : NVec3(1.0f, 1.0f, 1.0f);
}

void NFacingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	static const NHashedString FacingKey("Facing", false);
	static const NHashedString SourceFacesLeftKey("SourceFacesLeft", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (const NString* facing = node.KeyValues(FacingKey))
		Facing = facing->GetInt();
	if (const NString* sourceFacesLeft = node.KeyValues(SourceFacesLeftKey))
		SourceFacesLeft = sourceFacesLeft->GetBool();
}

NHashedString NFacingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Facing", false);
	return tag;
}

void NFacingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
