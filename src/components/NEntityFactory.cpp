/*
 * Builds entities from definition names, keeps them in one map from entity to GUID, and saves or
 * destroys them again. A build passes the refusal check, then class construction, handle claim,
 * definitions, registration and finally the post-build stage, which loads saved state before
 * anything is told the entity is ready. Destruction runs the other way: reserve the handle key,
 * unregister, tell the host, save, delete. The GUID ties the two together, as the same number
 * finds the saved package and the reserved key when the entity is built again.
 */
#include "components/NEntityFactory.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactoryHost.h"
#include "components/NGUIDComponent.h"
#include "components/NRespawnComponent.h"
#include "core/NHandleTable.h"
#include "core/NSort.h"
#include "data/NDefMgr.h"
#include "entity/NComponentParking.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLiveEntityHost.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialDataPackage.h"
#include "entity/NSerialResource.h"
#include "physics/NBasingComponent.h"

// The template takes the value type first: the entity pointer is the key and the GUID the value.
NUtilMap<unsigned int, NEntity*> NEntityFactory::AllEntities;
NUtilVector<NEntityFactory::EntityCreationCallback> NEntityFactory::EntityCreationCallbacks;

namespace
{
// Stands for no GUID, both as an argument and as the value recorded for an entity without a GUID
// component.
constexpr unsigned int NoGUID = 0xFFFFFFFFu;

bool IsAssigned(unsigned int guid)
{
	// Both top bits must be set: 0xC0000005 passes, while 0x80000005 leaves 0x80000000 and fails.
	return (guid & 0xC0000000u) == 0xC0000000u;
}

bool IsDeadForGood(NEntity* entity)
{
	// Both flags are needed: an entity that is deleted but not permanently still reserves its
	// handle key and saves all its serial components.
	const NDeleteComponent* del = entity->GetComponent<NDeleteComponent>();
	return del != nullptr && del->Deleted && del->Permanent;
}

// The entity's components in sort-key order (not stable), into list, which keeps its buffer.
void ListSorted(NEntity* entity, NUtilVector<NComponent*>& list)
{
	list.clear();
	list.setNoShrink(true);
	entity->FillOutComponentList(list);
	if (list.Count > 1)
		QuickSort(list.Data, list.Count, &NComponent::CompareComponents, nullptr);
}

NSerialComponent* AsSerial(NComponent* component)
{
	// The class check must come before the static cast, because the sorted lists hold components
	// of every kind.
	if (component == nullptr || !component->IsA(NSerialComponent::StaticGetClassName()))
		return nullptr;
	return static_cast<NSerialComponent*>(component);
}

// The GUID of the qualifying "GUID" blocks of the definitions: the last one, or NoGUID.
unsigned int ScanGUID(const NUtilVector<NHashedString>& definitions)
{
	static const NHashedString GUIDStr("GUID", false);
	unsigned int found = NoGUID;
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		for (uint32_t b = 0; b < root.Children.Count; ++b)
		{
			const NDefFileNode& block = root.Children.Data[b];
			const NString* value = block.Name == GUIDStr ? block.KeyValues(GUIDStr) : nullptr;
			// The ^ operator on strings is a text match, not a bit operation. A block that says
			// "assign" carries no number and leaves an earlier find in place; "1F" gives 31.
			if (value != nullptr && !(*value ^ "assign"))
				found = value->GetHex();
		}
	}
	return found;
}

// The factory's answers to the entity layer about the entities it registered.
class NEntityFactoryLiveEntityHost final : public NLiveEntityHost
{
public:
	NEntity* FindEntityByGUID(uint32_t guid) override { return NEntityFactory::FindEntityByGUID(guid); }
	void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) override
	{
		NEntityFactory::HotLoadEntityData(entity, package);
	}
};

// Installed by address, so it has static lifetime.
NEntityFactoryLiveEntityHost LiveEntityHost;
} // namespace

void NEntityFactory::InstallHooks()
{
	NLiveEntityHost::Install(&LiveEntityHost);
}

