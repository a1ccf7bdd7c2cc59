#include "player/PlayerBase.h"

#include "components/NCameraComponent.h"
#include "components/NHealthComponent.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "data/NConfigFile.h"
#include "entity/NDataComponent.h"
#include "physics/NAttachmentComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/SwimComponent.h"
#include "player/RoomCells.h"
#include "player/TransitionComponent.h"
#include "components/NFrobComponent.h"
#include "objects/BGMusicComponent.h"
#include "objects/DoorComponent.h"
#include "world/CollisionDynamic.h"
#include "base/GameHost.h"
#include "player/PlayerHost.h"
#include "world/TavrinTile.h"
#include "world/TavrinTileRules.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

#include <cmath>

namespace
{

constexpr float CellWidth = RoomWidth;
constexpr float CellHeight = RoomHeight;

enum Edge
{
	Edge_Top = 0,
	Edge_Bottom = 1,
	Edge_Left = 2,
	Edge_Right = 3,
};

GameHost* Game()
{
	return GameHost::Installed();
}

PlayerHost* Host()
{
	return PlayerHost::Installed();
}

// Whether entity is the game's one player. Room changes are its alone: another entity of the player's
// class built into a room (from a loose or damaged definition) is one of the room's dynamic entities,
// which a room change destroys, and must not empty the room it stands in, itself with it.
bool IsTheGamesPlayer(const NEntity* entity)
{
	return entity != nullptr && Game() != nullptr && Game()->GetPlayer() == entity;
}

bool SubroutineRunning(const NHashedString& name)
{
	return Host() != nullptr && Host()->IsSubroutineRunning(name);
}

// Whether any subroutine of the list runs, asked in list order; the names are interned once by the caller.
template <size_t N> bool AnyRunning(const NHashedString (&names)[N])
{
	for (const NHashedString& name : names)
		if (SubroutineRunning(name))
			return true;
	return false;
}

// The fixed game step's and the rendered frame's bits of a tick mask.
constexpr unsigned char FixedStepMask = 2;
constexpr unsigned char RenderedFrameMask = 4;

const NUtilVector<NEntity*>* DynamicEntities()
{
	return Game() != nullptr ? Game()->GetDynamicEntities() : nullptr;
}

// Every entity of the game's dynamic list that bears name and has a spatial component, in list order.
template <typename F> void ForEachNamedDynamic(NHashedString name, F&& visit)
{
	const NUtilVector<NEntity*>* entities = DynamicEntities();
	for (uint32_t i = 0; entities != nullptr && i < entities->Count; ++i)
	{
		NEntity* candidate = entities->Data[i];
		NNameComponent* named = candidate != nullptr ? candidate->GetComponent<NNameComponent>() : nullptr;
		NSpatialComponent* place = candidate != nullptr ? candidate->GetComponent<NSpatialComponent>() : nullptr;
		if (named != nullptr && place != nullptr && named->MyName == name)
			visit(*place);
	}
}

// The record of edge of the room at cell, the default record when the world holds no room there.
bool EdgeOf(NPoint cell, int edge, EdgeTransition& out)
{
	out = EdgeTransition();
	EdgeTransition found;
	if (!WorldComponent::GetRoomEdge(cell, edge, found))
		return false;
	out = found;
	return true;
}

bool HasRoomAt(NPoint cell)
{
	EdgeTransition unused;
	return WorldComponent::GetRoomEdge(cell, Edge_Top, unused);
}

using RoomCells::CellOf;
using RoomCells::Wrap;

float Clamp(float v, float low, float high)
{
	return v < low ? low : (v > high ? high : v);
}

// The last cell of a span that ends at v (exclusive): ceil(v / size) - 1, saturating as CellOf does.
int32_t LastCellBefore(float v, float size)
{
	return -CellOf(-v, size) - 1;
}

// Whether a player whose box has those half extents may stand still at position (pixels of room) and
// live: the cells under its whole width are ground, and no kill surface lies within its own width of its
// box on either side, from the box's top row down to the row it stands on. Being grounded is not enough:
// walking at full pace into a pit, the player's last grounded steps are taken with the box already over
// the spikes, or resting on their kill line.
bool StandsClearOfKillSurfaces(TavrinWorld& world, NPoint room, const NVec3& position, const NVec3& half)
{
	const float cell = static_cast<float>(TileSize);
	const float width = 2.0f * half.x;
	// A box resting on a floor ends on its top edge, give or take the sweep's skin.
	const int32_t groundRow = CellOf(position.y + half.y + 0.5f, cell);
	const int32_t topRow = CellOf(position.y - half.y, cell);
	const int32_t left = CellOf(position.x - half.x, cell);
	const int32_t right = LastCellBefore(position.x + half.x, cell);
	const int32_t nearLeft = CellOf(position.x - half.x - width, cell);
	const int32_t nearRight = LastCellBefore(position.x + half.x + width, cell);
	// A player's box spans a few cells; one grown past a room by damaged values stands nowhere safely.
	if (!(half.x >= 0.0f) || !(half.y >= 0.0f) || right < left || groundRow < topRow ||
	    nearRight - nearLeft > RoomColumns || groundRow - topRow > RoomRows)
		return false;
	const auto typeAt = [&](int32_t column, int32_t row)
	{ return world.GetCellType(room.x, room.y, column, row, RoomSet_Primary, &world.CurrentRect); };
	for (int32_t column = left; column <= right; ++column)
		if (!TavrinTileRules::IsGround(typeAt(column, groundRow)))
			return false;
	for (int32_t column = nearLeft; column <= nearRight; ++column)
		for (int32_t row = topRow; row <= groundRow; ++row)
			if (TavrinTileRules::IsKillSurface(typeAt(column, row)))
				return false;
	return true;
}

} // namespace

