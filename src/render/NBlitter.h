#pragma once

class NImage;

// Rectangle operations between two CPU images. Coordinates are pixels from the top-left
// corner. With clip true a request outside either image is refused (false, nothing changed)
// or cut to the destination; with clip false the caller guarantees the rectangle lies inside
// both images. Key pixels are source pixels equal in all four channels to the source's key colour.
class NBlitter
{
public:
	// Copies the w x h rectangle at (sx, sy) of src to (dx, dy) of dst.
	[[nodiscard]] static bool Blit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h,
	                               bool clip);
	// As Blit, skipping key pixels.
	[[nodiscard]] static bool MaskedBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h,
	                                     bool clip);
	// Blends non-key pixels onto dst with a constant opacity from 0 to 1 (first three bytes).
	[[nodiscard]] static bool TransparentBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w,
	                                          int h, bool clip, float opacity);
	// Blends non-key pixels onto dst by the source pixel's alpha; the source has 4 bytes per pixel.
	[[nodiscard]] static bool AlphaBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h,
	                                    bool clip);
	// Maps sw x sh at (sx, sy) of src onto dw x dh at (dx, dy) of dst for shrinking; box
	// averages when smooth. Always true.
	static bool ScaleDownBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int dw, int dh, int sw,
	                          int sh, bool unused, bool smooth);
	// The same mapping for enlarging; bilinear when smooth.
	[[nodiscard]] static bool ScaleUpBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int dw,
	                                      int dh, int sw, int sh, bool clip, bool smooth);
};
