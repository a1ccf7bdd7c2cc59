/*
 * Runs an entity's named sequences as a priority stack: several may play at once, and the last
 * playing one in the list is the top, which supplies the drawn frame, the matrices and the
 * collision primitive. Play and Stop change a sequence's state, pass the call on to hard-attached
 * riders and end in DoAnimUpdate(0), which brings the dependent state up to date at once; the
 * fixed step runs the same update with real time. Notifies can call back into these methods during
 * an update, so sequences are walked by index. The list must stay sorted by ascending priority,
 * since the search for the top relies on it.
 */
#include "components/NAnimComponent.h"

#include <cmath>

#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NAnimComponent::CreationRow{&NComponentTableRow::Handle<NAnimComponent>,
                                                     {"Anim", "Animate", "Animation"}};

NAnimComponent::NAnimComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// Before the tickables of the default priority 0: the sprite draws this step's frame.
	SetPriority(-100);
}

NAnimComponent::~NAnimComponent()
{
	for (uint32_t i = 0; i < Sequences.Count; ++i)
		delete Sequences.Data[i];
	Sequences.clear();
}

// ---- Play control ----

NUtilVector<NAnimComponent*> NAnimComponent::AttachedChildren()
{
	NUtilVector<NAnimComponent*> out;
	NBasingComponent* basing = OwnerComponent<NBasingComponent>();
	if (basing == nullptr || Owner == nullptr)
		return out;
	for (uint32_t i = 0; i < basing->Children.Count; ++i)
	{
		NEntity* child = basing->Children.Data[i];
		NAttachmentComponent* attachment = child != nullptr ? child->GetComponent<NAttachmentComponent>() : nullptr;
		// An entity merely based on the owner is left out; its attachment must name the owner as
		// parent.
		if (attachment == nullptr || attachment->GetParent() != Owner)
			continue;
		if (NAnimComponent* anim = Resolve<NAnimComponent>(attachment))
			out.push(anim);
	}
	return out;
}

void NAnimComponent::Play(NHashedString name, bool restart, float rate)
{
	if (NAnimSequence* seq = GetSeqByName(name))
	{
		// Playing a sequence that already plays doesn't fire OnBegin again, even with restart.
		if (!seq->bPlaying)
			FireNotifies(seq->OnBegin);
		seq->bPlaying = true;
		if (rate > 0.0f)
			seq->Rate = rate;
		if (restart)
		{
			seq->Position = 0.0f;
			seq->LastStep = 0.0f;
		}
	}
	const NUtilVector<NAnimComponent*> children = AttachedChildren();
	// The rate is not passed on, so riders keep their own.
	for (uint32_t i = 0; i < children.Count; ++i)
		children.Data[i]->Play(name, restart);
	DoAnimUpdate(0.0f);
}

void NAnimComponent::Stop(NHashedString name, bool reset)
{
	if (NAnimSequence* seq = GetSeqByName(name))
	{
		seq->bPlaying = false;
		if (reset)
		{
			seq->Position = 0.0f;
			seq->LastStep = 0.0f;
		}
	}
	// Sets the flag directly, so no OnBegin fires. Stopping the default while nothing else plays
	// therefore starts it again at once, and with reset it is in effect just rewound.
	if (GetCurrSeq() == nullptr)
	{
		if (NAnimSequence* idle = GetDefaultSeq())
			idle->bPlaying = true;
	}
	const NUtilVector<NAnimComponent*> children = AttachedChildren();
	for (uint32_t i = 0; i < children.Count; ++i)
		children.Data[i]->Stop(name, reset);
	DoAnimUpdate(0.0f);
}

void NAnimComponent::StopAllSparing(const NUtilVector<NHashedString>& names, bool reset, bool bExcept)
{
	NUtilVector<NHashedString> spared = names;
	spared.push(DefaultSeqName);
	if (NHealthComponent* health = OwnerComponent<NHealthComponent>())
	{
		NHealthComponent* h = health->ResolveHealth(nullptr);
		if (h != nullptr && h->MyHurtState != NHealthComponent::HURT_NONE)
			spared.push(h->MyHurtAnim);
	}
	// By index, the length read again: the stops run zero updates whose notifies may change the
	// list.
	for (uint32_t i = 0; i < Sequences.Count; ++i)
	{
		const NHashedString name = Sequences.Data[i]->Name;
		bool bSpared = false;
		for (uint32_t k = 0; k < spared.Count && !bSpared; ++k)
			bSpared = spared.Data[k] == name;
		if (!bSpared)
			Stop(name, reset);
	}
	const NUtilVector<NAnimComponent*> children = AttachedChildren();
	// Riders get the caller's names, not the list extended above, because each adds its own
	// default and hurt animation.
	for (uint32_t i = 0; i < children.Count; ++i)
	{
		if (bExcept)
			children.Data[i]->StopAllExcept(names, reset);
		else
			children.Data[i]->StopAll(reset);
	}
	DoAnimUpdate(0.0f);
}