NEntity* NEntityFactory::BuildEntity(const NUtilVector<NHashedString>& definitions, NHashedString className,
                                     NHandle caller, unsigned int guid)
{
	static const NHashedString EntityStr("Entity", false);
	InstallHooks();
	// Refusing comes before construction, so there is nothing to undo on this path.
	if (!AllowEntityCreation(definitions, guid))
		return nullptr;
	if (className == NHashedString())
		className = EntityStr;
	NEntity* entity = ConstructEntity(className);
	// No callback knows the class: there is nothing to build on, so nothing further happens.
	if (entity == nullptr)
		return nullptr;
	// This GUID may come from a definition block, while only the caller's own guid is put on a
	// component below.
	const unsigned int claimGUID = FindGUIDInDefinitions(definitions, guid);
	// Claimed before any component is added, so that the key DestroyEntity reserved for this GUID
	// can be taken up by the rebuilt entity.
	if (claimGUID != NoGUID)
		NHandleTable::GetInstance()->TryClaimHandleReservation(entity, claimGUID);
	entity->DefFiles = definitions;
	entity->TemplateDefFiles = GetTemplateDefFiles(definitions);
	// The caller's GUID is set before the definitions are applied, so components set up there
	// already find it.
	if (guid != NoGUID)
		entity->AddComponent<NGUIDComponent>()->SetGUID(guid);
	NDefinitionApplicator::ApplyDefinitions(entity, definitions);
	// Read back from the component rather than from guid, since the definitions may have brought a
	// GUID component of their own.
	const NGUIDComponent* guidComponent = entity->GetComponent<NGUIDComponent>();
	// Registered before the post-build stage, so a look-up by GUID made while saved state loads
	// can already find this entity.
	AllEntities[entity] = guidComponent != nullptr ? guidComponent->GetGUID() : NoGUID;
	PostBuildEntity(entity, definitions, caller);
	return entity;
}

NHashedString NEntityFactory::TypedClassName(const NUtilVector<NHashedString>& definitions, NHashedString fallback)
{
	static const NHashedString ClassStr("Class", false);
	static const NHashedString NameStr("Name", false);
	NHashedString className = fallback;
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		if (root.IsDummy)
			continue;
		for (NDefFileNodeIterator it = root.IterBegin(ClassStr); it; it.Advance())
		{
			// There is no early exit, so later blocks override earlier ones: with "A" in the first
			// definition and "B" in the second the result is "B". A block without a name changes
			// nothing.
			if (const NString* name = it.Get().KeyValues(NameStr))
				className = name->GetHashed(false);
		}
	}
	return className;
}

bool NEntityFactory::AllowEntityCreation(const NUtilVector<NHashedString>& definitions, unsigned int guid)
{
	static const NHashedString DeleteStr("Delete", false);
	static const NHashedString DeadStr("Dead", false);
	bool bAllow = true;
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		// One name without a file refuses the whole build, even when the others are found. An
		// empty list passes this loop.
		if (NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]).IsDummy)
			bAllow = false;
	}
	const unsigned int working = FindGUIDInDefinitions(definitions, guid);
	// Without a GUID there is no saved package to ask, so the definitions alone decide.
	if (working == NoGUID)
		return bAllow;
	const NSerialDataPackage& package = NSerialResource::GetInstance()->GetSerialData(working, nullptr, gNullStr);
	for (uint32_t b = 0; b < package.TopNode.Children.Count; ++b)
	{
		const NDefFileNode& block = package.TopNode.Children.Data[b];
		if (block.Name == DeleteStr && (block.GetKeyValue(DeadStr) ^ "true"))
			bAllow = false;
	}
	return bAllow;
}

unsigned int NEntityFactory::FindGUIDInDefinitions(const NUtilVector<NHashedString>& definitions, unsigned int guid)
{
	return guid != NoGUID ? guid : ScanGUID(definitions);
}

bool NEntityFactory::HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag)
{
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		for (uint32_t b = 0; b < root.Children.Count; ++b)
		{
			if (root.Children.Data[b].Name == tag)
				return true;
		}
	}
	return false;
}

NEntity* NEntityFactory::ConstructEntity(NHashedString className)
{
	for (uint32_t i = 0; i < EntityCreationCallbacks.Count; ++i)
	{
		EntityCreationCallback callback = EntityCreationCallbacks.Data[i];
		if (callback == nullptr)
			continue;
		// Callbacks are asked in the order they were added, so an earlier one takes precedence for
		// a class that two of them know.
		if (NEntity* entity = callback(className))
			return entity;
	}
	return nullptr;
}

void NEntityFactory::AddEntityCreationCallback(EntityCreationCallback callback)
{
	EntityCreationCallbacks.push(callback);
}