PlayerBase::PlayerBase(EEnforcement) : NActorEntity(EEnforcement_None)
{
	SetPriority(50);
}

void PlayerBase::PostDefinition()
{
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
}

void PlayerBase::OnInitialLevelLoad(bool, float, bool)
{
	TryGround(4.0f, 12.0f);
}

void PlayerBase::ArriveAtCheckpoint(NHandle checkpoint)
{
	if (checkpoint.Get() == nullptr)
		return;
	NUtilVector<NHandle> starts;
	starts.push(checkpoint);
	OnRoomLoad(starts, gNullStr);
}

void PlayerBase::OnRoomLoad(NUtilVector<NHandle>& starts, NHashedString entry)
{
	if (Host() != nullptr)
		Host()->SortStarts(starts);
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr)
		return;
	NVec3 position(DefaultStartX, DefaultStartY, 0.0f);
	if (entry != gNullStr)
		// The last dynamic entity that bears the entry's name wins; none leaves the default.
		ForEachNamedDynamic(entry, [&](NSpatialComponent& place) { position = place.GetPosition(); });
	else if (starts.Count > 0)
	{
		if (NSpatialComponent* place = Resolve<NSpatialComponent>(starts.Data[0].Get()))
			position = place->GetPosition();
	}
	PlaceAt(position);
}

void PlayerBase::PlaceAt(NVec3 position)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr)
		return;
	position.z = 0.0f;
	spatial->Game_Curr.Position = position;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	spatial->Init();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->bGrounded = false;
	// A box stands on its lower edge: lift it by its half height less 4 so that it starts just above
	// the floor it stands on.
	float lift = 4.0f;
	if (NCollisionComponent* collision = GetComponent<NCollisionComponent>())
		if (NCollisionInterface* active = collision->GetActivePrimitive();
		    active != nullptr && active->IsA(NCollisionBox::StaticGetClassName()))
			lift = static_cast<NCollisionBox*>(active)->HalfExtents.y - 4.0f;
	TryGround(lift, 12.0f);
	TryEnterRoomFromTeleport();
	if (Cam2DComponent* camera = GetComponent<Cam2DComponent>())
		camera->InitCamera();
	if (SwimComponent* swim = GetComponent<SwimComponent>())
		swim->InitUnderwater();
}

