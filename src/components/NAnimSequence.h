#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"

class NAnimComponent;
class NEntity;

// A named kind of attachment point, declared once in an animation block and copied into every
// frame that uses it. The defaults are those a frame gets when it names an undeclared template.
struct NAttachmentPointTemplate
{
	// Identifies the point; points of consecutive frames with the same name are the same point.
	NHashedString Name;
	// Definition to spawn when the point becomes active; an empty text spawns nothing.
	NHashedString AutoSpawn;
	// Carried along; nothing reads it.
	NHashedString AutoSpawnName;
	// The spawn rides on the animating entity while the point stays active.
	bool HardAttach = false;
	// Ask the component's entity and resource queries before spawning.
	bool QueryCallback = false;
};

// One attachment point of one frame; in the component's active list, one active point.
struct NAttachmentPointInstance
{
	NAttachmentPointTemplate Template;
	// Offset from the entity's position, as drawn with the source art's facing.
	NVec3 Location;
	// Carried along; nothing reads it.
	bool Inherit = false;
	// Sequence the spawned entity plays; the default or empty name: none.
	NHashedString Play;
	// The hard-attached entity spawned for this point; empty for thrown spawns and in frame lists.
	NHandle Attached;
};

// One frame: where its picture lies in the sheet (texture units), how its quad is placed (world
// units), its share of the sequence's duration, its notifies and its attachment points. Built by
// the definition reader and never changed afterwards.
struct NAnimFrame
{
	float UVOffsetX = 0.0f;
	float UVOffsetY = 0.0f;
	float UVScaleX = 0.0f;
	float UVScaleY = 0.0f;
	float SpSclX = 0.0f;
	float SpSclY = 0.0f;
	float SpOffX = 0.0f;
	float SpOffY = 0.0f;
	float DurWeight = 1.0f;
	NUtilVector<NDefFileNode> OnBegin;
	NUtilVector<NDefFileNode> OnEnd;
	NUtilVector<NAttachmentPointInstance> Attachments;
};

// A named run of weighted frames over a duration, with a playback position that the owning
// animation component advances. Owned by that component; owns its frames.
class NAnimSequence
{
public:
	explicit NAnimSequence(NAnimComponent* owner, NHashedString name);
	// Deletes the frames, then clears the component's active attachment points (destroying their
	// hard-attached entities).
	~NAnimSequence();
	NAnimSequence(const NAnimSequence&) = delete;
	NAnimSequence& operator=(const NAnimSequence&) = delete;

	// The current frame number from the position (the interpolated one when asked), or -1 when the
	// frames weigh nothing. Jump mode takes the position from the vertical speed.
	int GetCurrFrameNum(bool interpolated);
	// Position + (a - 1) x LastStep while the game runs in fixed steps (a: the interpolation
	// fraction of the rendered frame), else Position.
	float GetInterpolatedPosition();
	// Moves the position by step x Rate; on top also walks the frames passed (notifies, attachment
	// updates) and handles the end of the sequence.
	void Advance(float step, bool isTop, bool topChanged);

	// Makes the component's active points those of frameSet: spawns for new points (thrown ones only
	// when launch is true), moves the hard-attached entities of staying points, destroys the
	// entities of points that leave.
	void UpdateAttachmentsForFrame(const NUtilVector<NAttachmentPointInstance>& frameSet, bool launch);
	// Empties the component's active points, destroying their hard-attached entities.
	void RemoveAllAttachments();
	// index = the first entry of set whose template is named name, else -1; true when found.
	static bool IsAttachmentInSet(const NHashedString& name, const NUtilVector<NAttachmentPointInstance>& set,
	                              int& index);

	// How deep spawns that happen inside other spawns' updates may nest before one is refused: a
	// definition that hard-attaches its own kind would otherwise build without end.
	static constexpr int MaxSpawnDepth = 16;

	NUtilVector<NAnimFrame*> Frames;
	float Duration = 0.0f;
	bool Loop = false;
	NUtilVector<NDefFileNode> OnBegin;
	NUtilVector<NDefFileNode> OnEnd;
	bool Jump = false;
	float Scrub = 0.0f;
	float ScrubX = 0.0f;
	float ScrubY = 0.0f;
	bool ScrubOmni = false;
	float Priority = 0.0f;
	NHashedString Name;
	float TotalWeight = 0.0f;
	bool TrumpStop = false;
	NHashedString Primitive;
	bool bPlaying = false;
	float Rate = 1.0f;
	float Position = 0.0f;
	float LastStep = 0.0f;
	NAnimComponent* Owner = nullptr;
	// Saved and restored with the sequence; nothing else uses it.
	int32_t CachedFrameNum = -1;

private:
	// Fires the notifies through the owner, when there is one.
	void Fire(const NUtilVector<NDefFileNode>& notifies);
	// Builds the entity of a newly active point (see the .cpp); null when nothing was built.
	NEntity* SpawnForInstance(const NAttachmentPointInstance& instance, const NHashedString& spawnName);
};
