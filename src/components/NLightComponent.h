#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NLightMgr;

// Marks the entity as a light: the component lists itself with the light manager (the named entity
// "Light Manager", when it is an NLightMgr) while it lives. Without a manager it does nothing. It reads
// no keys and saves nothing.
class NLightComponent : public NSerialComponent
{
	NRTTI_DECLARE(NLightComponent, NSerialComponent)

public:
	// Joins the end of the manager's list unless already there.
	explicit NLightComponent(EEnforcement);
	// Leaves the manager's list (its first entry that is this component).
	~NLightComponent() override;
	NLightComponent(const NLightComponent&) = delete;
	NLightComponent& operator=(const NLightComponent&) = delete;

	// The entity registered as "Light Manager" when it is an NLightMgr, else null. Never adds an entry
	// to the map of named entities.
	static NLightMgr* FindLightMgr();

	// "Light".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Light".
	static const NComponentTableRow CreationRow;

	// Light values kept for the manager; nothing in the engine reads them.
	float Radius = 24.0f;
	float Red = 1.0f;
	float Green = 1.0f;
	float Blue = 1.0f;
	float Intensity = 1.0f;
};