bool PlayerBase::TryGround(float lift, float reach)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr || !std::isfinite(lift) || !std::isfinite(reach))
		return false;
	const NVec3 original = spatial->Game_Curr.Position;
	// Up is -y on the screen: lift first, then fall through the collision space.
	const NVec3 lifted = original + NPhysicsGlobals::WorldUp * lift;
	const NVec3 lowest = lifted - NPhysicsGlobals::WorldUp * (lift + reach);
	spatial->Game_Curr.Position = lifted;
	spatial->DoSweptMove(lifted, lowest);
	const NVec3 reached = spatial->Game_Curr.Position;
	const bool grounded = (reached - lowest).length() > 0.001f;
	if (!grounded)
		spatial->Game_Curr.Position = original;
	spatial->Init();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->bGrounded = grounded;
	return grounded;
}

void PlayerBase::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) != 0)
	{
		NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
		NHealthComponent* health = GetComponent<NHealthComponent>();
		if (physics != nullptr)
			physics->Function4_CommitUpkeep(dt);
		if (health != nullptr && !IsIndisposed())
			health->KnockbackUpkeep(dt);
		if (ClimbComponent* climb = GetComponent<ClimbComponent>())
			climb->Upkeep(dt);
		if (!IsIndisposed() && (health == nullptr || !health->SuppressMotion()))
			if (NSpatialComponent* spatial = GetComponent<NSpatialComponent>())
				spatial->Integrate(dt);
		if (physics != nullptr)
		{
			physics->Function6_ApplyTerminalVelocity();
			physics->Function7_TickGracePeriods(dt);
		}
		CheckTransitionRooms();
		RememberSafeSpot();
		LeaveRestartPlace();
		UpdateAnims(dt);
	}
	if ((mask & RenderedFrameMask) != 0)
	{
		Cam2DComponent* camera = GetComponent<Cam2DComponent>();
		const bool transitioning = IsTransitioning();
		// A running transition moves the view itself; the follow camera only remembers that it must
		// glide back in.
		if (camera != nullptr)
		{
			if (transitioning)
				camera->bExtendedCamera = true;
			else
				camera->Update(dt);
		}
		if (Host() != nullptr)
			Host()->TickPlayerDialogs(this, dt);
		static const NHashedString showPrompts("ShowInteractPrompts", false);
		NConfigFile* config = NConfigFile::GetInstance();
		const bool prompts = config != nullptr && config->GetVariableValue_Bool(gNullStr, showPrompts);
		const bool dialogShowing = Host() != nullptr && Host()->IsPlayerDialogShowing(this);
		if (prompts && !transitioning && !dialogShowing)
		{
			if (NFrobComponent* frob = GetComponent<NFrobComponent>())
				frob->Render();
			if (DoorComponent* door = GetComponent<DoorComponent>())
				door->Render();
		}
	}
}

void PlayerBase::RememberSafeSpot()
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	WorldComponent* world = Game() != nullptr ? Game()->GetWorldComponent() : nullptr;
	TavrinWorld* tiles = Game() != nullptr ? Game()->GetWorld() : nullptr;
	if (spatial == nullptr || physics == nullptr || world == nullptr || tiles == nullptr || !physics->bGrounded ||
	    IsIndisposed())
		return;
	// A place to start again from is one where standing still is safe (StandsClearOfKillSurfaces); a
	// ladder, a moving base and toxic water are not such places.
	if (const NHealthComponent* health = GetComponent<NHealthComponent>();
	    health != nullptr && health->Health + health->Shield <= 0.0f)
		return;
	if (ClimbComponent* climb = GetComponent<ClimbComponent>(); climb != nullptr && climb->IsClimbing())
		return;
	if (const NBasingComponent* basing = GetComponent<NBasingComponent>(); basing != nullptr && basing->Base != nullptr)
		return;
	// Toxic water hurts the player standing still in it, however firm the ground under it.
	if (const SwimComponent* swim = GetComponent<SwimComponent>(); swim != nullptr && swim->InToxicWater())
		return;
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	NCollisionInterface* body = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (body == nullptr || !body->IsA(NCollisionBox::StaticGetClassName()) ||
	    !StandsClearOfKillSurfaces(*tiles, world->CurLoc.Room, spatial->Game_Curr.Position,
	                               static_cast<NCollisionBox*>(body)->HalfExtents))
		return;
	RecordPlace(safeSpot);
}

