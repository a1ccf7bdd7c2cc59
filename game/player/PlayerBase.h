#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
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
	// Called after every room load. Sorts starts with SortStartHandles (when installed). With an entry
	// name the player goes to the last dynamic entity bearing that name (none: (128, 120)); without
	// one to the first start, else to (128, 120). Then it stops, its spatial state is re-initialised
	// and it is grounded (lifted by its box's half height less 4, else 4, and let fall 12 more).
	virtual void OnRoomLoad(NUtilVector<NHandle>& starts, NHashedString entry);
	// Places the player on the ground below it: lifts it by lift pixels, then lets it fall at most
	// lift + reach pixels through the collision space. Answers whether ground was found; without
	// ground the player goes back where it was.
	bool TryGround(float lift, float reach);

	// The order of the start points when a room loads; the game installs it (null: list order).
	static int (*SortStartHandles)(const NHandle* a, const NHandle* b, void* context);
	// Whether a control of a group is held; the game installs its control configuration's answer (the
	// input layer is not part of every build). Null: nothing is held.
	static bool (*IsControlDown)(NHashedString group, NHashedString control);
	// The game's dynamic entities, searched for a named entry; the game installs it (null: none).
	static const NUtilVector<NEntity*>* (*GetDynamicEntities)();
	// The position of a player entered without any start point, in room pixels.
	static constexpr float DefaultStartX = 128.0f;
	static constexpr float DefaultStartY = 120.0f;
};
