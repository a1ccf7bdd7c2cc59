/*
 * Builds child entities from a template, adopts and places them, and counts them against two
 * limits. The fixed-step tick and the "spawn" action both go through DoAutonomousSpawn into
 * AcquireChild, and TryTrapping hands over existing entities at that same point. AcquireChild
 * restarts the countdown, makes the spawner a follower of the child and files the child as saved
 * or unsaved. OnSpawnDestroyed later removes it, which frees a MaxSpawn slot but not a MaxEver
 * one. PostLoad must run before children are destroyed, because it hooks up that callback.
 */
#include "components/NSpawnComponent.h"

#include <cmath>
#include <cstdio>

#include "components/NActorHost.h"
#include "components/NCameraComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NLifetimeComponent.h"
#include "components/NRNGComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "core/NSort.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NLogicHost.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "render/NCamera.h"

const NComponentTableRow NSpawnComponent::CreationRow{&NComponentTableRow::Handle<NSpawnComponent>, {"Spawn"}};

NSpawnComponent::NSpawnComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

namespace
{
NHashedString HashedValue(const NDefFileNode& node, const NHashedString& key)
{
	return NHashedString(node.GetKeyValue(key).getString(), false);
}

// Saving and loading both build their keys here, so the text must stay the same or existing saves
// lose their children. Index 3 gives "SpawnedHandles[3]"; the longest possible int needs 28 bytes
// with the terminator, so 32 are enough.
NHashedString IndexedKey(int32_t i)
{
	char text[32];
	std::snprintf(text, sizeof(text), "SpawnedHandles[%d]", static_cast<int>(i));
	return NHashedString(text, false);
}
} // namespace

void NSpawnComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	node.ReadKey("RNG", RNG);
	if (node.HasKey("Template"))
		Template = node.GetKeyValue("Template") + ".ndd";
	// Without the key GUID keeps its present value, initially 0xFFFFFFFF, and DoAutonomousSpawn
	// passes that on to the factory.
	if (node.HasKey("GUID"))
		GUID = static_cast<uint32_t>(node.GetKeyValue("GUID").GetHex());
	node.ReadKey("InheritLocation", InheritLocation);
	node.ReadKey("ApplySpawnVel", ApplySpawnVel);
	node.ReadKey("Autonomous", Autonomous);
	// The first delay goes straight into the running countdown; NextSpawn replaces it at each
	// adoption. The countdown is not among the saved keys.
	node.ReadKey("FirstSpawn", SpawnCountdown);
	node.ReadKey("NextSpawn", NextSpawn);
	node.ReadKey("MaxSpawn", MaxSpawn);
	node.ReadKey("MaxEver", MaxEver);
	static const NHashedString nameKey("Name");
	for (NDefFileNodeIterator it = node.IterBegin(NHashedString("Trap")); it; it.Advance())
	{
		if (it.Get().KeyValues.exists(nameKey))
			TrapNames.push(HashedValue(it.Get(), nameKey));
	}
	node.ReadKey("Tag", Tag);
	// Must come before the saved "bActive" below, so that a spawner switched off by the logic
	// stays off after a load even when its definition says active.
	node.ReadKey("Active", Active);

	int count = 0;
	(void)DoEZLoad(node, NHashedString("NumSpawnedHandles"), count);
	if (count > 0)
	{
		// A damaged count must not size the list: a real save writes a key per child besides its other
		// keys, so a count beyond the keys present is cut back to their number.
		const NDefFileNode& ez = node.GetChildByName(NHashedString("EZNode"));
		// Three saved children come with at least six keys (the count, three handles, NumEver and
		// bActive), so a count of 3 stands. A count of 1000 beside those six keys becomes 6.
		const int32_t present =
		    count < static_cast<int32_t>(ez.KeyValues.Count) ? count : static_cast<int32_t>(ez.KeyValues.Count);
		SpawnedChildren.setSize(static_cast<uint32_t>(present));
		for (int32_t i = 0; i < present; ++i)
		{
			NHandle handle;
			// An entry that cannot be read keeps its slot as a default handle, so the later
			// indices still match their keys.
			if (!DoEZLoad(node, IndexedKey(i), handle))
				handle = NHandle();
			SpawnedChildren.Data[i] = handle;
		}
	}

	const NDefFileNode& rules = node.GetChildByName(NHashedString("Rules"));
	if (!rules.IsDummy)
	{
		rules.ReadKey("OffscreenWeight", Rules.OffscreenWeight);
		rules.ReadKey("OnscreenWeight", Rules.OnscreenWeight);
		rules.ReadKey("DistanceWeight", Rules.DistanceWeight);
		rules.ReadKey("FacingWeight", Rules.FacingWeight);
		rules.ReadKey("MovingWeight", Rules.MovingWeight);
	}
	node.ReadKey("Radius", Radius);
	node.ReadKey("VelX", VelX);
	node.ReadKey("VelY", VelY);
	node.ReadKey("VelXRange", VelXRange);
	node.ReadKey("VelYRange", VelYRange);
	// Loaded into a copy, so NumEver changes only when the save really holds the key.
	int numEver = NumEver;
	if (DoEZLoad(node, NHashedString("NumEver"), numEver))
		NumEver = numEver;
	(void)DoEZLoad(node, NHashedString("bActive"), Active);
	if (node.HasKey("MRU"))
	{
		// The number is how many recently used locations to avoid. The list gets its full length
		// here, filled with default handles, and AcquireChild only shifts entries within it. Zero
		// or less leaves it empty, which turns the avoidance off.
		const int32_t n = node.GetKeyValue("MRU").GetInt();
		MRU.clear();
		for (int32_t i = 0; i < n && i < MaxSavedHandles; ++i)
			MRU.push(NHandle());
	}
}

void NSpawnComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (NDeleteComponent* deleter = Resolve<NDeleteComponent>(Owner))
	{
		// Clearing first keeps a repeated PostLoad from registering the callback twice.
		deleter->OnLeaderDeleted.Functions.clear();
		deleter->OnLeaderDeleted.Functions.push(&NSpawnComponent::OnSpawnDestroyed);
	}
}

NHashedString NSpawnComponent::GetSerialDataTag()
{
	static const NHashedString tag("Spawn", false);
	return tag;
}

// Unsaved children are left out of the handles but remain in NumEver: with two saved children and
// one unsaved, the block holds a count of 2 and a NumEver of 3 if none came before.
void NSpawnComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, NHashedString("NumSpawnedHandles"), static_cast<int>(SpawnedChildren.Count));
	for (uint32_t i = 0; i < SpawnedChildren.Count; ++i)
		DoEZSave(block, IndexedKey(static_cast<int32_t>(i)), SpawnedChildren.Data[i]);
	DoEZSave(block, NHashedString("NumEver"), static_cast<int>(NumEver));
	DoEZSave(block, NHashedString("bActive"), Active);
}

void NSpawnComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0 || !Active)
		return;
	// The limits are tested before the countdown moves, so a full spawner also pauses its timer
	// and resumes the remaining wait once a child is gone. MaxSpawn starts at 0, which blocks the
	// tick until a definition raises it.
	if (TrackedCount() >= MaxSpawn)
		return;
	if (MaxEver > 0 && NumEver >= MaxEver)
		return;
	// Runs down for spawners that are not autonomous too, since CanSpawn waits for the same
	// countdown.
	SpawnCountdown -= dt;
	// At most one child per step. A failed build leaves the countdown at or below 0, so the next
	// step tries again; a success resets it in AcquireChild.
	if (SpawnCountdown <= 0.0f && Autonomous)
		(void)DoAutonomousSpawn();
}

void NSpawnComponent::Tick_CommitUpdate(float, unsigned char) {}

