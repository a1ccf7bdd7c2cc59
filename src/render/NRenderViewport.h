#pragma once

#include <cmath>

// A viewport in pixels as GL takes it: left and bottom edges (y up) and size.
struct NViewportPixels
{
	int Left = 0;
	int Bottom = 0;
	int Width = 0;
	int Height = 0;
};

// A viewport as fractions of the render size (y measured from the top edge) and a depth range.
struct NRenderViewport
{
	float X = 0.0f;
	float Y = 0.0f;
	float Width = 1.0f;
	float Height = 1.0f;
	float Near = 0.0f;
	float Far = 1.0f;

	// The largest magnitude a viewport value read from a file may have. Beyond it a viewport lies
	// thousands of target sides away, which no picture means, and its pixels on a large target pass
	// the int range GL takes.
	static constexpr float MaxFraction = 32768.0f;

	// True when any of the six fields differs by more than a hundred-thousandth of the smaller
	// magnitude (so zero differs from every non-zero value), or when a comparison involves a NaN.
	bool operator!=(const NRenderViewport& other) const
	{
		return Differ(X, other.X) || Differ(Y, other.Y) || Differ(Width, other.Width) || Differ(Height, other.Height) ||
		       Differ(Near, other.Near) || Differ(Far, other.Far);
	}
	bool operator==(const NRenderViewport& other) const { return !(*this != other); }

	// X, Y, W and H on a target of the given size in pixels, each rounded half up; a value past half
	// the int range is held there and one not a number counts as 0.
	NViewportPixels ToPixels(int targetWidth, int targetHeight) const;

private:
	static bool Differ(float a, float b)
	{
		const float tolerance = std::fmin(std::fabs(a), std::fabs(b)) * 0.00001f;
		// Written so that a NaN on either side counts as a difference.
		return !(std::fabs(a - b) <= tolerance);
	}
};