void PlayerBase::RecordPlace(SafeSpot& place)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	WorldComponent* world = Game() != nullptr ? Game()->GetWorldComponent() : nullptr;
	const TavrinWorld* tiles = Game() != nullptr ? Game()->GetWorld() : nullptr;
	place.bKnown = spatial != nullptr && world != nullptr && tiles != nullptr;
	if (!place.bKnown)
		return;
	place.MapIndex = tiles->SessionMapIndex;
	place.Map = world->CurLoc.Map;
	place.Room = world->CurLoc.Room;
	place.Position = spatial->Game_Curr.Position;
}

void PlayerBase::HoldRestartPlace()
{
	RecordPlace(restartPlace);
}

void PlayerBase::LeaveRestartPlace()
{
	if (!restartPlace.bKnown)
		return;
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	WorldComponent* world = Game() != nullptr ? Game()->GetWorldComponent() : nullptr;
	const TavrinWorld* tiles = Game() != nullptr ? Game()->GetWorld() : nullptr;
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	NCollisionInterface* body = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (spatial == nullptr || world == nullptr || tiles == nullptr || body == nullptr ||
	    !body->IsA(NCollisionBox::StaticGetClassName()) || IsIndisposed())
		return;
	// Only play moves the player off the place: the dying player and the restart's staging stand it
	// where it is.
	if (const NHealthComponent* health = GetComponent<NHealthComponent>();
	    health != nullptr && health->Health + health->Shield <= 0.0f)
		return;
	// The player has left its restart place once its box no longer overlaps the box it had there, or
	// it is in another room or level: settling on the floor or a nudge leaves it on the place, a few
	// steps aside, a jump or a room change take it off.
	const NVec3 half = static_cast<NCollisionBox*>(body)->HalfExtents;
	const NVec3 moved = spatial->Game_Curr.Position - restartPlace.Position;
	const bool elsewhere = restartPlace.MapIndex != tiles->SessionMapIndex || restartPlace.Map != world->CurLoc.Map ||
	                       restartPlace.Room != world->CurLoc.Room;
	if (elsewhere || !(std::fabs(moved.x) < 2.0f * half.x) || !(std::fabs(moved.y) < 2.0f * half.y))
		restartPlace.bKnown = false;
}

bool PlayerBase::TakeSafeSpot(NPoint& room, NVec3& position)
{
	WorldComponent* world = Game() != nullptr ? Game()->GetWorldComponent() : nullptr;
	const TavrinWorld* tiles = Game() != nullptr ? Game()->GetWorld() : nullptr;
	const bool known = safeSpot.bKnown && world != nullptr && tiles != nullptr &&
	                   safeSpot.MapIndex == tiles->SessionMapIndex && safeSpot.Map == world->CurLoc.Map;
	// A player that died at its restart place before it left it has its safe spot there, and whatever
	// killed it there would kill it there again, restart after restart, without a key pressed: it starts
	// at the level's start instead, as if it had stood nowhere safe.
	const bool held = restartPlace.bKnown && world != nullptr && tiles != nullptr &&
	                  restartPlace.MapIndex == tiles->SessionMapIndex && restartPlace.Map == world->CurLoc.Map;
	safeSpot.bKnown = false;
	restartPlace.bKnown = false;
	if (!known || held)
		return false;
	room = safeSpot.Room;
	position = safeSpot.Position;
	return true;
}

