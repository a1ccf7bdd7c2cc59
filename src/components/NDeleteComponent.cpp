#include "components/NDeleteComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NDeathHost.h"
#include "presentation/NRenderableComponent.h"

const NComponentTableRow NDeleteComponent::CreationRow{&NComponentTableRow::Handle<NDeleteComponent>,
                                                       {"Delete", "Deletion"}};

namespace
{
// The delete components' answer to the basing: an entity is dead while its delete component is.
class NDeleteComponentDeathHost final : public NDeathHost
{
public:
	bool IsDead(NEntity* entity) override { return NDeleteComponent::IsEntityDead(entity); }
};

NDeleteComponentDeathHost DeathHost;
} // namespace

NDeleteComponent::NDeleteComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The basing layer sits below this one: it asks whether a base is dead through this host,
	// which is in place whenever a delete component exists.
	NDeathHost::Install(&DeathHost);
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
	LoadHandleList(node, "NumFollowers", "Followers[%d]", Followers);
	LoadHandleList(node, "NumFollowed", "Followed[%d]", Followed);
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
	SaveHandleList(block, "NumFollowers", "Followers[%d]", Followers);
	SaveHandleList(block, "NumFollowed", "Followed[%d]", Followed);
}

void NDeleteComponent::LoadHandleList(const NDefFileNode& node, const char* countKey, const char* entryFormat,
                                      NUtilVector<NHandle>& list)
{
	int32_t count = 0;
	if (!DoEZLoad(node, NHashedString(countKey, false), count) || count <= 0)
		return;
	// A saved count is only as good as the keys behind it: a damaged or hostile block must not make
	// the list grow beyond the values it could possibly hold.
	static const NHashedString EZNode("EZNode", false);
	const uint32_t present = node.GetChildByName(EZNode).KeyValues.Count;
	const uint32_t bounded = static_cast<uint32_t>(count) < present ? static_cast<uint32_t>(count) : present;
	list.setSize(bounded);
	for (uint32_t i = 0; i < bounded; ++i)
		(void)DoEZLoad(node, NHashedString(Text(entryFormat, static_cast<int>(i)), false), list.Data[i]);
}

void NDeleteComponent::SaveHandleList(NDefFileNode& block, const char* countKey, const char* entryFormat,
                                      const NUtilVector<NHandle>& list)
{
	DoEZSave(block, NHashedString(countKey, false), static_cast<int>(list.Count));
	for (uint32_t i = 0; i < list.Count; ++i)
		DoEZSave(block, NHashedString(Text(entryFormat, static_cast<int>(i)), false), list.Data[i]);
}

namespace
{
// The delete component of a follower that has something to do when its leader goes, or null.
NDeleteComponent* ListeningDeleter(NRTTIBase* object)
{
	NDeleteComponent* deleter = Resolve<NDeleteComponent>(object);
	return deleter != nullptr && deleter->OnLeaderDeleted.Functions.Count > 0 ? deleter : nullptr;
}
} // namespace

void NDeleteComponent::AddFollower(NEntity* follower)
{
	NDeleteComponent* theirs = ListeningDeleter(follower);
	if (theirs == nullptr)
		return;
	Followers.push(::GetHandle(follower));
	theirs->Followed.push(::GetHandle(Owner));
}

void NDeleteComponent::RemoveFollower(NEntity* follower)
{
	NDeleteComponent* theirs = ListeningDeleter(follower);
	if (theirs == nullptr)
		return;
	Followers.eraseElement(::GetHandle(follower));
	theirs->Followed.eraseElement(::GetHandle(Owner));
}

void NDeleteComponent::NotifyFollowers()
{
	// Counts are read again at each step: a follower's function may add or remove followers.
	for (uint32_t i = 0; i < Followers.Count; ++i)
	{
		const NHandle entry = Followers.Data[i];
		NDeleteComponent* theirs = ListeningDeleter(entry.Get());
		if (theirs == nullptr)
			continue;
		NEntity* follower = Resolve<NEntity>(entry.Get());
		const NUtilVector<NDelegate<VOID_TYPE, NEntity*, NEntity*>::UFuncType>& functions =
		    theirs->OnLeaderDeleted.Functions;
		for (uint32_t f = 0; f < functions.Count; ++f)
		{
			if (functions.Data[f] != nullptr)
				functions.Data[f](follower, Owner);
		}
	}
	const NHandle me = ::GetHandle(Owner);
	for (uint32_t i = 0; i < Followed.Count; ++i)
	{
		if (NDeleteComponent* leader = Resolve<NDeleteComponent>(Followed.Data[i].Get()))
			leader->Followers.eraseElement(me);
	}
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