void NAnimComponent::StopAll(bool reset)
{
	StopAllSparing(NUtilVector<NHashedString>(), reset, false);
}

void NAnimComponent::StopAllExcept(NUtilVector<NHashedString> names, bool reset)
{
	StopAllSparing(names, reset, true);
}

void NAnimComponent::StopAllAndPlay(NHashedString name, bool reset)
{
	StopAll(reset);
	Play(name, reset);
}

void NAnimComponent::SetIdleAnim(NHashedString name)
{
	const NHashedString old = DefaultSeqName;
	// Must change before the stop: when nothing else plays, Stop falls back to the default, and
	// with the old name still in place it would start the old sequence again.
	DefaultSeqName = name;
	Stop(old, true);
	Play(name, false);
}

void NAnimComponent::SetRate(NHashedString name, float rate)
{
	if (NAnimSequence* seq = GetSeqByName(name))
		seq->Rate = rate;
}

// ---- Queries ----

NAnimSequence* NAnimComponent::GetCurrSeq()
{
	// Searched from the end because the list ascends by priority; between equal priorities the
	// later entry wins.
	for (uint32_t i = Sequences.Count; i > 0; --i)
	{
		if (Sequences.Data[i - 1]->bPlaying)
			return Sequences.Data[i - 1];
	}
	return nullptr;
}

NAnimSequence* NAnimComponent::GetDefaultSeq()
{
	if (Sequences.Count == 0)
		return nullptr;
	if (NAnimSequence* seq = GetSeqByName(DefaultSeqName))
		return seq;
	return Sequences.Data[0];
}

NHashedString NAnimComponent::GetPlayingSequence()
{
	NAnimSequence* top = GetCurrSeq();
	return top != nullptr ? top->Name : NHashedString();
}

bool NAnimComponent::IsPlayingSequence(NHashedString name, bool mustBeTop)
{
	NAnimSequence* seq = GetSeqByName(name);
	if (seq == nullptr || !seq->bPlaying)
		return false;
	return !mustBeTop || seq == GetCurrSeq();
}

bool NAnimComponent::HasSequence(NHashedString name)
{
	return GetSeqByName(name) != nullptr;
}

NAnimSequence* NAnimComponent::GetSeqByName(NHashedString name)
{
	for (uint32_t i = 0; i < Sequences.Count; ++i)
	{
		if (Sequences.Data[i]->Name == name)
			return Sequences.Data[i];
	}
	return nullptr;
}

NAnimFrame* NAnimComponent::GetCurrFrame()
{
	NAnimSequence* top = GetCurrSeq();
	if (top == nullptr)
		return nullptr;
	const int frame = top->GetCurrFrameNum(true);
	// The range check also covers a sequence without frames, for which no index is valid.
	return frame >= 0 && frame < static_cast<int>(top->Frames.Count) ? top->Frames.Data[frame] : nullptr;
}

int NAnimComponent::GetCurrSeqFrameNum()
{
	NAnimSequence* top = GetCurrSeq();
	return top != nullptr ? top->GetCurrFrameNum(true) : -1;
}

NMat4 NAnimComponent::GetTextureMatrix()
{
	const NAnimFrame* f = GetCurrFrame();
	if (f == nullptr)
		return CreateScaleMatrix(1.0f);
	return CreateScaleMatrix(NVec3(f->UVScaleX, f->UVScaleY, 1.0f)) *
	       CreateTranslationMatrix(NVec3(f->UVOffsetX, f->UVOffsetY, 0.0f));
}

NMat4 NAnimComponent::GetWorldMatrix()
{
	const NAnimFrame* f = GetCurrFrame();
	if (f == nullptr)
		return CreateScaleMatrix(NVec3(0.0f, 0.0f, 1.0f)) * CreateTranslationMatrix(NVec3());
	float x = f->SpOffX;
	NFacingComponent* facing = OwnerComponent<NFacingComponent>();
	if (facing != nullptr && facing->FacingOppositeSource())
		x = -x;
	return CreateScaleMatrix(NVec3(f->SpSclX, f->SpSclY, 1.0f)) * CreateTranslationMatrix(NVec3(x, f->SpOffY, 0.0f));
}