void PlayerBase::OnCollision(NEntity* entity, NCollisionResult const& result)
{
	if (Cast<CollisionDynamic>(result.HitPrimitive.Get()) == nullptr)
		return;
	if (PlayerBase* player = Cast<PlayerBase>(entity))
		player->ReactToSurfaceType(result.Feature.Surface, result);
}

void PlayerBase::OnDataWritten(NEntity* entity, NHashedString name, GenericData& value)
{
	static const NHashedString counters[4] = {NHashedString("Coins", false), NHashedString("Keys", false),
	                                          NHashedString("Bombs", false), NHashedString("Ammo", false)};
	static const NHashedString caps[4] = {NHashedString("CoinsCap", false), NHashedString("KeysCap", false),
	                                      NHashedString("BombsCap", false), NHashedString("AmmoCap", false)};
	const int32_t defaults[4] = {DefaultCoinsCap, DefaultCounterCap, DefaultCounterCap, DefaultCounterCap};
	int which = -1;
	for (int i = 0; i < 4 && which < 0; ++i)
		if (name == counters[i])
			which = i;
	if (which < 0)
		return;
	// A cap the data lacks takes its fixed default, not the value read before it: a missing
	// "CoinsCap" must not mean "no coins at all".
	int32_t cap = defaults[which];
	NDataComponent* data = Resolve<NDataComponent>(entity);
	GenericData stored;
	if (data != nullptr && data->GetValue(caps[which], stored))
		cap = stored.GetInt();
	int32_t v = value.Data.Int;
	v = v < 0 ? 0 : v;
	value.Data.Int = v > cap ? cap : v;
}

void PlayerBase::OnAnyHit(NEntity* owner, NCollisionInterface* mine, NCollisionInterface* other,
                          NCollisionResult const&)
{
	NEntity* toucher = Resolve<NEntity>(other);
	if (owner == nullptr || mine == nullptr || toucher == nullptr)
		return;
	NHealthComponent* theirs = toucher->GetComponent<NHealthComponent>();
	if (theirs == nullptr)
	{
		// A platform without health hurts by its rider's: the first rider attached to it.
		NBasingComponent* basing = toucher->GetComponent<NBasingComponent>();
		for (uint32_t i = 0; basing != nullptr && i < basing->Children.Count; ++i)
		{
			NEntity* rider = basing->Children.Data[i];
			if (rider != nullptr && rider->GetComponent<NAttachmentComponent>() != nullptr)
			{
				theirs = rider->GetComponent<NHealthComponent>();
				break;
			}
		}
		if (theirs == nullptr)
			return;
	}
	ContactComponent* contact = toucher->GetComponent<ContactComponent>();
	if (theirs->MyHurtState == NHealthComponent::HURT_DYING)
		return;
	if (!(theirs->Health + theirs->Shield > 0.0f || theirs->MaxHealth < 0.0f))
		return;
	if (contact != nullptr && contact->bSuppressContactDamage)
		return;
	NHealthComponent* ours = owner->GetComponent<NHealthComponent>();
	ours = ours != nullptr ? ours->ResolveHealth(nullptr) : nullptr;
	if (ours == nullptr)
		return;
	const float mx = mine->GetStandardPosition().x;
	const float ox = other->GetStandardPosition().x;
	static const NHashedString unknown("DAMAGE_TYPE_UNKNOWN", false);
	DamageInstance hit;
	hit.Instigator = CombatComponent::ResolveInstigator(toucher->GetHandle());
	hit.Causer = toucher->GetHandle();
	hit.Target = ours->Owner != nullptr ? ours->Owner->GetHandle() : NHandle();
	hit.Damage = 1.0f;
	hit.Type = unknown;
	hit.Knockback = 128.0f;
	hit.Falloff = 4.0f;
	hit.Direction = NVec3(mx > ox ? 1.0f : (mx < ox ? -1.0f : 0.0f), 0.0f, 0.0f);
	// The toucher's name is read before the damage, whose events may remove the toucher.
	const NNameComponent* named = toucher->GetComponent<NNameComponent>();
	const char* name = named != nullptr ? named->MyName.getString() : nullptr;
	const NString bitten(name != nullptr ? name : "?");
	ours->Damage(hit);
	if (hit.bApplied)
		NLogf("Contact: %s hurt the player, %.1f health left", bitten.getString(), static_cast<double>(ours->Health));
	static const NHashedString causedDamage("OnCausedDamage", false);
	if (CombatComponent* combat = toucher->GetComponent<CombatComponent>(); combat != nullptr && hit.bApplied)
		combat->RunEvent(causedDamage, toucher->GetHandle(), hit.Target);
}

