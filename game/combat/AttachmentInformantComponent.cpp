/*
 * Answers an animation component's questions about a throw: what to spawn, at what cost and
 * target, with which velocity, leading and angle. Definition data or SetNextEntity stores the next
 * definition and its launch velocity; PostLoad hands static callbacks to the owner's animation
 * component. A callback gets the thrower and looks up its informant, so it reads the fields as
 * they stand at that moment. A spawned entity with an informant of its own can supply velocity,
 * leading or angle from its definition. GetVelocityFromEntityDefinition also writes Inherit, which
 * GetAttachmentVelocity applies last.
 */
#include "combat/AttachmentInformantComponent.h"

#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "data/NDefMgr.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow AttachmentInformantComponent::CreationRow{
    &NComponentTableRow::Handle<AttachmentInformantComponent>, {"Throw", "AttachmentInformant"}};

namespace
{
const NHashedString& ThrowBlock()
{
	// Built on the first call, so its use does not depend on the order in which other statics are
	// initialised.
	static const NHashedString name("Throw", false);
	return name;
}

AttachmentInformantComponent* InformantOf(NEntity* entity)
{
	return entity != nullptr ? entity->GetComponent<AttachmentInformantComponent>() : nullptr;
}

// The name of the entity's first definition file; empty without one.
NString FirstDefinitionFile(const NEntity& entity)
{
	return entity.DefFiles.Count > 0 ? NString(entity.DefFiles.Data[0].getString()) : NString();
}

// The key of "Throw" › block in the definition file; false when absent.
bool ReadThrowKey(float& out, const NString& file, const char* block)
{
	// Takes a file name as it is, unlike GetVelocityFromEntityDefinition, which maps a definition
	// name to its file first.
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(file.GetHashed());
	const NDefFileNode& node = root.GetChildByName(ThrowBlock()).GetChildByName(NHashedString(block, false));
	// The block and its key share one name, so "Angle" reads key "Angle" inside "Throw" › "Angle".
	return node.ReadKey(NHashedString(block, false), out);
}
} // namespace

// The argument is ignored: the base is built with EEnforcement_None whatever the caller passes.
AttachmentInformantComponent::AttachmentInformantComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void AttachmentInformantComponent::SetNextEntity(const NString& name, NHandle thrower, ThrowType type)
{
	NextEntity = name;
	// Worked out now and stored, so the throw itself needs no definition lookup; the call also
	// sets Inherit to suit the new entity.
	NextVelocity = GetVelocityFromEntityDefinition(name, thrower, type);
}

NVec3 AttachmentInformantComponent::GetVelocityFromEntityDefinition(const NString& name, NHandle, ThrowType type)
{
	static const NHashedString InitialVelocityBlock("InitialVelocity", false);
	static const NHashedString InheritKey("Inherit", false);
	static const NHashedString VectorBlock("Vector", false);
	static const NHashedString TypeBlocks[] = {NHashedString("Normal", false), NHashedString("Upwards", false),
	                                           NHashedString("Drop", false)};

	NDefMgr* defs = NDefMgr::GetInstance();
	const NHashedString file = defs->GetMappedFilename(name.GetHashed());
	const NDefFileNode& root = defs->GetDefMapRef(file);
	// A missing child comes back as a dummy node rather than null, so the lookups can be chained
	// and tested once at the end.
	const NDefFileNode& initial = root.GetChildByName(ThrowBlock()).GetChildByName(InitialVelocityBlock);
	if (initial.IsDummy)
		return NVec3();
	// The thrown thing leaves the hand at this speed, plus this share of the thrower's: a number that is
	// not finite, or beyond what any step may take, would take it to no place in its flight, so it is
	// left out as a missing key is.
	float inherit = 0.0f;
	(void)ReadMotionKey(initial, InheritKey, inherit,
	                    Text("\"%s\": the throw's \"InitialVelocity\"", file.getString()));
	// Assigned even when the key is missing, so the share of a previously chosen definition does
	// not carry over into this one.
	Inherit = inherit;
	// Guards the index into TypeBlocks, whose order must match ThrowType. Inherit has already been
	// updated by this point.
	if (type < Normal || type > Drop)
		return NVec3();
	const NDefFileNode& vector = initial.GetChildByName(TypeBlocks[type]).GetChildByName(VectorBlock);
	if (vector.IsDummy)
		return NVec3();
	return GetMotionVector(vector,
	                       Text("\"%s\": the throw's \"%s\" velocity", file.getString(), TypeBlocks[type].getString()));
}