NUtilVector<NHashedString> NEntityFactory::GetTemplateDefFiles(const NUtilVector<NHashedString>& definitions)
{
	static const NHashedString EntInstStr("EntInst", false);
	static const NHashedString TemplateStr("Template", false);
	NUtilVector<NHashedString> templates;
	for (uint32_t d = 0; d < definitions.Count; ++d)
	{
		const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(definitions.Data[d]);
		for (NDefFileNodeIterator it = root.IterBegin(EntInstStr); it; it.Advance())
		{
			// A block without a template is passed over and the search goes on, into later
			// definitions too.
			if (const NString* name = it.Get().KeyValues(TemplateStr))
			{
				templates.push(name->GetHashed(false));
				return templates;
			}
		}
	}
	return templates;
}

void NEntityFactory::PostBuildEntity(NEntity* entity, const NUtilVector<NHashedString>& definitions, NHandle caller)
{
	static NUtilVector<NComponent*> LoadList;
	static NUtilVector<NComponent*> PostLoadList;
	if (entity == nullptr)
		return;
	bool bRestored = false;
	const NGUIDComponent* guidComponent = entity->GetComponent<NGUIDComponent>();
	NSerialResource* store = NSerialResource::GetInstance();
	if (guidComponent != nullptr && store->HasSerialData(guidComponent->GetGUID(), gNullStr))
	{
		// A copy: loading may store packages and so move the set's entries.
		const NSerialDataPackage package = store->GetSerialData(guidComponent->GetGUID(), &bRestored, gNullStr);
		// The results are dropped: the calls are made for their effect on the entity. They must
		// precede the listing below, so that a component added here for a saved block is loaded as
		// well.
		for (uint32_t b = 0; b < package.TopNode.Children.Count; ++b)
			(void)NDefinitionApplicator::GetComponent(entity, package.TopNode.Children.Data[b].Name);
		ListSorted(entity, LoadList);
		for (uint32_t i = 0; i < LoadList.Count; ++i)
		{
			if (NSerialComponent* serial = AsSerial(LoadList.Data[i]))
				serial->LoadFromSerialData(package);
		}
	}
	NEntityFactoryHost::CallPostBuildEntity(entity);
	if (NScriptComponent* script = entity->GetComponent<NScriptComponent>())
		script->PostSerial(entity->GetHandle(), caller, bRestored);
	if (NRespawnComponent* respawn = entity->GetComponent<NRespawnComponent>())
	{
		// An empty list leaves the respawn component's own files untouched.
		if (definitions.Count > 0)
			respawn->DefinitionFiles = definitions;
	}
	// Listed afresh, because loading, the host and the script may have changed the set of
	// components since the first list.
	ListSorted(entity, PostLoadList);
	for (uint32_t i = 0; i < PostLoadList.Count; ++i)
	{
		if (NSerialComponent* serial = AsSerial(PostLoadList.Data[i]))
			serial->PostLoad(caller, bRestored);
	}
	entity->PostBuildEntity();
}

void NEntityFactory::SimplePostBuildEntity(NEntity* entity)
{
	NEntityFactoryHost::CallPostBuildEntity(entity);
}

void NEntityFactory::PreDestroyEntity(NEntity* entity, bool bSaving)
{
	NEntityFactoryHost::CallPreDestroyEntity(entity, bSaving);
}

void NEntityFactory::HotLoadEntityData(NEntity* entity, NSerialDataPackage& package)
{
	NEntityFactoryHost::CallHotLoadEntityData(entity, package);
}

void NEntityFactory::SaveEntity(NEntity* entity)
{
	static NUtilVector<NComponent*> SaveList;
	if (entity == nullptr)
		return;
	// Saved state is stored by GUID, so an entity without one has nowhere to be written and is
	// left out silently.
	const NGUIDComponent* guidComponent = entity->GetComponent<NGUIDComponent>();
	if (guidComponent == nullptr)
		return;
	const unsigned int guid = guidComponent->GetGUID();
	NSerialResource* store = NSerialResource::GetInstance();
	const bool bDead = IsDeadForGood(entity);
	// An entity with GUID 0xC0000005 that is dead for good loses its package altogether. With GUID
	// 5 it keeps one, which is where AllowEntityCreation looks for the "Dead" mark.
	if (IsAssigned(guid) && bDead)
	{
		store->ClearSerialData(guid, gNullStr);
		return;
	}
	// Starts from the package already stored, so blocks that no component rewrites now are carried
	// over.
	NSerialDataPackage package = store->GetSerialData(guid, nullptr, gNullStr);
	ListSorted(entity, SaveList);
	for (uint32_t i = 0; i < SaveList.Count; ++i)
	{
		NSerialComponent* serial = AsSerial(SaveList.Data[i]);
		// Once dead for good, only components that declare themselves relevant after deletion
		// still write.
		if (serial != nullptr && (!bDead || serial->PostDeleteRelevant()))
			serial->SaveToSerialData(package);
	}
	store->SetSerialData(guid, package, gNullStr);
}

