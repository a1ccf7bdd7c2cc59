/*
 * Holds the function pointers through which the tile world calls the game above it, each null from
 * program start, so a call before the game installs them must test for null.
 */
#include "world/TavrinWorldHooks.h"

bool (*TavrinWorldHooks::IsEventLocked)() = nullptr;
void (*TavrinWorldHooks::OnPaletteDataCleared)() = nullptr;
NString (*TavrinWorldHooks::GetCampaignPrefix)() = nullptr;
const NUtilVector<NDefFileNode>* (*TavrinWorldHooks::GetCampaignMaps)() = nullptr;
TavrinWorld* (*TavrinWorldHooks::GetWorld)() = nullptr;
WorldComponent* (*TavrinWorldHooks::GetWorldComponent)() = nullptr;
float (*TavrinWorldHooks::GetGameTime)() = nullptr;
void (*TavrinWorldHooks::OnBlockDestroyed)(const NVec2&, uint8_t) = nullptr;
void (*TavrinWorldHooks::RebuildBackgroundLayer)() = nullptr;
