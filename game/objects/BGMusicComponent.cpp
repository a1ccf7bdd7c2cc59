#include "objects/BGMusicComponent.h"

const NComponentTableRow BGMusicComponent::CreationRow{&NComponentTableRow::Handle<BGMusicComponent>,
                                                       {"Music", "BGMusic"}};

BGMusicComponent::BGMusicComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString BGMusicComponent::GetSerialDataTag()
{
	static const NHashedString tag("BGMusic", false);
	return tag;
}

void BGMusicComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