bool NSpawnComponent::CanSpawn(int32_t n) const
{
	if (SpawnCountdown > 0.0f)
		return false;
	// Added in 64 bits because n can come from logic text and a large value would overflow an int.
	// With MaxSpawn 3 and two children tracked, n = 1 passes and n = 2 is refused. Active is not
	// considered.
	if (static_cast<int64_t>(TrackedCount()) + n > MaxSpawn)
		return false;
	return MaxEver <= 0 || static_cast<int64_t>(NumEver) + n <= MaxEver;
}

NEntity* NSpawnComponent::DoAutonomousSpawn()
{
	if (Template.IsEmpty())
		return nullptr;
	const NString source = NActorHost::CallResolveSource(Template);
	NUtilVector<NHashedString> definitions;
	definitions.push(NHashedString(source.getString(), false));
	NEntity* spawner = Owner;
	// The child is built from the template alone unless that template has both tags and the
	// spawner has further definitions after its first.
	if (spawner != nullptr && spawner->DefFiles.Count > 1 &&
	    NEntityFactory::HasTag(definitions, NHashedString("GUID")) &&
	    NEntityFactory::HasTag(definitions, NHashedString("AI")))
	{
		// Only the lock that keeps a room's doors shut while its enemies live is handed on.
		static const NHashedString lockFile("XK_Event Lock Enemy.ndd");
		for (uint32_t i = 1; i < spawner->DefFiles.Count; ++i)
		{
			if (spawner->DefFiles.Data[i] == lockFile)
				definitions.push(spawner->DefFiles.Data[i]);
		}
	}
	NEntity* child = NEntityFactory::BuildEntity<NEntity>(definitions, GetHandle(), GUID);
	if (child == nullptr)
		return nullptr;
	// Done before the adoption, so the game already knows the child when "OnSpawned" runs.
	NComponentGameHost::CallAddDynamicEntity(child);
	AcquireChild(child);
	return child;
}

