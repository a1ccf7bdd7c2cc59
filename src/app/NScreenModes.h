#pragma once

#include <cstdint>

#include "core/NUtilVector.h"

// One display mode. A bits-per-pixel or refresh rate of 0 means unknown.
struct NDispMode
{
	uint32_t Width = 0;
	uint32_t Height = 0;
	uint32_t BitsPerPixel = 0;
	uint32_t RefreshRate = 0;
};

// A selectable resolution.
struct ScreenResolution
{
	uint32_t Width = 0;
	uint32_t Height = 0;
};

// The resolutions the player may choose: every mode SDL reports for every display, merged with a fixed
// list of common sizes, without duplicates and in ascending order. No state is kept between calls.

// The common sizes every list holds, in their table order.
constexpr int NumFixedResolutions = 18;
extern const ScreenResolution FixedResolutions[NumFixedResolutions];

// Empties modes, then appends every mode of every display SDL reports (SDL's video subsystem must be
// running for any to appear), then the fixed sizes with bits per pixel and refresh rate 0.
void GetAvailableDisplaySettings(NUtilVector<NDispMode>& modes);
// Appends the fixed sizes to modes (bits per pixel and refresh rate 0), in table order.
void AppendFixedDisplaySettings(NUtilVector<NDispMode>& modes);
// Removes every mode equal in all four fields to an earlier one; the order is otherwise kept.
void CullAvailableDisplaySettings(NUtilVector<NDispMode>& modes);
// Sorts ascending by width, then by height.
void SortAvailableDisplaySettings(NUtilVector<ScreenResolution>& resolutions);
// Appends the width and height of each mode that resolutions does not hold yet (entries present before
// the call count), then sorts the whole list. The merge and sort steps of GetSortedDisplaySettings.
void MergeDisplaySettings(const NUtilVector<NDispMode>& modes, NUtilVector<ScreenResolution>& resolutions);
// Gathers and culls the available modes, then merges them into resolutions and sorts it.
void GetSortedDisplaySettings(NUtilVector<ScreenResolution>& resolutions);
// Walks the modes in order and appends to each list (none is emptied) each width-and-height pair,
// bits-per-pixel value and refresh rate it does not hold yet.
void ParseAvailableDisplaySettings(const NUtilVector<NDispMode>& modes, NUtilVector<ScreenResolution>& resolutions,
                                   NUtilVector<uint32_t>& bitDepths, NUtilVector<uint32_t>& refreshRates);
// Removes every mode that does not match all four criteria; a criterion of 0 matches anything.
void GetPerfectlyMatchedDisplaySettings(NUtilVector<NDispMode>& modes, uint32_t width, uint32_t height,
                                        uint32_t bitsPerPixel, uint32_t refreshRate);
// Copies the first available mode matching the criteria (0 matches anything) into mode: true; false
// with mode unchanged when none matches.
[[nodiscard]] bool GetBestDisplayMode(NDispMode& mode, uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                      uint32_t refreshRate);
