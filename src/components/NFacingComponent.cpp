#include "components/NFacingComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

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

NVec3 NFacingComponent::GetFacingVector() const
{
	switch (Facing)
	{
	case Facing_Left:
		return NVec3(-1.0f, 0.0f, 0.0f);
	case Facing_Right:
		return NVec3(1.0f, 0.0f, 0.0f);
	case Facing_Up:
		return NVec3(0.0f, -1.0f, 0.0f);
	case Facing_Down:
		return NVec3(0.0f, 1.0f, 0.0f);
	default:
		return NVec3();
	}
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

void NFacingComponent::Face(NHandle target)
{
	NSpatialComponent* mine = Resolve<NSpatialComponent>(Owner);
	NSpatialComponent* theirs = Resolve<NSpatialComponent>(target.Get());
	if (mine == nullptr || theirs == nullptr)
		return;
	Facing = theirs->GetPosition().x > mine->GetPosition().x ? 2 : 1;
}

namespace
{
// "face" left|right|entity: self's facing set, or turned toward the entity.
void Act_Face(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NFacingComponent* facing = Resolve<NFacingComponent>(self.Get());
	if (facing == nullptr)
		return;
	if (tokens.Data[1] ^ "left")
		facing->Facing = 1;
	else if (tokens.Data[1] ^ "right")
		facing->Facing = 2;
	else if (NEntity* target =
	             NLogicCore::ResolveEntityFromToken(NHashedString(tokens.Data[1].getString(), false), self, other))
		facing->Face(GetHandle(target));
}
} // namespace

void NFacingComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("face", Act_Face);
}