void PlayerBase::CheckTransitionRooms()
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	PlayerRoomContext room;
	if (!IsTheGamesPlayer(this) || spatial == nullptr || !WorldComponent::GetPlayerRoom(room))
		return;
	static const NHashedString holding[] = {NHashedString("Door Transition", false),
	                                        NHashedString("Level Complete Outro", false)};
	if (AnyRunning(holding))
		return;

	NVec3 p = spatial->Game_Curr.Position;
	NVec3 v = spatial->Game_Curr.Velocity;
	const NVec3 o = spatial->Game_Prev.Position;
	const NVec3 ov = spatial->Game_Prev.Velocity;
	const NVec3 d = p - o;
	EdgeTransition edge;
	bool crossed = false;
	bool raised = false;
	int32_t rx = 0;
	int32_t ry = 0;
	const int32_t cx = room.Cell.x;
	const int32_t cy = room.Cell.y;

	if (d.x * d.x + d.y * d.y > 0.0f && std::isfinite(d.x) && std::isfinite(d.y))
	{
		rx = CellOf(p.x, CellWidth);
		ry = CellOf(p.y, CellHeight);
		if (d.y != 0.0f && (p.y > room.Bottom || p.y < room.Top))
		{
			const bool down = p.y > room.Bottom;
			// The room's cell in the player's column on the edge it leaves by.
			const NPoint c(cx + rx, cy + ry + (down ? -1 : 1));
			EdgeOf(c, down ? Edge_Bottom : Edge_Top, edge);
			const NPoint beyond(c.x, c.y + (down ? 1 : -1));
			if (edge.bOpen || edge.bHasRoom || HasRoomAt(beyond))
			{
				const float t = ((down ? room.Bottom : room.Top) - o.y) / d.y;
				p = o + d * t;
				p.y = down ? 0.0f : CellHeight;
				v = ov + (v - ov) * t;
				rx = CellOf(p.x, CellWidth);
				crossed = true;
			}
		}
		if (d.x != 0.0f && (p.x > room.Right || p.x < room.Left))
		{
			const bool right = p.x > room.Right;
			if (p.y < room.Top && !crossed)
			{
				// Above the room counts as its top row.
				ry += 1;
				raised = true;
			}
			const NPoint c(cx + rx + (right ? -1 : 1), cy + ry);
			EdgeOf(c, right ? Edge_Right : Edge_Left, edge);
			const float t = ((right ? room.Right : room.Left) - o.x) / d.x;
			const NVec3 step = p - o;
			p = o + step * t;
			p.x = right ? 0.0f : CellWidth;
			v = ov + (v - ov) * t;
			ry = CellOf(p.y, CellHeight) + (raised ? 1 : 0);
			crossed = true;
		}
	}

	// Hold-back: a lock, a hurt or dying player or a knockback keeps the player within the room's
	// sides; downward exits still happen.
	bool held = room.bLocked;
	if (NHealthComponent* health = GetComponent<NHealthComponent>())
		held = held || health->RemStunTime > 0.0f || health->Health + health->Shield <= 0.0f ||
		       health->IsBeingKnockedBack();
	if (ry <= 0 && held)
	{
		NCollisionComponent* collision = GetComponent<NCollisionComponent>();
		NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
		if (active == nullptr || !active->IsA(NCollisionBox::StaticGetClassName()))
			return;
		float m = NCollisionSpace::GetInstance()->SkinWidth;
		if (room.bLocked)
			m += static_cast<NCollisionBox*>(active)->HalfExtents.x;
		NVec3& live = spatial->Game_Curr.Position;
		live.x = std::fmin(std::fmax(live.x, room.Left + m), room.Right - m);
		return;
	}
	if (!crossed || (rx == 0 && ry == 0))
		return;

	if (NBasingComponent* basing = GetComponent<NBasingComponent>(); basing != nullptr && basing->Base != nullptr)
	{
		// Standing on another entity: the step is undone and the player stays in the room.
		basing->TryUnbase(true);
		spatial->Game_Curr = spatial->Game_Prev;
		return;
	}

	const NPoint dest(cx + rx, cy + ry);
	p.x = Wrap(p.x, CellWidth);
	if (!raised)
		p.y = Wrap(p.y, CellHeight);
	TransitionRooms(dest, NPoint(rx, ry), p, v, edge);
}

