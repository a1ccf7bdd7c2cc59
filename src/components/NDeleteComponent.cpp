#include "components/NDeleteComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow NDeleteComponent::CreationRow{&NComponentTableRow::Handle<NDeleteComponent>,
                                                       {"Delete", "Deletion"}};

NDeleteComponent::NDeleteComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The basing layer sits below this one: it asks whether a base is dead through this look-up,
	// which is in place whenever a delete component exists.
	NBasingComponent::IsDead = &NDeleteComponent::IsEntityDead;
}

bool NDeleteComponent::IsEntityDead(NEntity* entity)
{
	NDeleteComponent* deletion = entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
	return deletion != nullptr && deletion->Deleted;
}

void NDeleteComponent::TryDelete(bool permanent)
{
	// Once deleted, a second call changes nothing: a temporary deletion never turns permanent.
	if (!Deletable || Deleted)
		return;
	Permanent = permanent;
	Deleted = true;
	if (NRenderableComponent* renderable = Resolve<NRenderableComponent>(this))
		renderable->SetVisibility(false);
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(this))
		collision->SetCollision(false);
	if (NBasingComponent* basing = Resolve<NBasingComponent>(this))
	{
		basing->bCanBeParent = false;
		basing->bCanBeChild = false;
		basing->TryUnbaseChildren(true);
		basing->TryUnbase(true);
	}
	static const NHashedString OnDeleted("OnDeleted", false);
	RunEvent(OnDeleted, ::GetHandle(Owner), NHandle());
}

void NDeleteComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	static const NHashedString DeadKey("Dead", false);
	static const NHashedString DeletableKey("Deletable", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	// "Dead" is read before "Deletable", so it acts with the setting the component had before.
	if (node.GetKeyValue(DeadKey) ^ "true")
		TryDelete(true);
	if (const NString* deletable = node.KeyValues(DeletableKey))
		Deletable = deletable->GetBool();
}

bool NDeleteComponent::PostDeleteRelevant()
{
	return true;
}

NHashedString NDeleteComponent::GetSerialDataTag()
{
	static const NHashedString tag("Delete", false);
	return tag;
}

void NDeleteComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString DeadKey("Dead", false);
	if (Deleted && Permanent)
		block.SetKeyValue(DeadKey, "true");
}

namespace
{
// "delete" entity [mode]: deleted, for good when the mode's first four characters are "perm" in any
// case; nothing without the entity token.
void Act_Delete(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	NDeleteComponent* deleter = NLogicCore::ResolveFromToken<NDeleteComponent>(tokens.Data[1], self, other);
	bool bPermanent = false;
	if (tokens.Count > 2 && tokens.Data[2].GetLength() >= 4)
		bPermanent = NString(tokens.Data[2].getString(), 4) ^ "perm";
	if (deleter != nullptr)
		deleter->TryDelete(bPermanent);
}
} // namespace

void NDeleteComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("delete", Act_Delete);
}
