#pragma once

// A controller for tests whose one held control is a "Gameplay" control ("CrouchOnly", "MoveRight"),
// at the value the test sets (down above 0.5); it reports no edges.
#include "components/NControllerComponent.h"
#include "core/NEntity.h"

class HeldController : public NControllerComponent
{
public:
	explicit HeldController(const char* control) : NControllerComponent(EEnforcement_None), Control(control, false) {}
	NHashedString GetSerialDataTag() override { return NHashedString("HeldController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	float GetValue(NHashedString group, NHashedString control) override
	{
		return group == NHashedString("Gameplay", false) && control == Control ? Value : 0.0f;
	}
	bool IsDown(NHashedString group, NHashedString control) override { return GetValue(group, control) > 0.5f; }
	bool IsUp(NHashedString group, NHashedString control) override { return !IsDown(group, control); }
	bool IsDownEdge(NHashedString, NHashedString) override { return false; }
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString, NHashedString) override { return false; }

	// Gives entity a new one holding control (at 0) in place of any controller it has (which stays owned
	// by the entity).
	static HeldController* Install(NEntity* entity, const char* control)
	{
		HeldController* controls = new HeldController(control);
		const NHashedString name = NControllerComponent::StaticGetClassName();
		entity->AdoptComponent(controls, name);
		entity->ComponentMap[name] = controls;
		return controls;
	}

	NHashedString Control;
	float Value = 0.0f;
};