NVec2 NAnimComponent::GetAttachmentPosition(NHashedString name)
{
	NSpatialComponent* spatial = OwnerComponent<NSpatialComponent>();
	if (spatial == nullptr)
		return NVec2();
	int index = -1;
	if (!NAnimSequence::IsAttachmentInSet(name, ActiveAttachments, index))
		return NVec2();
	NVec3 location = ActiveAttachments.Data[index].Location;
	NFacingComponent* facing = OwnerComponent<NFacingComponent>();
	// The point is mirrored about the entity, not the world: a location of (2, 1) on an entity at
	// (10, 5) gives (8, 6) when mirrored and (12, 6) otherwise.
	if (facing != nullptr && facing->FacingOppositeSource())
		location.x = -location.x;
	const NVec3 p = spatial->Game_Curr.Position;
	return NVec2(location.x + p.x, location.y + p.y);
}

// ---- Update ----

void NAnimComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) != 0)
		DoAnimUpdate(dt);
}

void NAnimComponent::Tick_CommitUpdate(float, unsigned char) {}

void NAnimComponent::FireNotifies(const NUtilVector<NDefFileNode>& notifies)
{
	const NHandle self = ::GetHandle(this);
	for (uint32_t i = 0; i < notifies.Count; ++i)
		RunFunction_Internal(notifies.Data[i], self, NHandle());
}

void NAnimComponent::DoAnimUpdate(float dt)
{
	bool bRefresh = false;
	// The length and the top are read again for every index: notifies run inside Advance and may
	// play, stop or add sequences.
	for (uint32_t i = 0; i < Sequences.Count; ++i)
	{
		NAnimSequence* seq = Sequences.Data[i];
		NAnimSequence* top = GetCurrSeq();
		const bool isTop = seq == top;
		bool topChanged = false;
		// Compared by name with the top remembered from earlier updates, so a new top is reported
		// as changed in one Advance and not in those that follow.
		if (isTop && seq->Name != LastTopSeqName)
		{
			LastTopSeqName = seq->Name;
			topChanged = true;
		}
		if (!seq->bPlaying)
			continue;
		// A playing sequence covered by a higher one is stopped and rewound here, so it won't
		// resume when the higher one ends.
		if (!isTop && seq->TrumpStop)
		{
			seq->bPlaying = false;
			seq->Position = 0.0f;
			seq->LastStep = 0.0f;
			continue;
		}
		// Tested after TrumpStop, so a covered jump sequence can still be stopped; otherwise it
		// keeps playing, and may be the top, without being advanced here.
		if (seq->Jump)
			continue;
		if (seq->Scrub != 0.0f)
		{
			NSpatialComponent* spatial = OwnerComponent<NSpatialComponent>();
			if (spatial == nullptr)
				continue;
			float vx = spatial->Game_Curr.Velocity.x;
			float vy = spatial->Game_Curr.Velocity.y;
			if (NFacingComponent* facing = OwnerComponent<NFacingComponent>())
			{
				// Turns world velocity into velocity relative to the facing: with a scalar x of
				// -1, moving at -4 counts as 4.
				const NVec3 scalar = facing->GetFacingScalar();
				vx *= scalar.x;
				vy *= scalar.y;
			}
			float speed;
			if (!seq->ScrubOmni)
			{
				// Projects the velocity on the scrub direction: (3, 4) along (1, 0) gives 3, and
				// movement against the direction gives a negative speed.
				speed = vx * seq->ScrubX + vy * seq->ScrubY;
			}
			else
			{
				const float L = std::sqrt(vx * vx + vy * vy);
				if (vy > 0.0f)
				{
					const float r = L > 0.0f ? vy / L : 0.0f;
					// The speed swings smoothly from L to -L as the motion turns from level to
					// straight along +y, and is 0 at 45 degrees. For (3, 4), L is 5 and r is 0.8,
					// so the speed is 5 * (1 - 1.28) = -1.4.
					speed = L * (1.0f - 2.0f * r * r);
				}
				else
				{
					speed = L;
				}
			}
			// Scrub is the divisor that turns speed into playback: at speed 6 and Scrub 3 the
			// sequence advances by twice dt, and at rest by nothing.
			seq->Advance(dt * speed / seq->Scrub, isTop, topChanged);
			continue;
		}
		seq->Advance(dt, isTop, topChanged);
		// The top ended inside Advance, so a lower sequence may take over. The loop has already
		// passed that one as covered, hence the attachment refresh after the loop.
		if (isTop && !seq->bPlaying)
			bRefresh = true;
	}
	NAnimSequence* top = GetCurrSeq();
	if (bRefresh && top != nullptr)
	{
		if (NAnimFrame* frame = GetCurrFrame())
			top->UpdateAttachmentsForFrame(frame->Attachments, false);
	}
	// Done on every update, zero ones included, so Play and Stop switch the collision shape
	// without waiting for the next fixed step. With nothing playing, the last primitive is left as
	// it was.
	if (top != nullptr)
	{
		if (NCollisionComponent* collision = OwnerComponent<NCollisionComponent>())
			collision->ActivatePrimitive(top->Primitive);
	}
}
