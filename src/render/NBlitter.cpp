/*
 * Copies, blends and scales pixel rectangles between CPU images. The four 1:1 operations share one
 * clipping step that shifts source and destination together, then check pixel sizes before the
 * first byte is written, and work directly on row bytes. The two scaling operations walk the
 * destination pixels instead, map each one back into the source rectangle, and go through getPixel
 * and setPixel. With clip false the 1:1 operations skip their checks, so the rectangle and the
 * pixel sizes must already be right.
 */
#include "render/NBlitter.h"

#include <cmath>
#include <cstring>

#include "render/NImage.h"

namespace
{

// The clipping shared by the four 1:1 operations; false refuses the request.
bool ClipRect(const NImage& dst, const NImage& src, int& dx, int& dy, int& sx, int& sy, int& w, int& h)
{
	if (h <= 0 || w <= 0)
		return false;
	// The source rectangle has to lie wholly inside its image: it is refused, not cut. Only the
	// destination side is trimmed below.
	if (sx < 0 || sx + w > src.Width || sy < 0 || sy + h > src.Height)
		return false;
	// Refusing rectangles that miss the destination also keeps the cuts below from emptying w or
	// h: dx is at least 1 - w here, so w + dx is at least 1.
	if (dx <= -w || dx >= dst.Width || dy <= -h || dy >= dst.Height)
		return false;
	// Cutting the left edge moves the source start by the same amount, so the remaining pixels
	// keep their places. With dx = -3, sx = 10 and w = 8 the result is dx = 0, sx = 13 and w = 5.
	if (dx < 0)
	{
		sx -= dx;
		w += dx;
		dx = 0;
	}
	if (dy < 0)
	{
		sy -= dy;
		h += dy;
		dy = 0;
	}
	if (w > dst.Width - dx)
		w = dst.Width - dx;
	if (h > dst.Height - dy)
		h = dst.Height - dy;
	return true;
}

bool IsKey(const NImage& src, int x, int y)
{
	NColor8 c = src.getPixel(x, y);
	const NColor8& k = src.KeyColor;
	// Alpha takes part in the match, so a pixel with the key's red, green and blue but another
	// alpha is still drawn.
	return c.r == k.r && c.g == k.g && c.b == k.b && c.a == k.a;
}

int MaxBpp(const NImage& a, const NImage& b)
{
	return a.BytesPerPixel > b.BytesPerPixel ? a.BytesPerPixel : b.BytesPerPixel;
}

uint8_t* PixelAt(NImage& image, int x, int y)
{
	return image.getRow(y) + (size_t)x * image.BytesPerPixel;
}

const uint8_t* PixelAt(const NImage& image, int x, int y)
{
	return image.getRow(y) + (size_t)x * image.BytesPerPixel;
}

NColor8 Colour(int r, int g, int b, int a)
{
	NColor8 c;
	c.r = (uint8_t)r;
	c.g = (uint8_t)g;
	c.b = (uint8_t)b;
	c.a = (uint8_t)a;
	return c;
}

} // namespace

bool NBlitter::Blit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h, bool clip)
{
	if (clip)
	{
		if (!ClipRect(dst, src, dx, dy, sx, sy, w, h))
			return false;
		if (dst.BytesPerPixel != src.BytesPerPixel)
			return false;
	}
	// A negative w becomes 0 bytes; cast directly to size_t it would turn into an enormous copy
	// length. Source and destination rows must not overlap, because memcpy does not allow it.
	const size_t bytes = (size_t)(w > 0 ? w : 0) * MaxBpp(dst, src);
	for (int row = 0; row < h; ++row)
		memcpy(PixelAt(dst, dx, dy + row), PixelAt(src, sx, sy + row), bytes);
	return true;
}

