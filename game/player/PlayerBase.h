#pragma once

#include "base/EdgeTransition.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "presentation/NActorEntity.h"

class NCollisionInterface;
class NCollisionResult;
class GenericData;

// What the side-view player and the overworld map player share: the commit pass of their tick, the busy
// queries, the callbacks they register on their components, and the hooks the game's map loading and
// room compilation call on whichever player exists. The game holds the one player entity; main thread
// only. Ticks at priority 50.
class PlayerBase : public NActorEntity
{
	NRTTI_DECLARE(PlayerBase, NActorEntity)

public:
	explicit PlayerBase(EEnforcement);
	~PlayerBase() override = default;

	// ---- Hooks of the player classes ----

	// The commit pass. Fixed steps (mask bit 2): physics upkeep, knockback upkeep (not while
	// indisposed), climbing upkeep, the integration (not while indisposed or held by a hurt state),
	// terminal velocity and grace periods, the room-exit test (the game's player's alone), UpdateAnims.
	// Rendered frames (bit 4): the follow camera (held extended while transitioning), the dialog box,
	// the interaction prompts, the popups. Every component is skipped when missing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// Whether the player may not act now (its control step does nothing and the commit pass neither
	// integrates nor knocks back). False here.
	virtual bool IsIndisposed() { return false; }
	// A collision with the tile world of that surface type. Nothing here.
	virtual void ReactToSurfaceType(NHashedString const& surfaceType, NCollisionResult const& result)
	{
		(void)surfaceType, (void)result;
	}
	// Called by map loading once, right after the player was built from its definition (a kept player
	// is not called again). Turns the world's up axis to (0, -1, 0): y grows downward on the screen.
	// May run again on another build; it must not destroy the player.
	virtual void PostDefinition();
	// Called when a level begins (the quick start and the end of a run pass true, -1.0, false): grounds
	// the player here.
	virtual void OnInitialLevelLoad(bool reset, float playTime, bool ignored);
	// Called after every room load. Sorts starts with the game's SortStarts (when there is a game). With an entry
	// name the player goes to the last dynamic entity bearing that name (none: (128, 120)); without
	// one to the first start, else to (128, 120). Then it stops, its spatial state is re-initialised
	// and it is grounded (lifted by its box's half height less 4, else 4, and let fall 12 more); then
	// TryEnterRoomFromTeleport, the follow camera jumps to it and the swimming state is tested anew.
	virtual void OnRoomLoad(NUtilVector<NHandle>& starts, NHashedString entry);
	// Puts the player at position in the current room as a room load does: stopped, its spatial state
	// re-initialised, grounded (lifted by its box's half height less 4, else 4, and let fall 12 more),
	// TryEnterRoomFromTeleport, the follow camera on it and the swimming state tested anew.
	void PlaceAt(NVec3 position);
	// Where the player last stood safely in the level it plays now (the same session map index and
	// map): on the tile world's ground after a fixed step, alive and free to act, neither climbing nor
	// standing on another entity nor swimming in toxic water, its whole box over ground and no kill
	// surface within the box's width of it on either side. Answers whether there is such a spot, with
	// its room and position in room pixels, and forgets it: the next answer needs the player to stand
	// safely again. A player that has not left its restart place (HoldRestartPlace) has no such spot:
	// starting it there again would only repeat a death that came to it where it stood. Lets the
	// restart place go either way.
	bool TakeSafeSpot(NPoint& room, NVec3& position);
	// Called by a no-game-over restart once it has put the player at its safe spot: the player's place
	// now is its restart place until it leaves it (its box clear of the box it has now, or another room
	// or level).
	void HoldRestartPlace();
	// Called by the map commit when it ends at a checkpoint: a room load with the checkpoint as its one
	// start (OnRoomLoad). A checkpoint that does not resolve leaves the player where it is.
	void ArriveAtCheckpoint(NHandle checkpoint);
	// Sets up the player's physics component again (the "reprop" action, after a power-up). May run
	// at any time during play; it must not destroy the player.
	virtual void SetUpPhysComp() = 0;
	// Places the player on the ground below it: lifts it by lift pixels, then lets it fall at most
	// lift + reach pixels through the collision space. Answers whether ground was found; without
	// ground the player goes back where it was.
	virtual bool TryGround(float lift, float reach);
	// After the room-load placement: walks the player in through a teleport entry. Nothing here.
	virtual void TryEnterRoomFromTeleport() {}
	// Once per fixed step after the player moved: the looping movement sequences. Nothing here.
	virtual void UpdateAnims(float dt) { (void)dt; }

