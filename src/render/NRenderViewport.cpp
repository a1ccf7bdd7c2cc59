#include "render/NRenderViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// GL takes ints, and a driver adds a size to an edge: pixels are held within half the int range so
// that sum is one too. The check comes before the conversion, which is undefined out of range.
int RoundHalfUp(double v)
{
	constexpr double limit = std::numeric_limits<int>::max() / 2;
	const double rounded = std::floor(v + 0.5);
	if (std::isnan(rounded))
		return 0;
	return static_cast<int>(std::clamp(rounded, -limit, limit));
}

} // namespace

NViewportPixels NRenderViewport::ToPixels(int targetWidth, int targetHeight) const
{
	const double w = targetWidth, h = targetHeight;
	NViewportPixels pixels;
	pixels.Left = RoundHalfUp((double)X * w);
	pixels.Bottom = RoundHalfUp((1.0 - ((double)Y + (double)Height)) * h);
	pixels.Width = RoundHalfUp((double)Width * w);
	pixels.Height = RoundHalfUp((double)Height * h);
	return pixels;
}
