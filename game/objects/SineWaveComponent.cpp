#include "objects/SineWaveComponent.h"

const NComponentTableRow SineWaveComponent::CreationRow{&NComponentTableRow::Handle<SineWaveComponent>, {"SineWave"}};

SineWaveComponent::SineWaveComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SineWaveComponent::GetSerialDataTag()
{
	static const NHashedString tag("SineWave", false);
	return tag;
}

void SineWaveComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
