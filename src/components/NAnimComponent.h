#pragma once

#include "components/NAnimSequence.h"
#include "core/NDelegate.h"
#include "core/NEntity.h"
#include "core/NMat4.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Makes an entity animate: owns its sequences, sorted by priority (ascending), advances every
// playing one once per fixed step (by time, or by the entity's velocity for scrubbed ones), and
// lets the playing sequence of highest priority, the top, fire frame notifies, drive attachment
// points, end, pick the drawn frame and activate its collision primitive. Play and stop calls
// address sequences by name and reach the animations of hard-attached riders too. Ticks at
// priority -100 in the fixed step (calculate pass) and in rendered frames (nothing). Main thread
// only; play and stop calls may arrive from notifies that run inside its own update.
class NAnimComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NAnimComponent, NSerialComponent)

public:
	explicit NAnimComponent(EEnforcement);
	// Deletes the sequences in list order (the first one clears the active attachment points).
	~NAnimComponent() override;

	// ---- Play control; each ends with a zero update, and a name no sequence has is still passed
	// on to the riders ----
	// Starts the sequence (its OnBegin fires when it was stopped); a rate above 0 replaces its rate;
	// restart rewinds it.
	void Play(NHashedString name, bool restart, float rate = -1.0f);
	// Stops the sequence, rewinding it when reset; when nothing plays then, the default sequence
	// plays again silently from where it stood.
	void Stop(NHashedString name, bool reset);
	// Stops every sequence but the default one and, while the health component is hurt, its hurt
	// animation.
	void StopAll(bool reset);
	// StopAll that spares the listed names too.
	void StopAllExcept(NUtilVector<NHashedString> names, bool reset);
	void StopAllAndPlay(NHashedString name, bool reset);
	// Makes name the default sequence: the old default is stopped and rewound, name is played.
	void SetIdleAnim(NHashedString name);
	// Sets the rate of the first sequence of that name (any sign); no update runs.
	void SetRate(NHashedString name, float rate);

	// ---- Queries ----
	// The last playing sequence of the sorted list (highest priority), or null.
	NAnimSequence* GetCurrSeq();
	// The sequence named DefaultSeqName, else the first one; null without sequences.
	NAnimSequence* GetDefaultSeq();
	// The top sequence's name; the default hashed string when nothing plays.
	NHashedString GetPlayingSequence();
	// Whether the first sequence of that name plays (and, with mustBeTop, is the top).
	bool IsPlayingSequence(NHashedString name, bool mustBeTop);
	bool HasSequence(NHashedString name);
	// The first sequence of that name, or null.
	NAnimSequence* GetSeqByName(NHashedString name);
	NHashedString GetIdleAnim() { return DefaultSeqName; }
	// The top sequence's drawn frame (interpolated position), or null.
	NAnimFrame* GetCurrFrame();
	// The top sequence's drawn frame number, or -1.
	int GetCurrSeqFrameNum();
	// Scale x translation mapping the unit square onto the current frame's picture; the identity
	// without a current frame.
	NMat4 GetTextureMatrix();
	// Scale x translation placing the quad (offset mirrored while facing opposite the art); scales
	// to nothing without a current frame.
	NMat4 GetWorldMatrix();
	// World position (x, y) of the active point of that name; (0, 0) when none or without a spatial
	// component.
	NVec2 GetAttachmentPosition(NHashedString name);

	// ---- Update ----
	// One step of every playing sequence by dt (seconds of the fixed step).
	void DoAnimUpdate(float dt);
	// In the fixed step: DoAnimUpdate(dt).
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Nothing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// Runs each notify block through the logic, self = this component, other = none.
	void FireNotifies(const NUtilVector<NDefFileNode>& notifies);

	// ---- Definitions and saves ----
	// Events; the block's "AttachTemp" and "Sequence" children (blocks of an existing name only
	// change its settings); sorts; starts the default sequence silently; then saved play state by
	// sorted index.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Anim".
	NHashedString GetSerialDataTag() override;
	// Each sequence's playing flag, rate, position, last step and cached frame by list index, then
	// the default name.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
	// A new frame from a "Frame" block on a texture of that size in texels (a size of 0 gives that
	// axis's texture fields 0), its points taking their templates from temps; owned by the caller. A
	// point's location key whose number is not finite reads as missing, with a "Dev Error: " line.
	static NAnimFrame* ReadFrame(const NDefFileNode& node, const NVec2& texture,
	                             const NUtilVector<NAttachmentPointTemplate>& temps);
	// 1 when a's priority is greater than b's, else -1.
	static int SortSequences(NAnimSequence* const* a, NAnimSequence* const* b, void*);

	// The action rows of "anim", "setidleanim" and "runfunctiononattachments".
	static void AddActionRows();

	// The engine's creation-table row: "Anim", "Animate", "Animation".
	static const NComponentTableRow CreationRow;

	NUtilVector<NAnimSequence*> Sequences;
	NUtilVector<NAttachmentPointInstance> ActiveAttachments;
	NHashedString LastTopSeqName;
	NHashedString DefaultSeqName;
	// Game code's steering of attachment spawns (owner entity, sequence name, ...).
	NDelegate<NString, NEntity*, NHashedString> AttachmentEntityQuery;
	NDelegate<NVec3, NEntity*, NHashedString, NEntity*> AttachmentVelocityQuery;
	NDelegate<NHashedString, NEntity*> AttachmentTargetQuery;
	NDelegate<float, NEntity*, NHandle, NEntity*> AttachmentLeadingQuery;
	NDelegate<float, NEntity*, NHandle, NEntity*> AttachmentAngleQuery;
	NDelegate<VOID_TYPE, NEntity*, NHashedString, NHashedString&, int&> AttachmentResourceQuery;

	// The owner's component of class T, or null (the look-up every update makes).
	template <class T> T* OwnerComponent() const { return Owner != nullptr ? Owner->GetComponent<T>() : nullptr; }

private:
	// The animation components of the riders hard-attached to the owner, in basing order.
	NUtilVector<NAnimComponent*> AttachedChildren();
	// StopAll with extra spared names; passes itself on as StopAllExcept when bExcept.
	void StopAllSparing(const NUtilVector<NHashedString>& names, bool reset, bool bExcept);
};
