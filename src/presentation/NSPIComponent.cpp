/*
 * Routes a shader-parameter query through a run-time list of function pointers, turning to the
 * deferred informant only while that list has no entries.
 */
#include "presentation/NSPIComponent.h"

const NComponentTableRow NSPIComponent::CreationRow{&NComponentTableRow::Handle<NSPIComponent>, {"SPI"}};

NSPIComponent::NSPIComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NSPIComponent::~NSPIComponent()
{
	Callbacks.free();
}

bool NSPIComponent::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator)
{
	// The test is on the count, not on usable entries: a list of nothing but null pointers yields
	// DefaultResult and does not reach the deferred informant.
	if (Callbacks.Count == 0)
		return NShaderParamInformant::SetParam(mapping, pass, originator);
	bool result = DefaultResult;
	// The count is read again after every call: a callback may append entries.
	for (uint32_t i = 0; i < Callbacks.Count; ++i)
	{
		const Callback callback = Callbacks.Data[i];
		if (callback != nullptr)
			result = callback(Owner, mapping, pass, originator, false);
	}
	return result;
}

NHashedString NSPIComponent::GetSerialDataTag()
{
	static const NHashedString tag("SPI", false);
	return tag;
}

void NSPIComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
