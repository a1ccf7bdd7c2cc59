#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "player/EdgeTransition.h"
#include "presentation/NActorEntity.h"

// What the side-view player and the overworld map player share: the hooks the game's map loading and
// room compilation call on whichever player exists. The game holds the one player entity; main thread
// only.
class PlayerBase : public NActorEntity
{
	NRTTI_DECLARE(PlayerBase, NActorEntity)

public:
	explicit PlayerBase(EEnforcement);
	~PlayerBase() override = default;

	// Called by map loading once, right after the player was built from its definition (a kept player
	// is not called again). Turns the world's up axis to (0, -1, 0): y grows downward on the screen.
	// May run again on another build; it must not destroy the player.
	virtual void PostDefinition();
	// Called when a level begins (the quick start and the end of a run pass true, -1.0, false):
	// grounds the player. The reset flag and play time take effect once health and play time exist;
	// the third argument is ignored.
	virtual void OnInitialLevelLoad(bool reset, float playTime, bool ignored);
	// Called after every room load. Sorts starts with the game's SortStarts (when there is a game). With an entry
	// name the player goes to the last dynamic entity bearing that name (none: (128, 120)); without
	// one to the first start, else to (128, 120). Then it stops, its spatial state is re-initialised
	// and it is grounded (lifted by its box's half height less 4, else 4, and let fall 12 more).
	virtual void OnRoomLoad(NUtilVector<NHandle>& starts, NHashedString entry);
	// Sets up the player's physics component again (the "reprop" action, after a power-up). May run
	// at any time during play; it must not destroy the player.
	virtual void SetUpPhysComp() = 0;
	// Places the player on the ground below it: lifts it by lift pixels, then lets it fall at most
	// lift + reach pixels through the collision space. Answers whether ground was found; without
	// ground the player goes back where it was.
	bool TryGround(float lift, float reach);

	// The room-exit test, after every fixed-step integration: when the step carried the player over an
	// edge of the current room (and nothing holds it back) it calls TransitionRooms with the cell
	// beyond, the player's position brought into that cell and the crossed edge's record. Nothing
	// without a spatial component or a current room (WorldComponent::GetPlayerRoom).
	void CheckTransitionRooms();
	// Carries out a decided exit into cell dest, delta cells from the current one: stores the step's
	// start in the TransitionComponent, places the player at pos with vel, loads the room, shifts the
	// camera and runs "Room Transition". Exits that load a map are not carried out here: the player
	// stays where the step left it.
	void TransitionRooms(NPoint dest, NPoint delta, NVec3 const& pos, NVec3 const& vel, EdgeTransition const& edge);
	// The offset from v to the centre of the cell the player (or, with useStored, the position its
	// TransitionComponent holds) is in, both wrapped into one 256 x 208 cell: (128 - a, 104 - b, v.z);
	// (0, 0, 0) for a cut.
	NVec3 GetDeltaToNearestAxis(NVec3 const& v, bool useStored, TransitionType type);
	// Whether a room, door or instant transition runs: the transition carries the player meanwhile.
	static bool IsTransitioning();

	// Whether a control of a group is held: the game's control state (TavrinGameServices::IsControlDown);
	// without a game nothing is held.
	static bool IsControlDown(NHashedString group, NHashedString control);
	// The position of a player entered without any start point, in room pixels.
	static constexpr float DefaultStartX = 128.0f;
	static constexpr float DefaultStartY = 120.0f;
};