bool AttachmentInformantComponent::GetAngleFromEntityDefinition(float& out, const NString& file, NHandle, ThrowType)
{
	return ReadThrowKey(out, file, "Angle");
}

bool AttachmentInformantComponent::GetLeadingFromEntityDefinition(float& out, const NString& file, NHandle, ThrowType)
{
	return ReadThrowKey(out, file, "Leading");
}

bool AttachmentInformantComponent::IsThrowing()
{
	static const NHashedString names[] = {NHashedString("Throw", false), NHashedString("AIR_Throw", false),
	                                      NHashedString("Drop", false)};
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	if (anim == nullptr)
		return false;
	for (const NHashedString& name : names)
	{
		if (anim->IsPlayingSequence(name, false))
			return true;
	}
	return false;
}

// The order of the reads decides which value wins: "NextEnt" gives a choice with a computed
// velocity, and the saved keys read at the end replace both where they are present.
void AttachmentInformantComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                                       bool bFromSave)
{
	static const NHashedString NextEntKey("NextEnt", false);
	static const NHashedString CostBlock("Cost", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString CostKey("Cost", false);
	static const NHashedString TargetKey("Target", false);
	static const NHashedString LeadingKey("Leading", false);
	static const NHashedString AngleKey("Angle", false);
	static const NHashedString NextEntityKey("NextEntity", false);
	static const NHashedString NextVelocityKey("NextVelocity", false);

	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (node.HasKey(NextEntKey))
	{
		NextEntity = node.GetKeyValue(NextEntKey);
		NextVelocity = GetVelocityFromEntityDefinition(NextEntity, ::GetHandle(Owner), Normal);
	}
	for (NDefFileNodeIterator it = node.IterBegin(CostBlock); it; it.Advance())
	{
		const NDefFileNode& cost = it.Get();
		// An entry lacking either key is skipped whole, so a name is not paired with the amount of
		// another entry.
		if (!cost.HasKey(NameKey) || !cost.HasKey(CostKey))
			continue;
		CostResource = cost.GetKeyValue(NameKey).GetHashed();
		Cost = cost.GetKeyValue(CostKey).GetInt();
	}
	(void)node.ReadKey(TargetKey, Target);
	(void)node.ReadKey(LeadingKey, Leading);
	(void)node.ReadKey(AngleKey, Angle);
	(void)DoEZLoad(node, NextEntityKey, NextEntity);
	(void)DoEZLoad(node, NextVelocityKey, NextVelocity);
}

void AttachmentInformantComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	if (anim == nullptr)
		return;
	// The callbacks are static and hold no pointer to this component, so the lists do not refer to
	// its address.
	anim->AttachmentEntityQuery.Functions.push(&GetAttachmentEntity);
	anim->AttachmentVelocityQuery.Functions.push(&GetAttachmentVelocity);
	anim->AttachmentResourceQuery.Functions.push(&GetAttachmentResource);
	anim->AttachmentTargetQuery.Functions.push(&GetAttachmentTarget);
	anim->AttachmentLeadingQuery.Functions.push(&GetAttachmentLeading);
	anim->AttachmentAngleQuery.Functions.push(&GetAttachmentAngle);
}

NHashedString AttachmentInformantComponent::GetSerialDataTag()
{
	static const NHashedString tag("AttachmentInformant", false);
	return tag;
}

void AttachmentInformantComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString NextEntityKey("NextEntity", false);
	static const NHashedString NextVelocityKey("NextVelocity", false);
	// The key names must match those ApplyDefinitionData loads, or the saved choice would not be
	// restored.
	DoEZSave(block, NextEntityKey, NextEntity);
	DoEZSave(block, NextVelocityKey, NextVelocity);
}

NString AttachmentInformantComponent::GetAttachmentEntity(NEntity* thrower, NHashedString)
{
	const AttachmentInformantComponent* informant = InformantOf(thrower);
	return informant != nullptr ? informant->NextEntity : NString();
}

