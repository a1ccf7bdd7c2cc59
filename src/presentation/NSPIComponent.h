#pragma once

#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "render/NShaderParamInformant.h"

class NEntity;

// Answers shader-parameter queries through a list of callbacks. With an empty list a query goes to the
// deferred informant; otherwise every non-null callback is called in order (entries appended during a
// call are called too) and the last answer given is returned, DefaultResult when none was called.
// Made by the tag "SPI"; saves nothing.
class NSPIComponent : public NSerialComponent, public NShaderParamInformant
{
	NRTTI_DECLARE(NSPIComponent, NSerialComponent)

public:
	using Callback = bool (*)(NEntity* owner, NShaderParamMapping* mapping, NHashedString pass,
	                          NShaderParamInformant* originator, bool);

	explicit NSPIComponent(EEnforcement);
	~NSPIComponent() override;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator) override;

	// "SPI".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "SPI".
	static const NComponentTableRow CreationRow;

	NUtilVector<Callback> Callbacks;
	bool DefaultResult = false;
};