bool NBlitter::MaskedBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h, bool clip)
{
	if (clip)
	{
		if (!ClipRect(dst, src, dx, dy, sx, sy, w, h))
			return false;
		// Copying the larger pixel size into a smaller one would write past the row.
		if (dst.BytesPerPixel != src.BytesPerPixel)
			return false;
	}
	const size_t bytes = (size_t)MaxBpp(dst, src);
	for (int row = 0; row < h; ++row)
		for (int col = 0; col < w; ++col)
			if (!IsKey(src, sx + col, sy + row))
				memcpy(PixelAt(dst, dx + col, dy + row), PixelAt(src, sx + col, sy + row), bytes);
	return true;
}

bool NBlitter::TransparentBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h, bool clip,
                               float opacity)
{
	if (clip)
	{
		if (!ClipRect(dst, src, dx, dy, sx, sy, w, h))
			return false;
		if (opacity < 0.0f || opacity > 1.0f)
			return false;
		// Three channel bytes are written per pixel, so a smaller pixel size would spill into the
		// next pixel.
		if (dst.BytesPerPixel != src.BytesPerPixel || dst.BytesPerPixel < 3)
			return false;
	}
	const float half = 0.5f;
	// The tolerance is relative, about 0.0005 around 0.5. Opacities that close take the integer
	// average: 200 and 101 give 301 >> 1 = 150.
	const bool isHalf = std::fabs(opacity - half) <= 0.001f * std::fmin(std::fabs(opacity), half);
	for (int row = 0; row < h; ++row)
		for (int col = 0; col < w; ++col)
		{
			if (IsKey(src, sx + col, sy + row))
				continue;
			uint8_t* d = PixelAt(dst, dx + col, dy + row);
			const uint8_t* s = PixelAt(src, sx + col, sy + row);
			// A fourth destination byte keeps its value. At opacity 0.25 a destination 200 and a
			// source 100 give 150 + 25 = 175.
			for (int i = 0; i < 3; ++i)
			{
				if (isHalf)
					d[i] = (uint8_t)((d[i] + s[i]) >> 1);
				else
					d[i] = (uint8_t)((int)((1.0f - opacity) * d[i] + opacity * s[i]) & 0xFF);
			}
		}
	return true;
}

bool NBlitter::AlphaBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int w, int h, bool clip)
{
	if (clip)
	{
		if (!ClipRect(dst, src, dx, dy, sx, sy, w, h))
			return false;
		// The blend reads its alpha from the fourth source byte, while the destination may have 3
		// or 4 bytes because only three are written.
		if (src.BytesPerPixel != 4 || dst.BytesPerPixel < 3)
			return false;
	}
	for (int row = 0; row < h; ++row)
		for (int col = 0; col < w; ++col)
		{
			if (IsKey(src, sx + col, sy + row))
				continue;
			uint8_t* d = PixelAt(dst, dx + col, dy + row);
			const uint8_t* s = PixelAt(src, sx + col, sy + row);
			// The blend is d + a * (s - d) / 256 in integers. With a = 128, s = 200 and d = 100 it
			// gives 38400 >> 8 = 150. Dividing by 256 means a = 255 stops just short of the
			// source: 255 over 0 gives 254.
			const int a = s[3];
			for (int i = 0; i < 3; ++i)
				d[i] = (uint8_t)((a * ((int)s[i] - (int)d[i]) + d[i] * 256) >> 8);
		}
	return true;
}

