#pragma once

#include "core/NComponent.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefFileNode;

// A component that reads its settings from a definition block. The base reads nothing.
class NDefinedComponent : public NComponent
{
	NRTTI_DECLARE(NDefinedComponent, NComponent)

public:
	explicit NDefinedComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~NDefinedComponent() override = default;

	// Called once with the component's block, the template names and whether the block comes
	// from saved data.
	virtual void ApplyDefinitionData(const NDefFileNode& /*node*/, const NUtilVector<NString>& /*templates*/,
	                                 bool /*bFromSave*/)
	{
	}
};
