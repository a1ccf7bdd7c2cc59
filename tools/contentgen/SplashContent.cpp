#include "SplashContent.h"

#include "ContentCanvas.h"

using namespace contentgen;

namespace
{

uint8_t Byte(double v)
{
	return (uint8_t)(v <= 0.0 ? 0 : v >= 255.0 ? 255 : (int)(v + 0.5));
}

// A small fixed generator, so every build draws the same noise.
struct Noise
{
	uint32_t State;
	uint32_t Next()
	{
		State = State * 1664525u + 1013904223u;
		return State >> 8;
	}
	double Unit() { return (double)(Next() & 0xFFFF) / 65535.0; }
};

// A deep violet ground in soft blotches: value noise of three octaves on a wrapping grid. 256 x 256.
bool WriteMottled(const std::string& path)
{
	const int size = 256;
	Noise noise{7};
	double lattice[3][16][16];
	for (auto& octave : lattice)
		for (auto& row : octave)
			for (double& v : row)
				v = noise.Unit();
	Canvas canvas(size, size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
		{
			double v = 0.0, weight = 0.5;
			for (int o = 0; o < 3; ++o)
			{
				const int cells = 4 << o;
				const double fx = (double)x * cells / size, fy = (double)y * cells / size;
				const int x0 = (int)fx, y0 = (int)fy;
				const double tx = fx - x0, ty = fy - y0;
				const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
				auto at = [&](int i, int j) { return lattice[o][j % cells][i % cells]; };
				const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
				const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
				v += weight * (top + (bottom - top) * sy);
				weight *= 0.5;
			}
			canvas.Set(x, y, Colour{Byte(10 + 40 * v), Byte(4 + 12 * v), Byte(24 + 70 * v), 255});
		}
	return WriteDDS(path, canvas);
}

// Scattered stars on black, a few brighter with a cross. 256 x 256.
bool WriteStarfield(const std::string& path)
{
	const int size = 256;
	Canvas canvas(size, size);
	canvas.FillRect(0, 0, size, size, Colour{0, 0, 0, 255});
	Noise noise{1234};
	for (int i = 0; i < 220; ++i)
	{
		const int x = (int)(noise.Next() % size), y = (int)(noise.Next() % size);
		const uint8_t level = Byte(80 + 175 * noise.Unit());
		canvas.Set(x, y, Colour{level, level, (uint8_t)(level > 200 ? 255 : level + 40), 255});
		if (i % 20 == 0)
			for (int d : {-1, 1})
			{
				canvas.Set((x + d + size) % size, y, Colour{(uint8_t)(level / 2), (uint8_t)(level / 2), level, 255});
				canvas.Set(x, (y + d + size) % size, Colour{(uint8_t)(level / 2), (uint8_t)(level / 2), level, 255});
			}
	}
	return WriteDDS(path, canvas);
}

// One cell of the laser grid: a bright magenta line along two edges with a soft halo, black inside,
// so the cells repeat into a grid. 64 x 64.
bool WriteLaserGrid(const std::string& path)
{
	const int size = 64;
	Canvas canvas(size, size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
		{
			const int dx = x < size / 2 ? x : size - 1 - x, dy = y < size / 2 ? y : size - 1 - y;
			const int d = dx < dy ? dx : dy;
			const double glow = d == 0 ? 1.0 : 0.55 / (1.0 + d * d * 0.8);
			canvas.Set(x, y, Colour{Byte(255 * glow), Byte(60 * glow * glow), Byte(230 * glow), 255});
		}
	return WriteDDS(path, canvas);
}

// The horizon: a white-hot line across the middle of a band, fading to orange and black above and
// below it. 256 x 64.
bool WriteLaserLine(const std::string& path)
{
	Canvas band(256, 64);
	for (int y = 0; y < band.Height; ++y)
	{
		const double d = std::fabs(y + 0.5 - band.Height / 2.0) / (band.Height / 2.0);
		const double core = std::exp(-d * d * 160.0), halo = std::exp(-d * d * 12.0);
		for (int x = 0; x < band.Width; ++x)
		{
			const double edge = std::sin(3.14159265 * (x + 0.5) / band.Width);
			const double e = edge * edge;
			band.Set(x, y,
			         Colour{Byte((255 * core + 250 * halo) * e), Byte((255 * core + 110 * halo) * e),
			                Byte((255 * core + 40 * halo) * e), 255});
		}
	}
	return WriteDDS(path, band);
}

// The glow behind the logo: a soft cyan disc fading out to black. 256 x 256 (round, so not turned).
bool WriteGlow(const std::string& path)
{
	const int size = 256;
	Canvas canvas(size, size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
		{
			const double dx = (x + 0.5 - size / 2.0) / (size / 2.0), dy = (y + 0.5 - size / 2.0) / (size / 2.0);
			const double r = std::sqrt(dx * dx + dy * dy);
			const double v = r >= 1.0 ? 0.0 : std::pow(1.0 - r, 2.2);
			canvas.Set(x, y, Colour{Byte(60 * v), Byte(170 * v), Byte(255 * v), 255});
		}
	return WriteDDS(path, canvas);
}

// The logo, the project's own: a diamond mark and the maker's name, on a 512 x 256 picture, either
// filled or as its outline; transparent around it. The layers' quads show their textures upright.
Canvas LogoPicture(bool outline)
{
	Canvas shape(512, 256);
	const Colour on{255, 255, 255, 255};
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 140; ++x)
		{
			const int d = std::abs(x - 70) + std::abs(y - 128);
			if ((d <= 60 && d >= 44) || d <= 28)
				shape.Set(x, y, on);
		}
	shape.Text("DRELLWICK", 330, 118, 6, on);
	shape.FillRect(150, 164, 344, 6, on);
	Canvas picture(512, 256);
	for (int y = 0; y < 256; ++y)
		for (int x = 0; x < 512; ++x)
		{
			const bool inside = shape.Get(x, y).A > 0;
			bool border = false;
			for (int dy = -3; dy <= 3 && !border; ++dy)
				for (int dx = -3; dx <= 3 && !border; ++dx)
				{
					const int sx = x + dx, sy = y + dy;
					border = sx >= 0 && sy >= 0 && sx < 512 && sy < 256 && shape.Get(sx, sy).A > 0;
				}
			if (!outline && inside)
				picture.Set(x, y, Colour{236, 244, 255, 255});
			else if (outline && border && !inside)
				picture.Set(x, y, Colour{40, 220, 255, 255});
		}
	return picture;
}

// The logo's CRT looks, repeated over it: coloured scanlines (1), a phosphor triad mask (2) and a
// slow roll of bright bands (3). 64 x 64.
bool WriteCRTLook(const std::string& path, int look)
{
	const int size = 64;
	Canvas canvas(size, size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
		{
			Colour c{0, 0, 0, 255};
			if (look == 1)
			{
				const double line = (y % 4) < 2 ? 1.0 : 0.35;
				c = Colour{Byte(120 * line), Byte(230 * line), Byte(255 * line), 255};
			}
			else if (look == 2)
			{
				const int phase = x % 3;
				c = Colour{(uint8_t)(phase == 0 ? 255 : 70), (uint8_t)(phase == 1 ? 255 : 70),
				           (uint8_t)(phase == 2 ? 255 : 70), 255};
			}
			else
			{
				const double band = 0.6 + 0.4 * std::sin(2.0 * 3.14159265 * y / size);
				c = Colour{Byte(255 * band), Byte(235 * band), Byte(255 * band), 255};
			}
			canvas.Set(x, y, c);
		}
	return WriteDDS(path, canvas);
}

// The splash's stinger: a rising fifth over a low swell and a bright chime, 2 s. 22050 Hz mono.
bool WriteStinger(const std::string& path)
{
	const uint32_t rate = 22050;
	const uint32_t count = rate * 2;
	std::string samples;
	const double freqs[3] = {220.0, 329.63, 880.0};
	double phase[3] = {0, 0, 0};
	for (uint32_t n = 0; n < count; ++n)
	{
		const double t = (double)n / rate;
		const double rise = t < 0.25 ? 0.75 + t : 1.0;
		double v = 0.0;
		for (int k = 0; k < 3; ++k)
		{
			phase[k] += 2.0 * M_PI * freqs[k] * (k < 2 ? rise : 1.0) / rate;
			const double envelope = k < 2 ? std::exp(-1.6 * t) * (t < 0.05 ? t / 0.05 : 1.0)
			                              : (t < 0.3 ? 0.0 : 0.5 * std::exp(-4.0 * (t - 0.3)));
			v += 0.3 * envelope * std::sin(phase[k]);
		}
		const double clipped = v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
		Put16(samples, (uint16_t)(int16_t)std::lround(clipped * 32000.0));
	}
	return WriteWAV(path, rate, samples);
}

} // namespace

bool WriteSplashContent(const std::string& folder)
{
	bool ok = WriteMottled(folder + "/mottled.dds");
	ok = WriteStarfield(folder + "/starfield.dds") && ok;
	ok = WriteLaserGrid(folder + "/lasergrid.dds") && ok;
	ok = WriteLaserLine(folder + "/laserline.dds") && ok;
	ok = WriteGlow(folder + "/lgi_glow.dds") && ok;
	ok = WriteDDS(folder + "/lgi_logo_fill.dds", LogoPicture(false)) && ok;
	ok = WriteDDS(folder + "/lgi_logo_outline.dds", LogoPicture(true)) && ok;
	for (int look = 1; look <= 3; ++look)
		ok = WriteCRTLook(folder + "/lgi_crt" + std::to_string(look) + ".dds", look) && ok;
	ok = WriteStinger(folder + "/drellwick4.wav") && ok;
	return ok;
}
