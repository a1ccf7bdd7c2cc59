// The device-free half of PaletteGen: the signal model, the palette and the cubes over byte buffers.
#include "crt/PaletteGen.h"

#include <cmath>

#include "data/NStreamMgr.h"
#include "presentation/NSubPalMgr.h"

namespace
{
// Row 0's low level is negative and row 1's is 0; FromYIQ turns both into black. Rows 2 and 3
// share the high level 1, so their column 0 greys are equal.
const float VoltLow[4] = {-0.117f, 0.0f, 0.308f, 0.715f};
const float VoltHigh[4] = {0.397f, 0.681f, 1.0f, 1.0f};
const float HueOffsets[12] = {0.0f,       0.5235988f, 1.0471976f, 1.5707964f, 2.0943952f, 2.6179938f,
                              3.1415927f, 3.6651914f, 4.1887903f, 4.712389f,  5.2359877f, 5.7595868f};

const NColor8 OpaqueBlack(0, 0, 0, 255);

// One of the 56 reference entries of columns 0..13, in the order ties are settled: by column, then row.
struct Candidate
{
	float R, G, B;
	int Index;
};

// Candidate k is column k / 4, row k mod 4: k = 5 gives column 1, row 1, index 17. Swapping the
// loops would change which entry wins a tie.
int MakeCandidates(const NColor8 (&entries)[PaletteGen::FileEntries], Candidate (&out)[56])
{
	int n = 0;
	for (int column = 0; column < 14; ++column)
		for (int row = 0; row < 4; ++row)
		{
			const int index = 16 * row + column;
			const NColor8& e = entries[index];
			out[n++] = Candidate{(float)e.r, (float)e.g, (float)e.b, index};
		}
	return n;
}

// Calls pick(x, y, candidate) with the nearest candidate of every cell; the earlier candidate wins a tie.
template <class Pick> void WalkCube(const Candidate (&candidates)[56], Pick pick)
{
	for (int x = 0; x < PaletteGen::LUTWidth; ++x)
		for (int y = 0; y < PaletteGen::LUTHeight; ++y)
		{
			const float r = (float)PaletteGen::LevelValue(x % 32);
			const float g = (float)PaletteGen::LevelValue(y);
			const float b = (float)PaletteGen::LevelValue(x / 32);
			int best = 0;
			float bestDistance = 0.0f;
			for (int k = 0; k < 56; ++k)
			{
				const float dr = candidates[k].R - r, dg = candidates[k].G - g, db = candidates[k].B - b;
				// The squared distance is enough, since only the order counts. Its terms are whole
				// numbers and the sum is at most 3 x 255 x 255 = 195075, which a float holds
				// exactly, so equal distances compare as equal.
				const float d = dr * dr + dg * dg + db * db;
				if (k == 0 || d < bestDistance)
				{
					best = k;
					bestDistance = d;
				}
			}
			pick(x, y, candidates[best]);
		}
}

void Put(uint8_t* rgb, int x, int y, const NColor8& c)
{
	uint8_t* p = rgb + ((size_t)y * PaletteGen::LUTWidth + (size_t)x) * 3;
	p[0] = c.r;
	p[1] = c.g;
	p[2] = c.b;
}

// The negated test sends NaN to 0 along with negatives, and the upper limit keeps the caller's
// cast to a byte in range. The cast truncates: channel 0.5 with k = 1 gives 128, and a full
// channel gives 256, held at 255.
float ToByteRange(float channel, float k)
{
	const float v = channel * k * 256.0f;
	if (!(v > 0.0f))
		return 0.0f;
	return v >= 255.0f ? 255.0f : v;
}
} // namespace

int PaletteGen::LevelValue(int level)
{
	// Multiplying first keeps the precision: level 16 gives 4080 / 31 = 131, while 255 / 31 taken
	// first would give 8 x 16 = 128.
	return level * 255 / 31;
}

NColor8 PaletteGen::FromYIQ(float y, float i, float q)
{
	// Settings of 0 for both scalars make the hue direction 0 / 0; such input has no colour.
	if (!std::isfinite(y) || !std::isfinite(i) || !std::isfinite(q))
		return OpaqueBlack;
	if (y < 0.0f)
		y = i = q = 0.0f;
	const float cR = 0.9563f * i + 0.621f * q;
	const float cG = -0.2721f * i - 0.6474f * q;
	const float cB = -1.107f * i + 1.7046f * q;
	float r = y + cR, g = y + cG, b = y + cB;
	// One pass brings every channel to at most 1 for 0 <= Y <= 1; above that no scale can, so the
	// clamp below settles it rather than a loop that never ends.
	if (r > 1.00001f || g > 1.00001f || b > 1.00001f)
	{
		// With Y at most 1, a channel above 1 has positive chroma, so its factor lies in 0..1 and
		// takes it to 1: Y = 0.8 with cR = 0.4 gives s = 0.5 and red 0.8 + 0.2 = 1. The factors
		// multiply when several channels are over. One s for all three keeps their chroma in
		// proportion.
		float s = 1.0f;
		if (r > 1.0f)
			s *= (1.0f - y) / cR;
		if (g > 1.0f)
			s *= (1.0f - y) / cG;
		if (b > 1.0f)
			s *= (1.0f - y) / cB;
		r = y + cR * s;
		g = y + cG * s;
		b = y + cB * s;
	}
	r = std::fmin(std::fmax(r, 0.0f), 1.0f);
	g = std::fmin(std::fmax(g, 0.0f), 1.0f);
	b = std::fmin(std::fmax(b, 0.0f), 1.0f);
	const float sum = 0.299f * r + 0.587f * g + 0.114f * b;
	if (!(sum > 0.0f) || !std::isfinite(sum))
		return OpaqueBlack;
	const float k = y / sum;
	if (!std::isfinite(k))
		return OpaqueBlack;
	return NColor8((uint8_t)ToByteRange(r, k), (uint8_t)ToByteRange(g, k), (uint8_t)ToByteRange(b, k), 255);
}

