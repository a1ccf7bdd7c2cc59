#include "world/TavrinWorldHooks.h"

bool (*TavrinWorldHooks::IsEventLocked)() = nullptr;
void (*TavrinWorldHooks::OnPaletteDataCleared)() = nullptr;
NString (*TavrinWorldHooks::GetCampaignPrefix)() = nullptr;
