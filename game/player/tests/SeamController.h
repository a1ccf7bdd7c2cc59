#pragma once

// A controller for tests that drive the player through the game's held controls: each control is
// down while PlayerHost::IsControlDown says so (value 1, else 0); a down edge is a control
// down now that was not at its previous down-edge question (asked once a step by the player).
#include <set>
#include <string>

#include "components/NControllerComponent.h"
#include "core/NEntity.h"
#include "player/PlayerHost.h"

class SeamController : public NControllerComponent
{
public:
	SeamController() : NControllerComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("SeamController", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}

	float GetValue(NHashedString group, NHashedString control) override { return IsDown(group, control) ? 1.0f : 0.0f; }
	bool IsDown(NHashedString group, NHashedString control) override
	{
		PlayerHost* game = PlayerHost::Installed();
		return game != nullptr && game->IsControlDown(group, control);
	}
	bool IsUp(NHashedString group, NHashedString control) override { return !IsDown(group, control); }
	bool IsDownEdge(NHashedString group, NHashedString control) override
	{
		const std::string key = std::string(group.getString()) + "." + control.getString();
		const bool down = IsDown(group, control);
		const bool before = Down.count(key) != 0;
		if (down)
			Down.insert(key);
		else
			Down.erase(key);
		return down && !before;
	}
	bool IsUpEdge(NHashedString, NHashedString) override { return false; }
	bool IsRepeating(NHashedString group, NHashedString control) override { return IsDownEdge(group, control); }

	// Gives entity a new one in place of any controller it has (which stays owned by the entity).
	static SeamController* Install(NEntity* entity)
	{
		SeamController* controller = new SeamController();
		const NHashedString name = NControllerComponent::StaticGetClassName();
		entity->AdoptComponent(controller, name);
		// Filing does not replace an entry the name already has.
		entity->ComponentMap[name] = controller;
		return controller;
	}

	// The controls down at their last down-edge question, as "group.control".
	std::set<std::string> Down;
};