// Tests neither limit, so callers that care must ask CanSpawn first. Adopting the same entity
// twice would list and count it twice.
void NSpawnComponent::AcquireChild(NEntity* child)
{
	if (child == nullptr)
		return;
	NEntity* spawner = Owner;
	// Assigned, not added: any overshoot below 0 is dropped, and an adoption by trap or by the
	// logic restarts the wait as well.
	SpawnCountdown = NextSpawn;
	if (NDeleteComponent* childDeleter = child->GetComponent<NDeleteComponent>())
		childDeleter->AddFollower(spawner);
	if (NHandlerComponent* handler = child->GetComponent<NHandlerComponent>())
		handler->SetHandler(spawner != nullptr ? spawner->GetHandle() : NHandle());

	NSpatialComponent* childSpatial = child->GetComponent<NSpatialComponent>();
	NSpatialComponent* spawnerSpatial = Resolve<NSpatialComponent>(spawner);
	// Either flag is enough for the spawn velocity to be written, but only InheritLocation moves
	// the child. The position keeps its z, while the velocity's z becomes 0.
	if (childSpatial != nullptr && spawnerSpatial != nullptr && (InheritLocation || ApplySpawnVel))
	{
		if (InheritLocation)
		{
			const NVec3 at = spawnerSpatial->GetPosition();
			const NVec2 placed = GetSpawnLocation(NVec2(at.x, at.y));
			childSpatial->Game_Curr.Position.x = placed.x;
			childSpatial->Game_Curr.Position.y = placed.y;
		}
		const NVec2 velocity = GetSpawnVelocity();
		childSpatial->Game_Curr.Velocity = NVec3(velocity.x, velocity.y, 0.0f);
		childSpatial->Init();
	}

	// A tagged location overrides the placement above and draws spread and velocity again, so a
	// spawner using both takes twice the numbers from its stream.
	if (Tag != NHashedString() && childSpatial != nullptr)
	{
		NUtilVector<NHandle> candidates;
		for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		{
			NEntity* entity = it.GetKey();
			const NTagComponent* tags = entity != nullptr ? entity->GetComponent<NTagComponent>() : nullptr;
			if (tags == nullptr || !tags->HasTag(Tag))
				continue;
			const NDeleteComponent* deleter = entity->GetComponent<NDeleteComponent>();
			// A location that is deleted but not permanently so remains a candidate.
			if (deleter != nullptr && deleter->Deleted && deleter->Permanent)
				continue;
			bool bRecent = false;
			for (uint32_t m = 0; m < MRU.Count && !bRecent; ++m)
				bRecent = MRU.Data[m].Get() != nullptr && MRU.Data[m].Get() == static_cast<NRTTIBase*>(entity);
			if (!bRecent)
				candidates.push(entity->GetHandle());
		}
		// When every tagged location is recent, the child stays where it is and MRU does not move
		// on. Avoiding two locations therefore takes at least three tagged ones: after A, B and C
		// the list is C, B and A is free again.
		if (candidates.Count > 0)
		{
			// A single candidate needs no scoring. Rules travels as an untyped pointer that
			// SortSpawnLocations casts back to SpawnRules.
			if (candidates.Count > 1)
				QuickSort(candidates.Data, candidates.Count, &NSpawnComponent::SortSpawnLocations, &Rules);
			const NHandle chosen = candidates.Data[0];
			if (MRU.Count > 0)
			{
				// Shifts from the end so that no entry is overwritten before it is copied: A, B, C
				// with D chosen becomes D, A, B.
				for (uint32_t m = MRU.Count - 1; m > 0; --m)
					MRU.Data[m] = MRU.Data[m - 1];
				MRU.Data[0] = chosen;
			}
			// Candidates are only known to carry the tag, so one without a position is still noted
			// as recent but moves nothing.
			if (NSpatialComponent* location = Resolve<NSpatialComponent>(chosen.Get()))
			{
				const NVec3 at = location->GetPosition();
				const NVec2 placed = GetSpawnLocation(NVec2(at.x, at.y));
				childSpatial->Game_Curr.Position.x = placed.x;
				childSpatial->Game_Curr.Position.y = placed.y;
				const NVec2 velocity = GetSpawnVelocity();
				childSpatial->Game_Curr.Velocity = NVec3(velocity.x, velocity.y, 0.0f);
				childSpatial->Init();

				NCollisionComponent* collision = child->GetComponent<NCollisionComponent>();
				NCollisionInterface* primitive = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
				if (NCollisionBox* box = Cast<NCollisionBox>(primitive))
				{
					// Spawn points mark the feet of a 16-unit-tall box: taller boxes are lifted by the rest.
					const NVec3 up = NPhysicsGlobals::WorldUp;
					// The projection on the up axis is half the box's height. A 32-unit box gives
					// 16 and rises by 8, a 16-unit box stays, and an 8-unit box gives 4 and sinks
					// by 4.
					const float d = std::fabs(box->HalfExtents.dot(up));
					childSpatial->Game_Curr.Position += up * (d - 8.0f);
					childSpatial->Init();
				}
				// Follows the lift, so grounding starts from the corrected position.
				if (NPhysicsComponent* physics = child->GetComponent<NPhysicsComponent>())
					physics->TryGround(4.0f, 12.0f);
				NFacingComponent* facing = child->GetComponent<NFacingComponent>();
				NEntity* player = NLogicCore::GetEntityFromHandle(NLogicHost::CallGetPlayerHandle());
				const NSpatialComponent* playerSpatial = Resolve<NSpatialComponent>(player);
				// Turns the child toward the player; at equal x it faces right.
				if (facing != nullptr && playerSpatial != nullptr)
					facing->Facing = childSpatial->GetPosition().x <= playerSpatial->GetPosition().x
					                     ? NFacingComponent::Facing_Right
					                     : NFacingComponent::Facing_Left;
			}
		}
	}

	const NGUIDComponent* guid = child->GetComponent<NGUIDComponent>();
	const NDeleteComponent* childDeleter = child->GetComponent<NDeleteComponent>();
	const bool bGoneForGood = childDeleter != nullptr && childDeleter->Deleted && childDeleter->Permanent;
	// A child with a GUID is unsaved only if both top bits are set and it is already deleted for
	// good. 0xC0000001 passes the bit test, 0x80000001 does not.
	const bool bUnsaved = guid == nullptr || ((guid->GetGUID() & 0xC0000000u) == 0xC0000000u && bGoneForGood);
	if (bUnsaved)
		UnsavedChildren.push(child->GetHandle());
	else
		SpawnedChildren.push(child->GetHandle());
	++NumEver;
	// Comes last so that logic run by the event sees the child placed, tracked and included in
	// NumEver.
	RunEvent(NHashedString("OnSpawned"), GetHandle(), child->GetHandle());
}

