#include "components/NAnimSequence.h"

#include "components/NAnimServices.h"
#include "components/NAnimComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NFacingComponent.h"
#include "components/NHandlerComponent.h"
#include "core/NEntity.h"
#include "core/NLeading.h"
#include "data/NDefMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysics.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
// How many attachment spawns are being built inside one another right now.
int gSpawnDepth = 0;

// The only template file a spawn inherits from its spawner: event locks of enemies.
const char* const ApprovedTemplateFiles[] = {"XK_Event Lock Enemy.ndd"};

NEntity* EntityOf(const NHandle& handle)
{
	return Cast<NEntity>(handle.Get());
}

bool FacesOpposite(NFacingComponent* facing)
{
	return facing != nullptr && facing->FacingOppositeSource();
}

// Pays the spawn's resource from the entity's data component, else from its handler's: false when
// it holds less than the amount. Without a data component, or without the value, the spawn is free.
bool PayResource(NEntity* entity, const NHashedString& resource, int amount)
{
	NDataComponent* data = entity != nullptr ? entity->GetComponent<NDataComponent>() : nullptr;
	if (data == nullptr && entity != nullptr)
	{
		if (NHandlerComponent* handler = entity->GetComponent<NHandlerComponent>())
			data = Resolve<NDataComponent>(handler->GetHandler().Get());
	}
	GenericData value;
	if (data == nullptr || !data->GetValue(resource, value))
		return true;
	if (value.GetInt() < amount)
		return false;
	GenericData cost;
	cost.Type = GenDataType_Int;
	cost.Data.Int = amount;
	GenericData zero;
	zero.Type = GenDataType_Int;
	zero.Data.Int = 0;
	(void)data->DecValue(resource, cost);
	(void)data->MaxValue(resource, zero);
	return true;
}
} // namespace

bool NAnimSequence::IsAttachmentInSet(const NHashedString& name, const NUtilVector<NAttachmentPointInstance>& set,
                                      int& index)
{
	index = -1;
	for (uint32_t i = 0; i < set.Count; ++i)
	{
		if (set.Data[i].Template.Name == name)
		{
			index = static_cast<int>(i);
			return true;
		}
	}
	return false;
}

void NAnimSequence::UpdateAttachmentsForFrame(const NUtilVector<NAttachmentPointInstance>& frameSet, bool launch)
{
	if (Owner == nullptr)
		return;
	NUtilVector<NAttachmentPointInstance>& active = Owner->ActiveAttachments;
	NEntity* E = Owner->Owner;

	// Phase 1: points of the frame. Spawns may run events that change the active list, so it is
	// indexed and searched afresh for every point.
	for (uint32_t f = 0; f < frameSet.Count; ++f)
	{
		const NAttachmentPointInstance& I = frameSet.Data[f];
		int index = -1;
		if (IsAttachmentInSet(I.Template.Name, active, index))
		{
			NAttachmentPointInstance& A = active.Data[index];
			const float dx = A.Location.x - I.Location.x;
			const float dy = A.Location.y - I.Location.y;
			if (dx * dx + dy * dy > 0.0001f)
			{
				A.Location.x = I.Location.x;
				A.Location.y = I.Location.y;
				NEntity* attached = EntityOf(A.Attached);
				if (NBasingComponent* basing =
				        attached != nullptr ? attached->GetComponent<NBasingComponent>() : nullptr)
				{
					basing->HardAttachOffset.x = I.Location.x;
					basing->HardAttachOffset.y = I.Location.y;
				}
			}
			continue;
		}

		NAttachmentPointInstance entry = I;
		entry.Attached = NHandle();
		active.push(entry);

		// The default name is what an undeclared template carries: it names no definition.
		NHashedString spawnName = I.Template.AutoSpawn;
		bool allowed = true;
		if (I.Template.QueryCallback)
		{
			if (Owner->AttachmentEntityQuery.Functions.Count > 0)
				spawnName = Owner->AttachmentEntityQuery(E, Name).GetHashed();
			if (Owner->AttachmentResourceQuery.Functions.Count > 0)
			{
				NHashedString resource;
				int amount = 0;
				Owner->AttachmentResourceQuery(E, Name, resource, amount);
				if (resource != NHashedString() && amount > 0)
					allowed = PayResource(E, resource, amount);
			}
		}
		const bool bNamed = spawnName != NHashedString() && spawnName != NHashedString("");
		if ((launch || I.Template.HardAttach) && allowed && bNamed)
		{
			NEntity* spawned = SpawnForInstance(I, spawnName);
			if (spawned != nullptr && I.Template.HardAttach)
			{
				// An event of the spawn may have changed this owner's frame and taken the point away (or
				// given it an entity of its own). A hard-attached entity lives only with its point: one
				// that no point records would never be destroyed, so it goes at once.
				if (IsAttachmentInSet(I.Template.Name, active, index) && active.Data[index].Attached.Get() == nullptr)
					active.Data[index].Attached = ::GetHandle(spawned);
				else
				{
					NAnimServices::Destroy(spawned);
					spawned = nullptr;
				}
			}
			// A spawner keeps what its own attachment points spawn under one of its trap names.
			NAnimServices::TryTrapping(E, spawned, spawnName);
		}
	}

	// Phase 2: points the frame lacks leave, with their hard-attached entities. The entry goes
	// before its entity, so whatever the destruction sets off finds a consistent list.
	for (uint32_t i = 0; i < active.Count;)
	{
		int unused = -1;
		if (IsAttachmentInSet(active.Data[i].Template.Name, frameSet, unused))
		{
			++i;
			continue;
		}
		NEntity* attached = EntityOf(active.Data[i].Attached);
		active.erase(i, 1);
		if (attached != nullptr)
			NAnimServices::Destroy(attached);
	}
}

