// Spawning a region's opportunities: it builds entities, so it comes with the entity factory (not in the
// headless build).
#include "procgen/OpportunityComponent.h"

#include <cmath>

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"

// Turns assigned opportunities into entities one after another: the definitions pick the class,
// the factory builds the entity, and the spawn point, found by its GUID, hands over its position
// and facing before it is deleted. The order matters: the point's position comes first, then the
// lift that depends on the collision box, then grounding from the lifted place. An entity joins
// the game's dynamic entities as soon as it is built, before it is placed.
void OpportunityComponent::TrySpawning(const NUtilVector<AssignedOpportunity>& opportunities)
{
	static const NHashedString classBlock("Class");
	static const NHashedString nameKey("Name");
	static const NHashedString hanging("Hanging");
	NDefMgr* defs = NDefMgr::GetInstance();
	for (uint32_t i = 0; i < opportunities.Count; ++i)
	{
		const AssignedOpportunity& opp = opportunities.Data[i];
		NEntity* point = NEntityFactory::FindEntityByGUID(opp.spawnPoint);
		// Without definitions there is nothing to build, and the lift further down reads the first
		// spawn tag, so an empty tag list must not get past here.
		if (opp.defs.Count == 0 || opp.spawnTags.Count == 0)
			continue;
		// Each Class block with a Name overwrites the one before, so the last definition that
		// names a class decides; when none does, the plain entity class stands.
		NHashedString className = NEntity::StaticGetClassName();
		for (uint32_t d = 0; d < opp.defs.Count; ++d)
		{
			if (!defs->FastFileExists(opp.defs.Data[d]))
				continue;
			const NDefFileNode& root = defs->GetDefMapRef(opp.defs.Data[d]);
			for (NDefFileNodeIterator it = root.IterBegin(classBlock); it; it.Advance())
				if (it.Get().HasKey(nameKey))
					className = NHashedString(it.Get().GetKeyValue(nameKey).getString());
		}
		NEntity* entity = NEntityFactory::BuildEntity(opp.defs, className, NHandle(), NGUIDComponent::NoGUID);
		if (entity == nullptr)
			continue;
		if (GameHost* game = GameHost::Installed())
			game->AddDynamicEntity(entity);
		NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
		if (spatial == nullptr)
			continue;
		NSpatialComponent* pointSpatial = point != nullptr ? point->GetComponent<NSpatialComponent>() : nullptr;
		NDeleteComponent* pointDelete = point != nullptr ? point->GetComponent<NDeleteComponent>() : nullptr;
		if (pointSpatial == nullptr || pointDelete == nullptr || pointDelete->Deleted)
			continue;

		spatial->Game_Curr.Position.x = pointSpatial->Game_Curr.Position.x;
		spatial->Game_Curr.Position.y = pointSpatial->Game_Curr.Position.y;
		spatial->Game_Curr.Velocity = NVec3(0.0f, 0.0f, 0.0f);
		spatial->Init();

		const float lift = opp.spawnTags.Data[0] == hanging ? 2.0f : 8.0f;
		if (NCollisionComponent* collision = entity->GetComponent<NCollisionComponent>())
			if (NCollisionBox* box = Cast<NCollisionBox>(collision->GetActivePrimitive()))
			{
				// h is the box's half extent along the up axis, and fabs lets that axis point
				// either way. With up (0, 1, 0), a half height of 16 and a first tag other than
				// Hanging, the entity moves 16 - 8 = 8 along up.
				const NVec3 up = NPhysicsGlobals::WorldUp;
				const NVec3 e = box->HalfExtents;
				const float h = std::fabs(up.x * e.x + up.y * e.y + up.z * e.z);
				spatial->Game_Curr.Position = spatial->Game_Curr.Position + up * (h - lift);
				spatial->Init();
			}
		if (NPhysicsComponent* physics = entity->GetComponent<NPhysicsComponent>())
			physics->TryGround(4.0f, 12.0f);
		NFacingComponent* facing = entity->GetComponent<NFacingComponent>();
		NFacingComponent* pointFacing = point->GetComponent<NFacingComponent>();
		if (facing != nullptr && pointFacing != nullptr)
			facing->Facing = pointFacing->Facing;
		pointDelete->TryDelete(true);
	}
}