bool NBlitter::ScaleDownBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int dw, int dh, int sw,
                             int sh, bool, bool smooth)
{
	// Source pixels per destination pixel. With dw or dh at 0 the loops do not run, so the
	// quotient is never used.
	const float xs = (float)sw / (float)dw;
	const float ys = (float)sh / (float)dh;
	for (int i = 0; i < dw; ++i)
		for (int j = 0; j < dh; ++j)
		{
			const float x0 = sx + i * xs, x1 = sx + (i + 1) * xs;
			const float y0 = sy + j * ys, y1 = sy + (j + 1) * ys;
			NColor8 result;
			if (smooth)
			{
				// The box covers whole source pixels and is at least one wide and high, so count
				// cannot be 0 in the division below. Shrinking 3 columns to 2 gives a step of 1.5:
				// the first pixel averages column 0, the second columns 1 and 2.
				const int cx0 = (int)x0, cy0 = (int)y0;
				const int cx1 = (int)x1 > cx0 + 1 ? (int)x1 : cx0 + 1;
				const int cy1 = (int)y1 > cy0 + 1 ? (int)y1 : cy0 + 1;
				unsigned sum[4] = {0, 0, 0, 0};
				unsigned count = 0;
				for (int y = cy0; y < cy1; ++y)
					for (int x = cx0; x < cx1; ++x)
					{
						NColor8 c = src.getPixel(x, y);
						sum[0] += c.r;
						sum[1] += c.g;
						sum[2] += c.b;
						sum[3] += c.a;
						++count;
					}
				result = Colour(sum[0] / count, sum[1] / count, sum[2] / count, sum[3] / count);
			}
			else
				result = src.getPixel((int)x0, (int)y0);
			dst.setPixel(dx + i, dy + j, result);
		}
	return true;
}

bool NBlitter::ScaleUpBlit(NImage& dst, const NImage& src, int dx, int dy, int sx, int sy, int dw, int dh, int sw,
                           int sh, bool clip, bool smooth)
{
	if (clip)
	{
		if (dh <= 0 || dw <= 0 || sh <= 0 || sw <= 0)
			return false;
		if (dst.BytesPerPixel != src.BytesPerPixel)
			return false;
		if (sx < 0 || sx + sw > src.Width || sy < 0 || sy + sh > src.Height)
			return false;
		// Only a destination lying entirely off the image is refused here; a partly visible one
		// goes on and is cut pixel by pixel in the loop.
		if (dx < -dw || dx > dst.Width || dy < -dh || dy > dst.Height)
			return false;
	}
	const float xs = (float)sw / (float)dw;
	const float ys = (float)sh / (float)dh;
	for (int j = 0; j < dh; ++j)
		for (int i = 0; i < dw; ++i)
		{
			NColor8 result;
			if (smooth)
			{
				// Sample positions are shifted back by half a source pixel and held at 0 or above.
				// When doubling the size (step 0.5), i = 0 gives 0, i = 2 gives 0.5, an even mix
				// of columns 0 and 1, and i = 3 gives exactly column 1.
				const float u = std::fmax(i * xs - 0.5f, 0.0f);
				const float v = std::fmax(j * ys - 0.5f, 0.0f);
				const int x0 = sx + (int)u, y0 = sy + (int)v;
				// The right and lower neighbours stop at the edge of the source rectangle, not of
				// the image, so pixels next to the rectangle do not bleed in.
				const int x1 = (sx + sw - 1) < x0 + 1 ? sx + sw - 1 : x0 + 1;
				const int y1 = (sy + sh - 1) < y0 + 1 ? sy + sh - 1 : y0 + 1;
				const float fx = u - (int)u, fy = v - (int)v;
				const NColor8 c00 = src.getPixel(x0, y0), c10 = src.getPixel(x1, y0);
				const NColor8 c01 = src.getPixel(x0, y1), c11 = src.getPixel(x1, y1);
				auto mix = [fx, fy](int a00, int a10, int a01, int a11)
				{
					// Mixes along x in both rows, then along y, dropping the fraction after each
					// step.
					int top = (int)((1.0f - fx) * a00 + fx * a10) & 0xFF;
					int bottom = (int)((1.0f - fx) * a01 + fx * a11) & 0xFF;
					return (int)((1.0f - fy) * top + fy * bottom) & 0xFF;
				};
				result = Colour(mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
				                mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a));
			}
			else
				result = src.getPixel(sx + (int)(i * xs), sy + (int)(j * ys));
			const int x = dx + i, y = dy + j;
			// This test runs with clip false as well, so destination pixels outside the image are
			// skipped in either mode.
			if (x >= 0 && y >= 0 && x < dst.Width && y < dst.Height)
				dst.setPixel(x, y, result);
		}
	return true;
}
