/*
 * Collects display modes from SDL, adds a fixed table of common sizes, and reduces the result to
 * what a caller needs. GetSortedDisplaySettings gathers, removes duplicates and merges into a
 * sorted list of sizes; GetBestDisplayMode gathers the same way but filters by the wanted values
 * and takes the first mode left. Reported modes come before the fixed ones, and that order decides
 * which match wins. The helpers work in place on the caller's lists, and only
 * GetAvailableDisplaySettings empties its list first.
 */
#include "app/NScreenModes.h"

#include <SDL.h>

const ScreenResolution FixedResolutions[NumFixedResolutions] = {
    {1920, 1080}, {1366, 768}, {1680, 1050}, {1280, 1024}, {1440, 900},  {1024, 768},
    {1600, 900},  {1280, 800}, {1920, 1200}, {800, 600},   {1280, 720},  {1360, 768},
    {640, 480},   {1280, 768}, {1024, 600},  {1280, 960},  {1600, 1200}, {1152, 864},
};

namespace
{

bool SameMode(const NDispMode& a, const NDispMode& b)
{
	return a.Width == b.Width && a.Height == b.Height && a.BitsPerPixel == b.BitsPerPixel &&
	       a.RefreshRate == b.RefreshRate;
}

bool Matches(uint32_t criterion, uint32_t value)
{
	// A criterion of 0 accepts every value.
	return criterion == 0 || criterion == value;
}

int CompareResolutions(const ScreenResolution* a, const ScreenResolution* b, void*)
{
	// Width decides first and height breaks ties, so 1280x720 comes before 1280x1024. Comparing
	// instead of subtracting keeps the order right for values whose difference would wrap.
	if (a->Width != b->Width)
		return a->Width < b->Width ? -1 : 1;
	if (a->Height != b->Height)
		return a->Height < b->Height ? -1 : 1;
	return 0;
}

bool Holds(const NUtilVector<uint32_t>& list, uint32_t value)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i] == value)
			return true;
	return false;
}

bool HoldsResolution(const NUtilVector<ScreenResolution>& list, uint32_t width, uint32_t height)
{
	for (uint32_t i = 0; i < list.Count; ++i)
		if (list.Data[i].Width == width && list.Data[i].Height == height)
			return true;
	return false;
}

} // namespace

void AppendFixedDisplaySettings(NUtilVector<NDispMode>& modes)
{
	for (const ScreenResolution& fixed : FixedResolutions)
	{
		// Only the size is set; colour depth and refresh rate keep the defaults of NDispMode.
		NDispMode mode;
		mode.Width = fixed.Width;
		mode.Height = fixed.Height;
		modes.push(mode);
	}
}

void GetAvailableDisplaySettings(NUtilVector<NDispMode>& modes)
{
	modes.clear();
	const int displays = SDL_GetNumVideoDisplays();
	// SDL answers a negative count on failure, which skips the loop; the fixed sizes are still
	// appended, so the list does not end up empty.
	for (int display = 0; display < displays; ++display)
	{
		const int count = SDL_GetNumDisplayModes(display);
		for (int index = 0; index < count; ++index)
		{
			SDL_DisplayMode reported;
			// The size is looked at only after the call succeeded, since reported is not filled in
			// otherwise.
			if (SDL_GetDisplayMode(display, index, &reported) != 0 || reported.w <= 0 || reported.h <= 0)
				continue;
			NDispMode mode;
			mode.Width = static_cast<uint32_t>(reported.w);
			mode.Height = static_cast<uint32_t>(reported.h);
			mode.BitsPerPixel = SDL_BITSPERPIXEL(reported.format);
			mode.RefreshRate = reported.refresh_rate > 0 ? static_cast<uint32_t>(reported.refresh_rate) : 0;
			modes.push(mode);
		}
	}
	AppendFixedDisplaySettings(modes);
}