void NSpawnComponent::TryTrapping(NEntity* child, const NHashedString& name)
{
	for (uint32_t i = 0; i < TrapNames.Count; ++i)
	{
		if (TrapNames.Data[i] == name)
		{
			AcquireChild(child);
			// Stops at the first match, so a name listed twice does not adopt the child twice.
			return;
		}
	}
}

NVec2 NSpawnComponent::GetSpawnLocation(const NVec2& base)
{
	NRNGComponent* random = Resolve<NRNGComponent>(Owner);
	if (random == nullptr)
		return base;
	// Both numbers are drawn even when Radius is 0, so the stream always advances by two. Separate
	// statements fix their order, which a replay from the saved stream depends on.
	const float u1 = random->GetFloat_1Exc(RNG);
	const float u2 = random->GetFloat_0Exc(RNG);
	const float angle = 6.2831855f * u1;
	// Uniform length crowds the points toward the centre: with Radius 32, half of them fall within
	// 16 units, a quarter of the area.
	const float distance = Radius * u2;
	// The cosine is read from the sine table a quarter turn ahead.
	const float c = NLifetimeComponent::TableSine(angle + 1.5707964f);
	const float s = NLifetimeComponent::TableSine(angle);
	return NVec2(base.x + distance * c, base.y + distance * s);
}

NVec2 NSpawnComponent::GetSpawnVelocity()
{
	NVec2 v(VelX, VelY);
	if (const NFacingComponent* facing = Resolve<NFacingComponent>(Owner))
	{
		const NVec3 scalar = facing->GetFacingScalar();
		v.x *= scalar.x;
		v.y *= scalar.y;
	}
	if (NRNGComponent* random = Resolve<NRNGComponent>(Owner))
	{
		const float u1 = random->GetFloat_1Inc(RNG);
		const float u2 = random->GetFloat_1Inc(RNG);
		// Added after the mirroring, so facing does not flip the spread. A VelXRange of 100 adds
		// between -50 and 50.
		v.x += VelXRange * (u1 - 0.5f);
		v.y += VelYRange * (u2 - 0.5f);
	}
	return v;
}

int32_t NSpawnComponent::ScoreSpawnLocation(const NHandle& location, const SpawnRules& rules)
{
	const NSpatialComponent* at = Resolve<NSpatialComponent>(location.Get());
	NEntity* player = NLogicCore::GetEntityFromHandle(NLogicHost::CallGetPlayerHandle());
	const NSpatialComponent* playerSpatial = Resolve<NSpatialComponent>(player);
	const NFacingComponent* playerFacing = Resolve<NFacingComponent>(player);
	NCameraComponent* playerCamera = Resolve<NCameraComponent>(player);
	const NCamera* camera = playerCamera != nullptr ? playerCamera->GetCamera() : nullptr;
	// A location without a position, or a missing player or camera, leaves out the terms that need them.
	if (at == nullptr)
		return 0;
	const NVec3 L = at->GetPosition();
	double score = 0.0;
	// Only the horizontal distance counts. With the initial weights this term outweighs the others
	// at ordinary distances, so locations away from the camera win.
	if (camera != nullptr)
		score += std::fabs(L.x - camera->Pos.x) <= 136.0f ? rules.OffscreenWeight : rules.OnscreenWeight;
	if (playerSpatial != nullptr && playerFacing != nullptr)
	{
		const NVec3 P = playerSpatial->GetPosition();
		const NVec3 offset = L - P;
		// Example with the initial weights, camera and a motionless player at x = 0: a location at
		// 200 on the side the player faces scores 10000 - 200 + 128 = 9928, one at 100 scores
		// -10000 - 100 + 128 = -9972.
		score += static_cast<double>(rules.DistanceWeight) * std::fabs(L.x - P.x);
		if (offset.dot(playerFacing->GetFacingVector()) > 0.0f)
			score += rules.FacingWeight;
		// A motionless player gives a product of 0, so no location earns this weight.
		if (offset.dot(playerSpatial->Game_Curr.Velocity) > 0.0f)
			score += rules.MovingWeight;
	}
	const float total = static_cast<float>(score);
	// NaN scores 0; scores beyond the int range saturate instead of truncating undefined.
	if (std::isnan(total))
		return 0;
	// As a float the constant rounds up to 2147483648, so this test catches each value too large
	// for the cast below.
	if (total >= 2147483647.0f)
		return 2147483647;
	if (total <= -2147483648.0f)
		return -2147483647 - 1;
	return static_cast<int32_t>(total);
}

