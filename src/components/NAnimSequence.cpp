#include "components/NAnimSequence.h"

#include <cmath>

#include "components/NAnimComponent.h"
#include "components/NComponentGameHost.h"
#include "core/NEntity.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

NAnimSequence::NAnimSequence(NAnimComponent* owner, NHashedString name) : Name(name), Owner(owner) {}

NAnimSequence::~NAnimSequence()
{
	for (uint32_t i = 0; i < Frames.Count; ++i)
		delete Frames.Data[i];
	Frames.clear();
	RemoveAllAttachments();
}

void NAnimSequence::Fire(const NUtilVector<NDefFileNode>& notifies)
{
	if (Owner != nullptr && notifies.Count > 0)
		Owner->FireNotifies(notifies);
}

float NAnimSequence::GetInterpolatedPosition()
{
	if (!NComponentGameHost::CallIsFixedGameStep())
		return Position;
	const float a = NPhysicsClock::InterpolationFraction();
	return Position + (a - 1.0f) * LastStep;
}

int NAnimSequence::GetCurrFrameNum(bool interpolated)
{
	if (!(TotalWeight > 0.0f))
		return -1;
	float d = Duration;
	float p = interpolated ? GetInterpolatedPosition() : Position;
	if (Jump && Owner != nullptr)
	{
		NSpatialComponent* spatial = Owner->OwnerComponent<NSpatialComponent>();
		NPhysicsComponent* physics = Owner->OwnerComponent<NPhysicsComponent>();
		if (spatial != nullptr && physics != nullptr)
		{
			const NVec3 v = interpolated ? spatial->Render_Curr.Velocity : spatial->Game_Curr.Velocity;
			const float J = physics->CANON_JUMP_UP;
			p = J - v.dot(NPhysicsGlobals::WorldUp);
			// Written so that a take-off speed of 0 or below pins the position at 0.
			p = p > 2.0f * J ? 2.0f * J : p;
			p = p < 0.0f ? 0.0f : p;
			d = 2.0f * J;
		}
	}
	if (Loop && p < 0.0f)
	{
		// Adding a duration that is not positive never brings the position up: show the first frame.
		if (!(d > 0.0f))
			return 0;
		// More than one duration below 0 is folded in one step (a huge saved position or rate would
		// otherwise take forever); within one duration the single addition stands.
		if (p < -d)
			p = std::fmod(p, d);
		if (p < 0.0f)
			p += d;
	}
	float s = 0.0f;
	const int count = static_cast<int>(Frames.Count);
	for (int i = 0; i < count; ++i)
	{
		s += Frames.Data[i]->DurWeight / TotalWeight * d;
		if (s >= p)
			return i;
	}
	return Loop ? 0 : count - 1;
}

void NAnimSequence::Advance(float step, bool isTop, bool topChanged)
{
	int prev = GetCurrFrameNum(false);
	// A sequence resting at its very start has not entered frame 0 yet.
	if (prev == 0 && Position <= 0.0f)
		prev = -1;
	const float delta = step * Rate;
	Position += delta;
	LastStep = delta;
	const int cur = GetCurrFrameNum(false);
	if (!isTop)
		return;

	const int count = static_cast<int>(Frames.Count);
	if (prev == cur)
	{
		if (topChanged && cur >= 0 && cur < count)
			UpdateAttachmentsForFrame(Frames.Data[cur]->Attachments, false);
	}
	else if (count > 0)
	{
		// Walk forward from the frame left to the frame reached, around the end when the new number
		// is lower: the frame left fires its end, the frame reached its begin, every frame passed
		// over both.
		const int end = prev < cur ? cur : cur + count;
		for (int i = prev; i <= end; ++i)
		{
			if (i < 0)
				continue;
			const int m = i % count;
			NAnimFrame* frame = Frames.Data[m];
			if (m != cur)
				Fire(frame->OnEnd);
			if (m == cur || m != prev)
				Fire(frame->OnBegin);
			UpdateAttachmentsForFrame(frame->Attachments, true);
		}
	}

	if (Duration > 0.0f && Position >= Duration)
	{
		// More than one duration past the end is folded in one step; a non-finite position has no
		// place in the sequence and starts over.
		if (!std::isfinite(Position))
			Position = 0.0f;
		else if (Position >= 2.0f * Duration)
			Position = std::fmod(Position, Duration);
		else
			Position -= Duration;
		if (!Loop)
		{
			bPlaying = false;
			Position = 0.0f;
		}
		if (Owner != nullptr)
			Fire(OnEnd);
	}
}