void CullAvailableDisplaySettings(NUtilVector<NDispMode>& modes)
{
	for (uint32_t j = 0; j < modes.Count; ++j)
	{
		uint32_t k = j + 1;
		while (k < modes.Count)
		{
			// The first of several equal modes stays. After an erase the next mode has moved into
			// slot k, so k does not advance: A B A A becomes A B.
			if (SameMode(modes.Data[k], modes.Data[j]))
				modes.erase(k, 1);
			else
				++k;
		}
	}
}

void SortAvailableDisplaySettings(NUtilVector<ScreenResolution>& resolutions)
{
	resolutions.sort(CompareResolutions, nullptr, false);
}

void MergeDisplaySettings(const NUtilVector<NDispMode>& modes, NUtilVector<ScreenResolution>& resolutions)
{
	for (uint32_t i = 0; i < modes.Count; ++i)
	{
		const NDispMode& mode = modes.Data[i];
		// Depth and refresh rate are dropped here, so 1920x1080 at 60 and at 144 become one entry.
		// Sizes already in the list are kept and sorted along with the new ones.
		if (HoldsResolution(resolutions, mode.Width, mode.Height))
			continue;
		ScreenResolution resolution;
		resolution.Width = mode.Width;
		resolution.Height = mode.Height;
		resolutions.push(resolution);
	}
	SortAvailableDisplaySettings(resolutions);
}

void GetSortedDisplaySettings(NUtilVector<ScreenResolution>& resolutions)
{
	NUtilVector<NDispMode> modes;
	GetAvailableDisplaySettings(modes);
	CullAvailableDisplaySettings(modes);
	MergeDisplaySettings(modes, resolutions);
}

void ParseAvailableDisplaySettings(const NUtilVector<NDispMode>& modes, NUtilVector<ScreenResolution>& resolutions,
                                   NUtilVector<uint32_t>& bitDepths, NUtilVector<uint32_t>& refreshRates)
{
	// The three lists are filled independently, in order of first appearance. 1920x1080 at 60 and
	// 1280x720 at 144 give two sizes and two rates, which does not mean that 1920x1080 runs at
	// 144.
	for (uint32_t i = 0; i < modes.Count; ++i)
	{
		const NDispMode& mode = modes.Data[i];
		if (!HoldsResolution(resolutions, mode.Width, mode.Height))
		{
			ScreenResolution resolution;
			resolution.Width = mode.Width;
			resolution.Height = mode.Height;
			resolutions.push(resolution);
		}
		if (!Holds(bitDepths, mode.BitsPerPixel))
			bitDepths.push(mode.BitsPerPixel);
		if (!Holds(refreshRates, mode.RefreshRate))
			refreshRates.push(mode.RefreshRate);
	}
}

void GetPerfectlyMatchedDisplaySettings(NUtilVector<NDispMode>& modes, uint32_t width, uint32_t height,
                                        uint32_t bitsPerPixel, uint32_t refreshRate)
{
	uint32_t i = 0;
	while (i < modes.Count)
	{
		// The reference is taken anew in each round because an erase moves the following modes
		// down. A mode with refresh rate 0 fails a wanted rate of 60.
		const NDispMode& mode = modes.Data[i];
		if (Matches(width, mode.Width) && Matches(height, mode.Height) && Matches(bitsPerPixel, mode.BitsPerPixel) &&
		    Matches(refreshRate, mode.RefreshRate))
			++i;
		else
			modes.erase(i, 1);
	}
}

bool GetBestDisplayMode(NDispMode& mode, uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate)
{
	NUtilVector<NDispMode> modes;
	GetAvailableDisplaySettings(modes);
	CullAvailableDisplaySettings(modes);
	GetPerfectlyMatchedDisplaySettings(modes, width, height, bitsPerPixel, refreshRate);
	// On failure the caller's mode stays untouched. With all four criteria 0 nothing is filtered
	// out and the first mode gathered is the answer.
	if (modes.Count == 0)
		return false;
	mode = modes.Data[0];
	return true;
}