void NEntityFactory::DestroyEntity(NEntity* entity)
{
	if (entity == nullptr)
		return;
	if (const NGUIDComponent* guidComponent = entity->GetComponent<NGUIDComponent>())
	{
		// Done while the entity still has its handle. One that is dead for good is not expected
		// back, so its key is not held.
		if (!IsDeadForGood(entity))
			(void)NHandleTable::GetInstance()->ReserveHandle(guidComponent->GetGUID(), entity->GetHandle().Key);
	}
	// From here FindEntityByGUID no longer returns the entity, even to the host and component code
	// that runs below.
	AllEntities.remove(entity);
	PreDestroyEntity(entity, false);
	SaveEntity(entity);
	// With no logic call on the stack, no component code can be in the middle of running, so
	// everything is deleted at once.
	if (NLogicCallScope::Depth == 0)
	{
		delete entity;
		return;
	}
	// A parked basing component loses its owner before it is deleted, and could no longer take it off
	// its base's riders or release its own: that is done now, while the entity still stands (a sword
	// swung and put away by the same animation left a freed rider on its wielder).
	if (NBasingComponent* basing = entity->GetComponent<NBasingComponent>())
	{
		basing->TryUnbaseChildren(true);
		basing->TryUnbase(true);
	}
	// Logic runs: one of the entity's components may be running the very line that destroys it (a
	// teleport from the teleporter's own event). The entity goes now; its components are parked and
	// deleted when the outermost logic call returns. They no longer have an owner.
	NUtilVector<NComponent*> components;
	// Must be set before the delete: the entity's destruction then hands its components to this
	// list instead of deleting them.
	entity->ComponentsTakenOver = &components;
	delete entity;
	for (uint32_t i = 0; i < components.Count; ++i)
	{
		// The owner has just been deleted, so the pointer is cleared before anything can follow
		// it.
		components.Data[i]->Owner = nullptr;
		NComponentParking::ParkComponent(components.Data[i]);
	}
}

void NEntityFactory::ForceSaveEntity(NEntity* entity)
{
	PreDestroyEntity(entity, true);
	SaveEntity(entity);
	// The entity lives on, so the host's post-build step follows its pre-destroy step. Only the
	// host is called; no saved state is reloaded.
	SimplePostBuildEntity(entity);
}

void NEntityFactory::ForceSaveAllEntities()
{
	NUtilVector<NEntity*> entities;
	for (NUtilMapIter<unsigned int, NEntity*> it(AllEntities); it.IsValid(); it.next())
		entities.push(it.GetKey());
	// The host travels as the sort's user value. Without one every pair compares as 0 and no
	// particular order is promised.
	if (entities.Count > 1)
		QuickSort(entities.Data, entities.Count, &CompareEntitiesForSaveOrder, NEntityFactoryHost::Installed());
	for (uint32_t i = 0; i < entities.Count; ++i)
		ForceSaveEntity(entities.Data[i]);
}

int NEntityFactory::CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b, void* host)
{
	if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr || host == nullptr)
		return 0;
	return static_cast<NEntityFactoryHost*>(host)->CompareEntitiesForSaveOrder(a, b);
}

NEntity* NEntityFactory::FindEntityByGUID(unsigned int guid)
{
	NEntity* found = nullptr;
	for (NUtilMapIter<unsigned int, NEntity*> it(AllEntities); it.IsValid(); it.next())
	{
		// Compares the GUID recorded at build time and walks the whole map, so the cost grows with
		// the number of entities. Asking for 0xFFFFFFFF matches entities registered without a
		// GUID.
		if (it.GetValue() == guid)
			found = it.GetKey();
	}
	return found;
}