int NSpawnComponent::SortSpawnLocations(const NHandle* a, const NHandle* b, void* rules)
{
	const SpawnRules defaults;
	const SpawnRules& weights = rules != nullptr ? *static_cast<const SpawnRules*>(rules) : defaults;
	// Returning 1 puts a behind b, so the lower score sorts later and the first entry is the one
	// to use. Both scores are worked out afresh at each comparison.
	return ScoreSpawnLocation(*a, weights) < ScoreSpawnLocation(*b, weights) ? 1 : -1;
}

void NSpawnComponent::OnSpawnDestroyed(NEntity* spawner, NEntity* child)
{
	NSpawnComponent* spawn = spawner != nullptr ? spawner->GetComponent<NSpawnComponent>() : nullptr;
	if (spawn == nullptr || child == nullptr)
		return;
	const auto forget = [child](NUtilVector<NHandle>& list)
	{
		for (uint32_t i = 0; i < list.Count; ++i)
		{
			// Matches by the object the handle resolves to, so the child's handle must still
			// resolve when this callback runs; otherwise its entry stays.
			if (list.Data[i].Get() == static_cast<NRTTIBase*>(child))
			{
				list.erase(i, 1);
				return;
			}
		}
	};
	// Both lists are searched because the child does not record which one it was filed in.
	forget(spawn->SpawnedChildren);
	forget(spawn->UnsavedChildren);
}

namespace
{
// "canspawn" [n]: self's spawner asked about n spawns, one when no count is given.
bool Que_CanSpawn(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	const NSpawnComponent* spawn = Resolve<NSpawnComponent>(self.Get());
	if (spawn == nullptr)
		return false;
	// "canspawn 3" asks about three children at once; the bare word asks about one.
	return spawn->CanSpawn(tokens.Count > 1 ? tokens.Data[1].GetInt() : 1);
}
} // namespace

void NSpawnComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("canspawn", Que_CanSpawn);
}

namespace
{
// "spawn" entity: the entity's spawner spawns once now.
void Act_Spawn(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	// Skips CanSpawn, so logic that wants the limits kept has to query "canspawn" first.
	if (NSpawnComponent* spawn = NLogicCore::ResolveFromToken<NSpawnComponent>(tokens.Data[1], self, other))
		(void)spawn->DoAutonomousSpawn();
}

// "spawner" entity enable|disable: whether the spawner spawns by itself.
void Act_Spawner(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NSpawnComponent* spawn = NLogicCore::ResolveFromToken<NSpawnComponent>(tokens.Data[1], self, other);
	if (spawn == nullptr)
		return;
	// Switching off also freezes the countdown, as the tick returns before reducing it, but the
	// "spawn" action still works. Enabling does not make a spawner autonomous, and other words
	// change nothing.
	if (tokens.Data[2] ^ "enable")
		spawn->Active = true;
	else if (tokens.Data[2] ^ "disable")
		spawn->Active = false;
}
} // namespace

void NSpawnComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("spawn", Act_Spawn);
	NDefaultActionCallbacks::AddRow("spawner", Act_Spawner);
}