void PaletteGen::MakePalette(NColor8* palette, float tint, float iScalar, float qScalar)
{
	for (int e = 0; e < 256; ++e)
		palette[e] = OpaqueBlack;
	// The row loop below writes no index above 61, so this entry survives it.
	palette[255] = NColor8(255, 0, 255, 255);
	for (int row = 0; row < 4; ++row)
	{
		const float lo = VoltLow[row], hi = VoltHigh[row];
		// The hues take the middle of the two levels as luma and their difference as chroma
		// strength: row 0 has amp 0.514 and mid 0.14.
		const float amp = hi - lo, mid = (hi + lo) * 0.5f;
		palette[16 * row] = FromYIQ(hi, 0.0f, 0.0f);
		for (int h = 0; h < 12; ++h)
		{
			const float theta = tint + HueOffsets[h];
			const float a = (float)((double)iScalar * std::sin((double)theta));
			const float b = (float)((double)qScalar * std::cos((double)theta));
			// Dividing by n leaves only the direction of (a, b), so the two scalars turn the hue
			// but do not change its strength: 2 and 2 give the same colours as 1 and 1.
			const float n = std::sqrt(a * a + b * b);
			palette[16 * row + 1 + h] = FromYIQ(mid, amp * a / n, amp * b / n);
		}
		palette[16 * row + 13] = FromYIQ(lo, 0.0f, 0.0f);
	}
}

bool PaletteGen::ReadReferencePalette(NColor8 (&entries)[FileEntries])
{
	unsigned char* buffer = nullptr;
	int length = -1;
	NStreamMgr::GetInstance()->ReadContentsAlloc("nes_palette_w_trans.pal", buffer, length, 1 | 2, false);
	// Both presets count as not found, so a read that leaves buffer or length untouched gives
	// false.
	const bool found = buffer != nullptr && length >= 0;
	// Called after a failed read too, with length 0, because nothing else in this function writes
	// entries.
	NSubPalMgr::ReadPaletteEntries(buffer, found ? length : 0, entries);
	delete[] buffer;
	return found;
}

void PaletteGen::FillPaletteCube(uint8_t* rgb, const NColor8* palette, const NColor8 (&entries)[FileEntries])
{
	Candidate candidates[56];
	MakeCandidates(entries, candidates);
	// The reference entries decide which index a cell gets and palette only supplies the colour,
	// so a new tint recolours the cells without moving the borders between them.
	WalkCube(candidates, [&](int x, int y, const Candidate& c) { Put(rgb, x, y, palette[c.Index]); });
}

void PaletteGen::FillFadeCube(uint8_t* rgb, int steps, const NColor8 (&entries)[FileEntries])
{
	Candidate candidates[56];
	MakeCandidates(entries, candidates);
	WalkCube(candidates,
	         [&](int x, int y, const Candidate& c)
	         {
		         // Subtracting 16 per step keeps the column: index 38 (row 2, column 6) becomes 22
		         // after one step and entry 13 after three. With steps = 4 every cell takes entry
		         // 13, as no row is above 3.
		         const int row = c.Index / 16;
		         Put(rgb, x, y, row - steps >= 0 ? entries[c.Index - 16 * steps] : entries[13]);
	         });
}

void PaletteGen::InterpolatePoints(NUtilVector<NVec3>& points, NUtilVector<NVec4>& values, const NVec3& target)
{
	// Both lists shrink together; unequal lists stop at the shorter one's last pair.
	while (points.Count >= 2 && values.Count >= 2)
	{
		// Copied out because the erase and insert below change the lists.
		const NVec3 p = points.Data[0], q = points.Data[1];
		const NVec4 f = values.Data[0], g = values.Data[1];
		const NVec3 d = q - p;
		NVec3 a = p - target, b = q - target;
		const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
		// Two coinciding points have no direction to project on. Then a and b stay equal and w is
		// 0.5, or 0 when the target lies there too.
		if (dd > 0.0f)
		{
			a = d * ((a.x * d.x + a.y * d.y + a.z * d.z) / dd);
			b = d * ((b.x * d.x + b.y * d.y + b.z * d.z) / dd);
		}
		const float ca = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
		const float cb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
		// Both lengths are non-negative, so w stays in 0..1. With p at 0, q at 10 and the target
		// at 3 on one axis, ca = 3, cb = 7 and w = 0.3.
		const float w = ca + cb > 0.0f ? ca / (ca + cb) : ca;
		points.erase(0, 2);
		values.erase(0, 2);
		// Put back at the front, so the next pass pairs the result with the entry that followed.
		// Each pass shortens both lists by one, which ends the loop.
		points.insert(p + (q - p) * w, 0);
		values.insert(NVec4(f.x + w * (g.x - f.x), f.y + w * (g.y - f.y), f.z + w * (g.z - f.z), f.w + w * (g.w - f.w)),
		              0);
	}
}