	// ---- Room change ----

	// The room-exit test, after every fixed-step integration: when the step carried the player over an
	// edge of the current room (and nothing holds it back) it calls TransitionRooms with the cell
	// beyond, the player's position brought into that cell and the crossed edge's record. Nothing
	// without a spatial component or a current room (WorldComponent::GetPlayerRoom), nor for any entity
	// but the game's player (GameHost::GetPlayer): another entity of the class stays where it went.
	void CheckTransitionRooms();
	// Carries out a decided exit into cell dest, delta cells from the current one. An edge that loads a
	// map with a room and an entrance runs a door transition or, completing the level, the level's
	// outro. Otherwise: stores the step's start in the TransitionComponent, places the player at pos
	// with vel, loads the room (an edge that loads a map alone defers an instant transition instead),
	// arrives at the entrance, shifts the camera and runs "Room Transition". Nothing for any entity but
	// the game's player.
	void TransitionRooms(NPoint dest, NPoint delta, NVec3 const& pos, NVec3 const& vel, EdgeTransition const& edge);
	// The offset from v to the centre of the cell the player (or, with useStored, the position its
	// TransitionComponent holds) is in, both wrapped into one 256 x 208 cell: (128 - a, 104 - b, v.z);
	// (0, 0, 0) for a cut.
	NVec3 GetDeltaToNearestAxis(NVec3 const& v, bool useStored, TransitionType type);

	// ---- Busy queries: whether a subroutine of the group runs ----

	// "Room Transition", "Door Transition", "Instant Transition".
	static bool IsTransitioning();
	// "Intro Splash Cinematic", "Intro Splash Cinematic (PUBLIC_TEST_BUILD)".
	static bool IsIntroShowing();
	// "The Boss Intro".
	static bool IsBossIntroHappening();
	// "Death and Dying", "Game Over Card", "Level Title Card", "Level Intro", "Level Complete Outro",
	// "Ending Sequence".
	static bool IsStagingHappening();

	// ---- Callbacks the player classes register ----

	// The spatial component's collisions: a hit on the tile world reaches the entity's
	// ReactToSurfaceType with the result's surface type; any other hit is ignored.
	static void OnCollision(NEntity* entity, NCollisionResult const& result);
	// The data component's writes: "Coins", "Keys", "Bombs" and "Ammo" are kept within 0 and their caps
	// ("CoinsCap" ...; a cap the component lacks, or a player without data, takes 9999, 99, 99, 99).
	static void OnDataWritten(NEntity* entity, NHashedString name, GenericData& value);
	// The collision component's hits: touching a living entity that deals contact damage hurts the
	// player by 1 with knockback 128 (falloff 4) away from it, and a hit that landed runs the toucher's
	// "OnCausedDamage".
	static void OnAnyHit(NEntity* owner, NCollisionInterface* mine, NCollisionInterface* other,
	                     NCollisionResult const& result);
	// The player blocks nothing and pings everything it touches.
	static bool BlocksOther(NCollisionInterface*, NCollisionInterface*) { return false; }
	static bool PingsOther(NCollisionInterface*, NCollisionInterface*) { return true; }

	// The caps a player without a data component has, and a cap its data lacks.
	static constexpr int32_t DefaultCoinsCap = 9999;
	static constexpr int32_t DefaultCounterCap = 99;

	// Whether a control of a group is held: the game's control state (PlayerHost::IsControlDown);
	// without a game nothing is held.
	static bool IsControlDown(NHashedString group, NHashedString control);
	// The position of a player entered without any start point, in room pixels.
	static constexpr float DefaultStartX = 128.0f;
	static constexpr float DefaultStartY = 120.0f;

private:
	// After a fixed step: the player's place becomes its safe spot when it stands safely (TakeSafeSpot).
	void RememberSafeSpot();
	// After a fixed step: lets the restart place go once the player has left it (HoldRestartPlace).
	void LeaveRestartPlace();

	// The last safe spot, not saved: a loaded game finds its first one on its first step on the ground.
	struct SafeSpot
	{
		bool bKnown = false;
		int32_t MapIndex = 0;
		NHashedString Map;
		NPoint Room;
		NVec3 Position;
	};
	SafeSpot safeSpot;
	// Sets place to the player's level, room and position now; unknown without a world or a position.
	void RecordPlace(SafeSpot& place);
	// The place a no-game-over restart stood the player at, while it has not left it; not saved.
	SafeSpot restartPlace;
};
