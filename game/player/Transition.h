#pragma once

#include <cstdint>

#include "base/EdgeTransition.h"
#include "core/NVector.h"
#include "ui/NTimedSubroutine.h"

class NCamera;
class NEntity;

// What a transition's paths are computed from: the follow camera's position in the room entered (A)
// and now (B), the re-centring offsets measured against each, the player's position and how far the
// player is carried over the edge.
struct TransitionInputs
{
	NVec3 CameraEntering;
	NVec3 CameraNow;
	NVec3 DeltaEntering;
	NVec3 DeltaNow;
	NVec3 PlayerStart;
	float Reach = 0.0f;
};

// The scroll from one room to the next: both cameras move first across the travel, to line the view up
// with the new room, then one room (256 x 208) along it; the player is carried its reach over the edge
// in the second phase only. Updated once per rendered frame (mask 4). Deinit leaves every path at its
// end, finishes the double-buffered meshes and builds the new room's pending entities.
class Transition : public NTimedSubroutine
{
public:
	// Gathers the inputs from the game's player (GameHost::GetPlayer) with GatherFromPlayer. A
	// player without a spatial component (or no player) makes a cut.
	Transition(TransitionType type, NPoint step, NVec3 shift);
	// The paths from given inputs and speed; a TransitionSpeed that is not finite counts as 0.
	Transition(TransitionType type, NPoint step, NVec3 shift, const TransitionInputs& inputs, float speed);
	~Transition() override = default;

	bool Update(float time, float dt) override;
	void Deinit(bool endedFromOutside) override;
	float GetTimeLimit() override { return Phase1 + Phase2; }
	// Places both cameras and, in phase 2, the player for t seconds into the transition.
	void UpdateCameras(float t);
	// Where the world camera, the sprite camera and the player stand t seconds into the transition.
	NVec3 WorldCameraAt(float t) const;
	NVec3 SpriteCameraAt(float t) const;
	NVec3 PlayerAt(float t) const;

	NVec3 WorldStart, WorldMiddle, WorldEnd;
	NVec3 SpriteStart, SpriteMiddle, SpriteEnd;
	float Phase1 = 0.0f;
	float Phase2 = 0.0f;
	NVec3 PlayerStart, PlayerEnd;
	bool bHasPlayer = false;

	// Gathers the inputs of the game's player (a PlayerBase) for a scroll: with a follow camera (Cam2DComponent) its
	// GetAltCameraPositionForTransition(shift, step) (A) and GetCameraPosition(false) (B); without one, the world
	// camera moved by the shift (A) and the room's home, the player's position kept at least half a view inside the
	// current room's bounds (B); the deltas are the player's GetDeltaToNearestAxis of A (the
	// stored position) and of B; the reach is its collision box's x half-extent plus the collision
	// skin (0 without a box). False for a player that is no PlayerBase or has no spatial component.
	static bool GatherFromPlayer(NEntity* player, NPoint step, NVec3 shift, TransitionType type, TransitionInputs& out);
	// The two views of a player without a follow camera (A and B above).
	static void HomeViews(const NVec3& p, NVec3 shift, const NVec3& worldNow, const NCamera* sprite,
	                      TransitionInputs& out);

private:
	void Build(TransitionType type, NPoint step, NVec3 shift, const TransitionInputs& inputs, float speed);
	static NVec3 Lerp(const NVec3& a, const NVec3& b, float t) { return a + (b - a) * t; }
	float PhaseTwoFraction(float t) const;
};
