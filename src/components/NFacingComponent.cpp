#include "components/NFacingComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NFacingHost.h"

const NComponentTableRow NFacingComponent::CreationRow{&NComponentTableRow::Handle<NFacingComponent>, {"Facing"}};

namespace
{
// The facing components' answer to the collision layer: the scalar of the entity's facing component.
class NFacingComponentHost final : public NFacingHost
{
public:
	NVec3 FacingScalar(NEntity* entity) override { return NFacingComponent::FacingScalarOf(entity); }
};

NFacingComponentHost FacingHost;
} // namespace

NFacingComponent::NFacingComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The collision layer sits below this one: it reaches facings through this host, which is in
	// place whenever a facing component exists.
	NFacingHost::Install(&FacingHost);
}

namespace
{
// The saved and defined words of the facings 1 to 4.
const char* const FacingWords[] = {"left", "right", "up", "down"};
} // namespace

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
		return NVec3(0.0f, 0.0f, 0.0f);
	}
}

int32_t NFacingComponent::GetReverse() const
{
	switch (Facing)
	{
	case Facing_Left:
		return Facing_Right;
	case Facing_Right:
		return Facing_Left;
	case Facing_Up:
		return Facing_Down;
	case Facing_Down:
		return Facing_Up;
	default:
		return 0;
	}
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
	{
		for (int32_t i = 0; i < 4; ++i)
		{
			if (*facing ^ FacingWords[i])
				Facing = i + 1;
		}
	}
	if (const NString* sourceFacesLeft = node.KeyValues(SourceFacesLeftKey))
		SourceFacesLeft = sourceFacesLeft->GetBool();
}

NHashedString NFacingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Facing", false);
	return tag;
}

void NFacingComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString FacingKey("Facing", false);
	// Facing 0 writes nothing: a word saved earlier stays in the block and comes back on load.
	if (Facing >= Facing_Left && Facing <= Facing_Down)
		block.SetKeyValue(FacingKey, FacingWords[Facing - 1]);
}

void NFacingComponent::Face(NHandle target)
{
	NSpatialComponent* mine = Resolve<NSpatialComponent>(Owner);
	NSpatialComponent* theirs = Resolve<NSpatialComponent>(target.Get());
	if (mine == nullptr || theirs == nullptr)
		return;
	// Only x counts, and equal positions turn left.
	Facing = theirs->GetPosition().x > mine->GetPosition().x ? Facing_Right : Facing_Left;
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
		facing->Facing = NFacingComponent::Facing_Left;
	else if (tokens.Data[1] ^ "right")
		facing->Facing = NFacingComponent::Facing_Right;
	else if (NEntity* target =
	             NLogicCore::ResolveEntityFromToken(NHashedString(tokens.Data[1].getString(), false), self, other))
		facing->Face(GetHandle(target));
}
} // namespace

void NFacingComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("face", Act_Face);
}
