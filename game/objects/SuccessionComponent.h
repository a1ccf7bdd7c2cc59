#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The session events passed to the next character. So far it counts the session's events in memory;
// it reads and saves nothing yet.
class SuccessionComponent : public NSerialComponent
{
	NRTTI_DECLARE(SuccessionComponent, NSerialComponent)

public:
	explicit SuccessionComponent(EEnforcement);
	~SuccessionComponent() override = default;

	// "Succession".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Adds count to the event's count of the session; an event not yet counted starts at count.
	void AddEvent(NHashedString name, int32_t count);
	// The session's count of the event; 0 for one not counted.
	int32_t GetEventCount(NHashedString name) const;

	// The session's events by hashed name, each with its count.
	NUtilMap<int32_t, NHashedString> SessionEvents;

	// The definition tag "Succession".
	static const NComponentTableRow CreationRow;
};