void PlayerBase::TransitionRooms(NPoint dest, NPoint delta, NVec3 const& pos, NVec3 const& vel,
                                 EdgeTransition const& edge)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	PlayerRoomContext room;
	if (!IsTheGamesPlayer(this) || spatial == nullptr || !WorldComponent::GetPlayerRoom(room))
		return;

	if (edge.bLoadMap && edge.bHasRoom && edge.bHasEntrance)
	{
		// Through a door or out of the level: the sequence moves the player; here the room empties and
		// the player vanishes.
		if (Game() != nullptr)
			Game()->ClearDynamicEntities();
		if (Host() != nullptr)
			Host()->SetPlayerVisible(this, false);
		if (edge.bLevelExit || edge.bFinalExit)
		{
			if (BGMusicComponent* music = GetComponent<BGMusicComponent>())
			{
				music->SetAutoPlay(false);
				music->SetBGMusic(NString());
				music->SetBGMusicOverride(NString(), false);
			}
			if (Host() != nullptr)
				Host()->RunLevelComplete(edge.Map, !edge.bLevelExit);
		}
		else if (Host() != nullptr)
			Host()->RunDoorTransition(edge.Map, edge.Room, edge.Entrance);
		return;
	}

	const NVec3 o = spatial->Game_Prev.Position;
	if (TransitionComponent* saved = GetComponent<TransitionComponent>())
		saved->SavedPosition = o;
	Cam2DComponent* camera = GetComponent<Cam2DComponent>();
	if (camera != nullptr)
		camera->bExtendedCamera = edge.TransType == TransitionType_Scroll;

	// An edge that only loads a map: the instant transition loads it once the subroutines' present
	// update is over, so nothing is committed here.
	bool instant = false;
	if (edge.bLoadMap)
	{
		if (Game() != nullptr)
			Game()->ClearDynamicEntities();
		if (Host() != nullptr)
			Host()->DeferInstantTransition(edge.Map, edge.Room, edge.Entrance);
		instant = true;
	}

	const NPoint current = room.Cell;
	const NPoint target = edge.bHasRoom ? edge.Room : dest;
	NPoint extra(0, 0);
	if (edge.bHasRoom && edge.TransType == TransitionType_Scroll)
		extra = NPoint(edge.Room.x - current.x - delta.x, edge.Room.y - current.y - delta.y);

	// The cell of the room the player left from, taken before anything moves.
	const float ox = Clamp(o.x, room.Left + 0.01f, room.Right - 0.01f);
	const float oy = Clamp(o.y, room.Top + 0.01f, room.Bottom - 0.01f);
	const NPoint ofs(CellOf(ox, CellWidth), CellOf(oy, CellHeight));

	spatial->Game_Curr.Position = NVec3(pos.x, pos.y, 0.0f);
	spatial->Game_Curr.Velocity = vel;
	spatial->Init();

	if (target != current && !instant && Host() != nullptr)
		Host()->LoadRoom(target);

	if (edge.bHasEntrance)
		// The last entity that bears the entrance's name wins.
		ForEachNamedDynamic(edge.Entrance,
		                    [&](NSpatialComponent& place)
		                    {
			                    NVec3 at = place.GetPosition();
			                    at.z = 0.0f;
			                    spatial->Game_Curr.Position = at;
			                    spatial->Init();
			                    TryGround(4.0f, 12.0f);
		                    });

	if (edge.TransType == TransitionType_Cut && camera != nullptr)
		camera->InitCamera();

	// Along an axis the view does not scroll, the picture stays still while the coordinates change cell.
	const int64_t remX = static_cast<int64_t>(target.x) - (static_cast<int64_t>(ofs.x) + current.x + extra.x);
	const int64_t remY = static_cast<int64_t>(target.y) - (static_cast<int64_t>(ofs.y) + current.y + extra.y);
	const float shiftX = remX == 0 ? static_cast<float>(static_cast<int64_t>(current.x) - target.x) * CellWidth : 0.0f;
	const float shiftY = remY == 0 ? static_cast<float>(static_cast<int64_t>(current.y) - target.y) * CellHeight : 0.0f;
	if ((shiftX != 0.0f || shiftY != 0.0f) && Host() != nullptr)
		Host()->ShiftCamera(NVec3(shiftX, shiftY, 0.0f));

	if (!instant && Host() != nullptr)
		Host()->RunRoomTransition(edge.TransType, NPoint(static_cast<int32_t>(remX), static_cast<int32_t>(remY)),
		                          NVec3(shiftX, shiftY, 0.0f));
}

