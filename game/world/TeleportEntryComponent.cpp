#include "world/TeleportEntryComponent.h"

#include <cmath>

namespace
{

// Length of an entry walk, and the time left below which the player is no longer busy.
constexpr float EntrySeconds = 0.3f;
constexpr float BusyMargin = 0.075f;

} // namespace

const NComponentTableRow TeleportEntryComponent::CreationRow{&NComponentTableRow::Handle<TeleportEntryComponent>,
                                                             {"TeleportEntry"}};

TeleportEntryComponent::TeleportEntryComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void TeleportEntryComponent::Init(const NVec2& target)
{
	EntryTimer = EntrySeconds;
	Target = target;
}

void TeleportEntryComponent::Upkeep(float dt, bool& busy, float& value)
{
	busy = busy || EntryTimer - BusyMargin > 0.0f;
	if (EntryTimer < 0.0f)
		return;
	// The pull fades with the time left: the first step lands on the target exactly.
	const float weight = std::sqrt(EntryTimer / EntrySeconds);
	EntryTimer -= dt;
	value = value + weight * (Target.x - value);
}

NHashedString TeleportEntryComponent::GetSerialDataTag()
{
	static const NHashedString tag("TeleportEntry", false);
	return tag;
}

void TeleportEntryComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
