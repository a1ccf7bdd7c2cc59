#include "entity/NTimerComponent.h"

#include <cmath>

#include "core/NEntity.h"
#include "entity/NComponentParking.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NTimerComponent::CreationRow{&NComponentTableRow::Handle<NTimerComponent>, {"Timer"}};

namespace
{

// Refills by whole periods one at a time while at most this many are due, so ordinary overshoots
// give the same floats as the plain loop; beyond it the loop could run for ever, since adding the
// duration to a far larger value stops changing it.
constexpr float kStepwiseRefillPeriods = 64.0f;

// remaining (0 or below) moved into (0, duration] by whole periods; duration > 0.
float Refilled(float remaining, float duration)
{
	if (!std::isfinite(remaining))
		return duration;
	if (-remaining / duration <= kStepwiseRefillPeriods)
	{
		while (remaining <= 0.0f)
			remaining += duration;
		return remaining;
	}
	const float refilled = duration - std::fmod(-remaining, duration);
	return refilled > 0.0f && refilled <= duration ? refilled : duration;
}

// The first timer whose name id is greater than after's, or null.
NUtilMapNode<TimerRecord, NHashedString>* NextAfter(const NUtilMap<TimerRecord, NHashedString>& timers,
                                                    const NHashedString& after)
{
	NUtilMapNode<TimerRecord, NHashedString>* found = nullptr;
	for (NUtilMapNode<TimerRecord, NHashedString>* node = timers.Root; node != nullptr;)
	{
		if (NUtilMap<TimerRecord, NHashedString>::Tree::Order::Less(after, node->Key))
		{
			found = node;
			node = node->Left;
		}
		else
			node = node->Right;
	}
	return found;
}

} // namespace

void TimerRecord::Start(bool restart)
{
	if (remaining < 0.0f || restart)
		remaining = duration;
	active = true;
}

void TimerRecord::Reset()
{
	remaining = duration;
}

void TimerRecord::Stop()
{
	active = false;
	remaining = duration;
}

void TimerRecord::Pause()
{
	active = !active;
}

void TimerRecord::SetDuration(float d)
{
	if (remaining >= 0.0f)
		remaining = d - (duration - remaining);
	else
		remaining = d;
	duration = d;
}

void TimerRecord::SetFunction(const NDefFileNode& node)
{
	function = node;
}

bool TimerRecord::Tick(float dt)
{
	if (!active || !(duration > 0.0f))
		return false;
	remaining -= dt;
	if (remaining > 0.0f)
		return false;
	remaining = Refilled(remaining, duration);
	active = looping;
	return true;
}

NTimerComponent::NTimerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NTimerComponent::~NTimerComponent() = default;

void NTimerComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);

	static const NHashedString TimerTag("Timer", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString DurationKey("Duration", false);
	static const NHashedString LoopingKey("Looping", false);
	static const NHashedString OnElapsedTag("OnElapsed", false);
	static const NHashedString RemainingKey("Remaining", false);
	static const NHashedString ActiveKey("Active", false);

	NUtilVector<NDefFileNode> blocks;
	for (uint32_t i = 0; i < node.Children.Count; ++i)
	{
		if (node.Children.Data[i].Name == TimerTag)
			blocks.push(node.Children.Data[i]);
	}
	for (uint32_t i = 0; i < blocks.Count; ++i)
	{
		const NDefFileNode& block = blocks.Data[i];
		const NString* name = block.KeyValues(NameKey);
		if (name == nullptr)
			continue;
		const NHashedString timerName = name->GetHashed(false);
		// The record is made only when the block sets something.
		auto timer = [&]() -> TimerRecord& { return timers[timerName]; };
		if (const NString* duration = block.KeyValues(DurationKey))
			timer().SetDuration(duration->GetFloat());
		if (const NString* looping = block.KeyValues(LoopingKey))
			timer().SetLooping(*looping ^ "true");
		const NDefFileNode& onElapsed = block.GetChildByName(OnElapsedTag);
		if (!onElapsed.IsDummy)
			timer().SetFunction(onElapsed);
		if (const NString* remaining = block.KeyValues(RemainingKey))
			timer().SetRemaining(remaining->GetFloat());
		if (const NString* active = block.KeyValues(ActiveKey))
			timer().SetActive(active->GetBool());
	}
}

NHashedString NTimerComponent::GetSerialDataTag()
{
	static const NHashedString StdTagTimer("Timer", false);
	return StdTagTimer;
}

void NTimerComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString TimerTag("Timer", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString RemainingKey("Remaining", false);
	static const NHashedString ActiveKey("Active", false);
	for (NUtilMapIter<TimerRecord, NHashedString> it(timers); it.IsValid(); it.next())
	{
		NDefFileNode saved;
		saved.Name = TimerTag;
		saved.SetKeyValue(NameKey, it.GetKey());
		saved.SetKeyValue(RemainingKey, it.GetValue().remaining);
		saved.SetKeyValue(ActiveKey, it.GetValue().active);
		block.AddChild(saved);
	}
}

void NTimerComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	// A node may add timers (the map changes under the walk) or delete this component with its
	// entity: walk by the next name after the current one, and stop once the handle is dead. The
	// walk is a logic call of its own, so a component a node removes stays parked until it ends.
	NLogicCallScope scope;
	if (!scope.Entered())
		return;
	const NHandle me = GetHandle();
	NUtilMapNode<TimerRecord, NHashedString>* node = NUtilMap<TimerRecord, NHashedString>::Tree::Leftmost(timers.Root);
	while (node != nullptr && NUtilMap<TimerRecord, NHashedString>::Tree::IsNode(node))
	{
		const NHashedString name = node->Key;
		if (node->Value.Tick(dt))
		{
			// A copy: the node may replace the timer's function while it runs.
			const NDefFileNode function = node->Value.function;
			RunFunction_Internal(function, ::GetHandle(Owner), NHandle());
			if (me.Get() == nullptr || NComponentParking::IsParked(this))
				return;
		}
		node = NextAfter(timers, name);
	}
}

void NTimerComponent::Tick_CommitUpdate(float, unsigned char) {}

void NTimerComponent::StartTimer(NHashedString name, bool restart)
{
	timers[name].Start(restart);
}

void NTimerComponent::StopTimer(NHashedString name)
{
	timers[name].Stop();
}

void NTimerComponent::PauseTimer(NHashedString name)
{
	timers[name].Pause();
}

void NTimerComponent::ResetTimer(NHashedString name)
{
	timers[name].Reset();
}

void NTimerComponent::SetTimerActive(NHashedString name, bool value)
{
	timers[name].SetActive(value);
}

void NTimerComponent::SetTimerRemaining(NHashedString name, float value)
{
	timers[name].SetRemaining(value);
}

void NTimerComponent::SetTimerFunction(NHashedString name, const NDefFileNode& node)
{
	timers[name].SetFunction(node);
}

void NTimerComponent::SetTimerLooping(NHashedString name, bool value)
{
	timers[name].SetLooping(value);
}

void NTimerComponent::SetTimerDuration(NHashedString name, float value)
{
	timers[name].SetDuration(value);
}
