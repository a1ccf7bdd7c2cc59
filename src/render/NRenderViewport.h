#pragma once

// A viewport as fractions of the render size (y measured from the top edge) and a depth range.
struct NRenderViewport
{
	float X = 0.0f;
	float Y = 0.0f;
	float Width = 1.0f;
	float Height = 1.0f;
	float Near = 0.0f;
	float Far = 1.0f;

	// True when any of the six fields differs.
	bool operator!=(const NRenderViewport& other) const
	{
		return X != other.X || Y != other.Y || Width != other.Width || Height != other.Height || Near != other.Near ||
		       Far != other.Far;
	}
	bool operator==(const NRenderViewport& other) const { return !(*this != other); }
};