void NAnimSequence::RemoveAllAttachments()
{
	if (Owner == nullptr)
		return;
	// Taken out first: destroying an entity may set off events that reach this list.
	NUtilVector<NAttachmentPointInstance> points = Owner->ActiveAttachments;
	Owner->ActiveAttachments.clear();
	for (uint32_t i = 0; i < points.Count; ++i)
	{
		NEntity* attached = EntityOf(points.Data[i].Attached);
		if (attached == nullptr)
			continue;
		if (NBasingComponent* basing = attached->GetComponent<NBasingComponent>())
		{
			basing->TryUnbaseChildren(true);
			basing->TryUnbase(true);
		}
		NAnimServices::Destroy(attached);
	}
}

NEntity* NAnimSequence::SpawnForInstance(const NAttachmentPointInstance& I, const NHashedString& spawnName)
{
	// A definition whose spawn hard-attaches its own kind would nest without end: its Play enters
	// frame 0, which spawns again.
	if (gSpawnDepth >= MaxSpawnDepth)
		return nullptr;
	NAnimComponent* C = Owner;
	NEntity* E = C->Owner;
	NDefMgr* defs = NDefMgr::GetInstance();
	const NHashedString file = defs->GetMappedFilename(spawnName);
	const NDefFileNode& D = defs->GetDefByName(spawnName);

	NUtilVector<NHashedString> list;
	list.push(file);
	if (E != nullptr && E->DefFiles.Count > 1 && NAnimServices::HasTag(list, NHashedString("GUID")) &&
	    NAnimServices::HasTag(list, NHashedString("AI")))
	{
		for (uint32_t i = 1; i < E->DefFiles.Count; ++i)
		{
			for (const char* approved : ApprovedTemplateFiles)
			{
				if (E->DefFiles.Data[i] == NHashedString(approved))
					list.push(E->DefFiles.Data[i]);
			}
		}
	}

	NHashedString className = NEntity::StaticGetClassName();
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const NDefFileNode& root = defs->GetDefMapRef(list.Data[i]);
		for (NDefFileNodeIterator it = root.IterBegin(NHashedString("Class")); it; it.Advance())
		{
			if (it.Get().KeyValues.exists(NHashedString("Name")))
				className = it.Get().GetKeyValue(NHashedString("Name")).GetHashed();
		}
	}

	++gSpawnDepth;
	NEntity* entity = NAnimServices::Build(list, className);
	--gSpawnDepth;
	if (entity == nullptr)
		return nullptr;

	if (NHandlerComponent* handler = entity->GetComponent<NHandlerComponent>())
		handler->SetHandler(::GetHandle(E));

	const bool bHard = I.Template.HardAttach;
	if (!bHard)
		NComponentGameHost::CallAddDynamicEntity(entity);

	NFacingComponent* myFacing = C->OwnerComponent<NFacingComponent>();
	const NDefFileNode& throwNode = D.GetChildByName(NHashedString("Throw"));
	if (NFacingComponent* theirFacing = entity->GetComponent<NFacingComponent>())
	{
		if (myFacing != nullptr)
		{
			const bool bReverse = !throwNode.IsDummy && throwNode.GetKeyValue(NHashedString("Reverse")).GetBool();
			theirFacing->Facing = bReverse ? myFacing->GetReverse() : myFacing->Facing;
		}
	}

	NVec3 loc = I.Location;
	if (FacesOpposite(myFacing) && !bHard)
		loc.x = -loc.x;
	NSpatialComponent* mySpatial = C->OwnerComponent<NSpatialComponent>();
	NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
	const NHandle self = ::GetHandle(C);
	if (spatial != nullptr)
	{
		const NVec3 origin = mySpatial != nullptr ? mySpatial->Game_Curr.Position : NVec3();
		spatial->Game_Curr.Position.x = origin.x + loc.x;
		spatial->Game_Curr.Position.y = origin.y + loc.y;
	}

	if (!bHard && spatial != nullptr)
	{
		if (!throwNode.IsDummy && throwNode.GetKeyValue(NHashedString("DoCollisionTest")).GetBool())
		{
			NCollisionComponent* collision = C->OwnerComponent<NCollisionComponent>();
			NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
			if (primitive != nullptr)
				NPhysics::MoveToward(entity, primitive->GetStandardPosition(), spatial->Game_Curr.Position, self, 1);
		}
		if (C->AttachmentVelocityQuery.Functions.Count > 0)
		{
			NVec3 velocity = C->AttachmentVelocityQuery(E, Name, entity);
			NEntity* target = nullptr;
			if (C->AttachmentTargetQuery.Functions.Count > 0)
				target = NLogicCore::ResolveEntityFromToken(C->AttachmentTargetQuery(E), self, NHandle());
			NSpatialComponent* targetSpatial = target != nullptr ? target->GetComponent<NSpatialComponent>() : nullptr;
			if (targetSpatial != nullptr)
			{
				const float k = C->AttachmentLeadingQuery.Functions.Count > 0
				                    ? C->AttachmentLeadingQuery(E, ::GetHandle(target), entity)
				                    : 0.0f;
				const NVec2 targetVelocity(k * targetSpatial->Game_Curr.Velocity.x, 0.0f);
				const NVec2 from(spatial->Game_Curr.Position.x, spatial->Game_Curr.Position.y);
				const NVec2 to(targetSpatial->Game_Curr.Position.x, targetSpatial->Game_Curr.Position.y);
				const NVec2 v2(velocity.x, velocity.y);
				NVec2 led;
				if (NPhysicsComponent* physics = entity->GetComponent<NPhysicsComponent>())
					led = NLeading::LeadWithGravity(from, v2, to, targetVelocity, physics->GetEffectiveGravity().y,
					                                -physics->TERMINAL_VELOCITY);
				else
					led = NLeading::Lead(from, v2, to, targetVelocity, velocity.length());
				velocity = NVec3(led.x, led.y, 0.0f);
			}
			float a = C->AttachmentAngleQuery.Functions.Count > 0
			              ? C->AttachmentAngleQuery(E, target != nullptr ? ::GetHandle(target) : NHandle(), entity) *
			                    0.017453292f
			              : 0.0f;
			if (FacesOpposite(myFacing))
				a = -a;
			spatial->Game_Curr.Velocity = CreateRotationMatrixZ(-a) * velocity;
		}
	}

	if (spatial != nullptr)
		spatial->Init();

	if (bHard)
	{
		NBasingComponent* basing = entity->GetComponent<NBasingComponent>();
		NAttachmentComponent* attachment = entity->GetComponent<NAttachmentComponent>();
		if (basing != nullptr && attachment != nullptr)
		{
			basing->TryBaseOn(self);
			basing->HardAttach();
			attachment->Inherit(0.0f, 6);
		}
	}

	NAnimComponent* theirAnim = entity->GetComponent<NAnimComponent>();
	if (theirAnim != nullptr && I.Play != NHashedString() && I.Play != NHashedString("") &&
	    theirAnim->HasSequence(I.Play))
	{
		++gSpawnDepth;
		theirAnim->StopAll(false);
		theirAnim->Play(I.Play, false);
		--gSpawnDepth;
	}
	return entity;
}