void AttachmentInformantComponent::GetAttachmentResource(NEntity* thrower, NHashedString, NHashedString& resource,
                                                         int& amount)
{
	const AttachmentInformantComponent* informant = InformantOf(thrower);
	// Without a cost the outputs keep what the caller put in them, so the caller must set them
	// beforehand.
	if (informant == nullptr || informant->CostResource == gNullStr)
		return;
	resource = informant->CostResource;
	amount = informant->Cost;
}

NHashedString AttachmentInformantComponent::GetAttachmentTarget(NEntity* thrower)
{
	const AttachmentInformantComponent* informant = InformantOf(thrower);
	return informant != nullptr ? informant->Target : gNullStr;
}

NVec3 AttachmentInformantComponent::GetAttachmentVelocity(NEntity* thrower, NHashedString, NEntity* spawned)
{
	AttachmentInformantComponent* informant = InformantOf(thrower);
	if (informant == nullptr)
		return NVec3();
	NVec3 v = informant->NextVelocity;
	// Only when no entity is named and the stored velocity is zero does the spawned throwable's
	// definition decide; a velocity set without a name is still used.
	if (informant->NextEntity.GetLength() == 0 && v.x * v.x + v.y * v.y + v.z * v.z <= 0.0f && spawned != nullptr &&
	    InformantOf(spawned) != nullptr)
	{
		const NHashedString file = spawned->DefFiles.Count > 0 ? spawned->DefFiles.Data[0] : gNullStr;
		// The velocity lookup expects a definition name, so the file name is turned back into one.
		const NHashedString name = NDefMgr::GetInstance()->NameFromFilename(file);
		// Called on the thrower's informant, so its Inherit takes the spawned definition's share
		// for the step below, while NextVelocity stays as it was.
		v = informant->GetVelocityFromEntityDefinition(NString(name.getString()), ::GetHandle(thrower), Normal);
	}

	const NFacingComponent* facing = spawned != nullptr ? spawned->GetComponent<NFacingComponent>() : nullptr;
	if (facing == nullptr)
		facing = thrower->GetComponent<NFacingComponent>();
	// The sign in the definition is dropped first, so x = 100 and x = -100 both become -100 for a
	// facing vector with x = -1. A Facing of 0 keeps the sign as defined.
	if (facing != nullptr && facing->Facing != 0)
		v.x = (v.x < 0.0f ? -v.x : v.x) * facing->GetFacingVector().x;

	if (const NSpatialComponent* spatial = thrower->GetComponent<NSpatialComponent>())
	{
		const NVec3& own = spatial->Game_Curr.Velocity;
		// Added after the turn, so the thrower's own motion is not mirrored. With v.x = -100,
		// Inherit 0.5 and a thrower moving at x = 40, the launch is -100 + 20 = -80.
		v = NVec3(v.x + own.x * informant->Inherit, v.y + own.y * informant->Inherit, v.z + own.z * informant->Inherit);
	}
	return v;
}

float AttachmentInformantComponent::GetAttachmentLeading(NEntity* thrower, NHandle target, NEntity* spawned)
{
	const AttachmentInformantComponent* informant = InformantOf(thrower);
	if (informant == nullptr || informant->Target == gNullStr)
		return 0.0f;
	float leading = informant->Leading;
	// The thrower's value is the default: the read leaves it untouched when the spawned entity's
	// first definition file has no "Leading".
	if (spawned != nullptr && InformantOf(spawned) != nullptr)
		(void)GetLeadingFromEntityDefinition(leading, FirstDefinitionFile(*spawned), target, Normal);
	return leading;
}

float AttachmentInformantComponent::GetAttachmentAngle(NEntity* thrower, NHandle target, NEntity* spawned)
{
	const AttachmentInformantComponent* informant = InformantOf(thrower);
	if (informant == nullptr || informant->Target == gNullStr)
		return 0.0f;
	float angle = informant->Angle;
	// Same fallback as for leading: the thrower's Angle stands unless the spawned throwable's
	// definition gives one.
	if (spawned != nullptr && InformantOf(spawned) != nullptr)
		(void)GetAngleFromEntityDefinition(angle, FirstDefinitionFile(*spawned), target, Normal);
	return angle;
}