bool PlayerBase::IsControlDown(NHashedString group, NHashedString control)
{
	return Host() != nullptr && Host()->IsControlDown(group, control);
}

bool PlayerBase::IsTransitioning()
{
	static const NHashedString names[] = {NHashedString("Room Transition", false),
	                                      NHashedString("Door Transition", false),
	                                      NHashedString("Instant Transition", false)};
	return AnyRunning(names);
}

bool PlayerBase::IsIntroShowing()
{
	static const NHashedString names[] = {NHashedString("Intro Splash Cinematic", false),
	                                      NHashedString("Intro Splash Cinematic (PUBLIC_TEST_BUILD)", false)};
	return AnyRunning(names);
}

bool PlayerBase::IsBossIntroHappening()
{
	static const NHashedString names[] = {NHashedString("The Boss Intro", false)};
	return AnyRunning(names);
}

bool PlayerBase::IsStagingHappening()
{
	static const NHashedString names[] = {
	    NHashedString("Death and Dying", false),      NHashedString("Game Over Card", false),
	    NHashedString("Level Title Card", false),     NHashedString("Level Intro", false),
	    NHashedString("Level Complete Outro", false), NHashedString("Ending Sequence", false)};
	return AnyRunning(names);
}

NVec3 PlayerBase::GetDeltaToNearestAxis(NVec3 const& v, bool useStored, TransitionType type)
{
	if (type == TransitionType_Cut)
		return NVec3();
	NVec3 q;
	if (NSpatialComponent* spatial = GetComponent<NSpatialComponent>())
		q = spatial->Game_Curr.Position;
	if (useStored)
		if (TransitionComponent* saved = GetComponent<TransitionComponent>())
			q = saved->SavedPosition;
	// The camera position moves by the same whole cells as the player's.
	const float a = v.x + (std::isfinite(q.x) ? Wrap(q.x, CellWidth) - q.x : 0.0f);
	const float b = v.y + (std::isfinite(q.y) ? Wrap(q.y, CellHeight) - q.y : 0.0f);
	return NVec3(CellWidth * 0.5f - a, CellHeight * 0.5f - b, v.z);
}
