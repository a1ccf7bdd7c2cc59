#include "world/TavrinWorldHooks.h"

bool (*TavrinWorldHooks::IsEventLocked)() = nullptr;
void (*TavrinWorldHooks::OnPaletteDataCleared)() = nullptr;
NString (*TavrinWorldHooks::GetCampaignPrefix)() = nullptr;
const NUtilVector<NDefFileNode>* (*TavrinWorldHooks::GetCampaignMaps)() = nullptr;
TavrinWorld* (*TavrinWorldHooks::GetWorld)() = nullptr;
