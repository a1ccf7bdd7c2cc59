// The picture chain's generated content (CRTContent.h).
#include "CRTContent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ContentCanvas.h"
#include "crt/PaletteGen.h"
#include "presentation/NSubPalMgr.h"

using namespace contentgen;

namespace
{

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out)
{
	FILE* f = fopen(path.c_str(), "rb");
	if (f == nullptr)
	{
		fprintf(stderr, "contentgen: cannot read %s\n", path.c_str());
		return false;
	}
	unsigned char buffer[4096];
	size_t n = 0;
	while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
		out.insert(out.end(), buffer, buffer + n);
	fclose(f);
	return true;
}

// Step k's cube over the master palette: the colour of each cell's nearest entry, k rows darker.
bool WriteFadePalettes(const std::string& folder, const std::string& palettePath)
{
	std::vector<unsigned char> bytes;
	if (!ReadFileBytes(palettePath, bytes))
		return false;
	NColor8 entries[PaletteGen::FileEntries];
	NSubPalMgr::ReadPaletteEntries(bytes.data(), (int)bytes.size(), entries);
	std::vector<uint8_t> rgb(PaletteGen::LUTBytes);
	bool ok = true;
	for (int k = 0; k <= 4; ++k)
	{
		PaletteGen::FillFadeCube(rgb.data(), k, entries);
		Canvas canvas(PaletteGen::LUTWidth, PaletteGen::LUTHeight);
		for (int y = 0; y < canvas.Height; ++y)
			for (int x = 0; x < canvas.Width; ++x)
			{
				const uint8_t* p = rgb.data() + ((size_t)y * canvas.Width + x) * 3;
				canvas.Set(x, y, Colour{p[0], p[1], p[2], 255});
			}
		ok = WriteDDS(folder + "/FadePal" + std::to_string(k) + ".dds", canvas) && ok;
	}
	return ok;
}

// An uncompressed 32-bit DDS with every level of its mip chain, each level the box average of the one
// above; width and height powers of two.
bool WriteDDSWithMips(const std::string& path, const Canvas& top)
{
	std::vector<Canvas> levels{top};
	while (levels.back().Width > 1 || levels.back().Height > 1)
	{
		const Canvas& above = levels.back();
		Canvas next(above.Width > 1 ? above.Width / 2 : 1, above.Height > 1 ? above.Height / 2 : 1);
		const int sx = above.Width / next.Width, sy = above.Height / next.Height;
		for (int y = 0; y < next.Height; ++y)
			for (int x = 0; x < next.Width; ++x)
			{
				int sum[4] = {0, 0, 0, 0};
				for (int j = 0; j < sy; ++j)
					for (int i = 0; i < sx; ++i)
					{
						const Colour c = above.Get(x * sx + i, y * sy + j);
						sum[0] += c.R;
						sum[1] += c.G;
						sum[2] += c.B;
						sum[3] += c.A;
					}
				const int n = sx * sy;
				next.Set(x, y,
				         Colour{(uint8_t)((sum[0] + n / 2) / n), (uint8_t)((sum[1] + n / 2) / n),
				                (uint8_t)((sum[2] + n / 2) / n), (uint8_t)((sum[3] + n / 2) / n)});
			}
		levels.push_back(next);
	}
	std::string d = "DDS ";
	Put32(d, 124);
	Put32(d, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x20000); // caps, height, width, pitch, format, mip count
	Put32(d, (uint32_t)top.Height);
	Put32(d, (uint32_t)top.Width);
	Put32(d, (uint32_t)top.Width * 4);
	Put32(d, 0);
	Put32(d, (uint32_t)levels.size());
	for (int i = 0; i < 11; ++i)
		Put32(d, 0);
	Put32(d, 32);
	Put32(d, 0x41); // RGB with alpha
	Put32(d, 0);
	Put32(d, 32);
	Put32(d, 0x00FF0000);
	Put32(d, 0x0000FF00);
	Put32(d, 0x000000FF);
	Put32(d, 0xFF000000);
	Put32(d, 0x1000 | 0x8 | 0x400000); // texture, complex, mip map
	for (int i = 0; i < 4; ++i)
		Put32(d, 0);
	for (const Canvas& level : levels)
		for (const Colour& c : level.Pixels)
		{
			d.push_back((char)c.B);
			d.push_back((char)c.G);
			d.push_back((char)c.R);
			d.push_back((char)c.A);
		}
	return WriteFile(path, d);
}

// One tile of the tube's face, two game pixels wide and one line high, 16 x 16 texels: a beam whose
// brightness falls off toward the gaps between lines (a Gaussian across the line), times an
// aperture grille of three phosphor triads whose stripes rise and fall smoothly (so every mip level
// keeps them without ringing). Both factors have a mean of exactly 1; the tile stores a third of
// their product, so the shader multiplies by 3 and the smallest mip is the mean, 1.
bool WriteScanlines(const std::string& path)
{
	const int size = 16;
	double beam[size];
	double beamSum = 0.0;
	for (int r = 0; r < size; ++r)
	{
		const double d = ((r + 0.5) / size - 0.5) / 0.24;
		beam[r] = std::exp(-0.5 * d * d);
		beamSum += beam[r];
	}
	Canvas tile(size, size);
	for (int r = 0; r < size; ++r)
		for (int c = 0; c < size; ++c)
		{
			const double b = beam[r] * size / beamSum;
			uint8_t channel[3];
			for (int k = 0; k < 3; ++k)
			{
				const double phase = 2.0 * M_PI * (3.0 * (c + 0.5) / size - k / 3.0);
				const double mask = 1.0 + 0.45 * std::cos(phase);
				const double v = b * mask / 3.0 * 255.0 + 0.5;
				channel[k] = (uint8_t)(v > 255.0 ? 255.0 : v);
			}
			tile.Set(c, r, Colour{channel[0], channel[1], channel[2], 255});
		}
	return WriteDDSWithMips(path, tile);
}

// The subcarrier's phase at the start of a line, in 256ths of a cycle in the red byte, for both frame
// parities: texel parity x 3 + line mod 3. Each line starts a third of a cycle later than the one
// above; the second parity is half a cycle from the first, so the two frames' artefacts cancel when
// mixed.
bool WriteNTSCHack(const std::string& path)
{
	Canvas strip(6, 1);
	for (int parity = 0; parity < 2; ++parity)
		for (int line = 0; line < 3; ++line)
		{
			const int phase = (line * 256 / 3 + parity * 128) % 256;
			strip.Set(parity * 3 + line, 0, Colour{(uint8_t)phase, 0, 0, 255});
		}
	return WriteBMP(path, strip, false);
}

// Film grain: 128 x 128 grey noise around mid-grey (a sum of three uniform draws, so the grain is
// soft-edged rather than salt and pepper), the same on every build.
bool WriteFilmGrain(const std::string& path)
{
	Canvas grain(128, 128);
	uint32_t state = 0x7a11b0u;
	auto next = [&state]()
	{
		state = state * 1664525u + 1013904223u;
		return (double)(state >> 8) / 16777216.0;
	};
	for (Colour& c : grain.Pixels)
	{
		const double v = (next() + next() + next()) / 3.0;
		const uint8_t g = (uint8_t)(v * 255.0 + 0.5);
		c = Colour{g, g, g, 255};
	}
	return WriteDDS(path, grain);
}

// The reference card, 256 x 240: colour bars across the top, a grey wedge of 16 steps, one-pixel
// vertical and horizontal stripes, a checkerboard, a white frame at the picture's edge and a
// centred circle with a cross.
bool WriteReferenceCard(const std::string& path)
{
	Canvas card(256, 240);
	const Colour Black{0, 0, 0, 255}, White{255, 255, 255, 255};
	card.FillRect(0, 0, 256, 240, Colour{40, 40, 40, 255});
	const Colour bars[8] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
	                        {255, 0, 255, 255},   {255, 0, 0, 255},   {0, 0, 255, 255},   {0, 0, 0, 255}};
	for (int k = 0; k < 8; ++k)
		card.FillRect(k * 32, 8, 32, 72, bars[k]);
	for (int k = 0; k < 16; ++k)
	{
		const uint8_t g = (uint8_t)(k * 17);
		card.FillRect(k * 16, 88, 16, 32, Colour{g, g, g, 255});
	}
	for (int x = 0; x < 128; ++x)
		card.FillRect(x, 128, 1, 48, x % 2 == 0 ? White : Black);
	for (int y = 128; y < 176; ++y)
		card.FillRect(128, y, 128, 1, y % 2 == 0 ? White : Black);
	for (int y = 184; y < 232; ++y)
		for (int x = 0; x < 128; ++x)
			card.Set(x, y, ((x / 8) + (y / 8)) % 2 == 0 ? White : Black);
	card.Circle(192.0f, 208.0f, 22.0f, 19.0f, White);
	card.FillRect(191, 186, 2, 44, White);
	card.FillRect(170, 207, 44, 2, White);
	for (int x = 0; x < 256; ++x)
	{
		card.Set(x, 0, White);
		card.Set(x, 239, White);
	}
	for (int y = 0; y < 240; ++y)
	{
		card.Set(0, y, White);
		card.Set(255, y, White);
	}
	return WriteBMP(path, card, false);
}

// A mesh of triangles with positions (usage 0), normals (usage 1) and texture coordinates (usage 5),
// 16-bit indices.
struct LitMesh
{
	struct Vertex
	{
		float P[3], N[3], T[2];
	};
	std::vector<Vertex> Vertices;
	std::vector<uint16_t> Indices;

	uint16_t Add(const Vertex& v)
	{
		Vertices.push_back(v);
		return (uint16_t)(Vertices.size() - 1);
	}
	void Triangle(uint16_t a, uint16_t b, uint16_t c)
	{
		Indices.push_back(a);
		Indices.push_back(b);
		Indices.push_back(c);
	}
	bool Write(const std::string& path) const
	{
		std::string d = ".m3d";
		d.push_back((char)2); // version 2.1
		d.push_back((char)1);
		Put16(d, 0);
		Put32(d, 3);
		Put32(d, (uint32_t)Vertices.size());
		Put32(d, (uint32_t)Indices.size());
		d.push_back((char)0); // no tangents
		Put32(d, 2);
		for (uint16_t i : Indices)
			Put16(d, i);
		const uint32_t usages[3] = {0, 1, 5}, sizes[3] = {12, 12, 8};
		for (int s = 0; s < 3; ++s)
		{
			Put32(d, usages[s]);
			Put32(d, sizes[s]);
			for (const Vertex& v : Vertices)
			{
				const float* f = s == 0 ? v.P : s == 1 ? v.N : v.T;
				for (uint32_t k = 0; k < sizes[s] / 4; ++k)
					PutFloat(d, f[k]);
			}
		}
		return WriteFile(path, d);
	}
};

const float ScreenHalfWidth = 4.0f / 3.0f;
const float ScreenHalfHeight = 1.0f;
// How far the glass bulges toward the camera at its centre.
const float Bulge = 0.08f;

// The glass's depth at (y, z): a gentle dome, 0 on its rim.
float GlassX(float y, float z)
{
	const float a = y / ScreenHalfWidth, b = z / ScreenHalfHeight;
	return -Bulge * (1.0f - a * a) * (1.0f - b * b);
}

// The television's glass: a 32 x 24 grid over the 4:3 picture in the plane x = 0 facing the monitor
// camera on -x (left is +y, up +z), domed toward the camera; normals face the camera.
bool WriteScreenMesh(const std::string& path)
{
	const int columns = 32, rows = 24;
	LitMesh mesh;
	for (int j = 0; j <= rows; ++j)
		for (int i = 0; i <= columns; ++i)
		{
			const float u = (float)i / columns, v = (float)j / rows;
			const float y = ScreenHalfWidth - 2.0f * ScreenHalfWidth * u;
			const float z = -ScreenHalfHeight + 2.0f * ScreenHalfHeight * v;
			const float a = y / ScreenHalfWidth, b = z / ScreenHalfHeight;
			// The dome's slopes along y and z; the normal leans against them, toward -x.
			const float dy = -Bulge * (-2.0f * a / ScreenHalfWidth) * (1.0f - b * b);
			const float dz = -Bulge * (1.0f - a * a) * (-2.0f * b / ScreenHalfHeight);
			float n[3] = {-1.0f, dy, dz};
			const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
			// Stored with v growing down the picture: the game flips v after loading, and the picture's
			// targets keep their top row at v = 1.
			mesh.Add(LitMesh::Vertex{{GlassX(y, z), y, z}, {n[0] / len, n[1] / len, n[2] / len}, {u, 1.0f - v}});
		}
	for (int j = 0; j < rows; ++j)
		for (int i = 0; i < columns; ++i)
		{
			const uint16_t a = (uint16_t)(j * (columns + 1) + i), b = (uint16_t)(a + 1);
			const uint16_t c = (uint16_t)(a + columns + 1), d = (uint16_t)(c + 1);
			mesh.Triangle(a, b, d);
			mesh.Triangle(a, d, c);
		}
	return mesh.Write(path);
}

// The casing: a bevel sloping from the glass's rim toward the camera, then a flat frame around it,
// each side its own flat-shaded quads. Texture coordinates span the casing's outline.
bool WriteMonitorMesh(const std::string& path)
{
	const float w = ScreenHalfWidth, h = ScreenHalfHeight;
	const float bevel = 0.08f, border = 0.22f, front = -0.06f;
	LitMesh mesh;
	const float ow = w + bevel + border, oh = h + bevel + border;
	auto quad = [&](const float(&q)[4][3])
	{
		float e1[3], e2[3], n[3];
		for (int k = 0; k < 3; ++k)
		{
			e1[k] = q[1][k] - q[0][k];
			e2[k] = q[3][k] - q[0][k];
		}
		n[0] = e1[1] * e2[2] - e1[2] * e2[1];
		n[1] = e1[2] * e2[0] - e1[0] * e2[2];
		n[2] = e1[0] * e2[1] - e1[1] * e2[0];
		float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
		// Face the camera on -x.
		if (n[0] > 0.0f)
			len = -len;
		uint16_t idx[4];
		for (int k = 0; k < 4; ++k)
			idx[k] = mesh.Add(LitMesh::Vertex{{q[k][0], q[k][1], q[k][2]},
			                                  {n[0] / len, n[1] / len, n[2] / len},
			                                  {(ow - q[k][1]) / (2.0f * ow), (q[k][2] + oh) / (2.0f * oh)}});
		mesh.Triangle(idx[0], idx[1], idx[2]);
		mesh.Triangle(idx[0], idx[2], idx[3]);
	};
	// Rings of corners (y, z) from the glass's rim outward, with their depth.
	const float rings[3][3] = {{w, h, 0.0f}, {w + bevel, h + bevel, front}, {ow, oh, front}};
	const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
	for (int r = 0; r < 2; ++r)
		for (int k = 0; k < 4; ++k)
		{
			const float* s0 = signs[k];
			const float* s1 = signs[(k + 1) % 4];
			const float(&in)[3] = rings[r];
			const float(&out)[3] = rings[r + 1];
			const float q[4][3] = {{in[2], s0[0] * in[0], s0[1] * in[1]},
			                       {in[2], s1[0] * in[0], s1[1] * in[1]},
			                       {out[2], s1[0] * out[0], s1[1] * out[1]},
			                       {out[2], s0[0] * out[0], s0[1] * out[1]}};
			quad(q);
		}
	return mesh.Write(path);
}

} // namespace

bool WriteCRTContent(const std::string& folder, const std::string& palettePath)
{
	bool ok = WriteFadePalettes(folder, palettePath);
	ok = WriteScanlines(folder + "/scanlines_tall_crt_wide.dds") && ok;
	ok = WriteNTSCHack(folder + "/ntschack.bmp") && ok;
	ok = WriteFilmGrain(folder + "/filmgrain.dds") && ok;
	ok = WriteReferenceCard(folder + "/crtref.bmp") && ok;
	ok = WriteScreenMesh(folder + "/Screen.m3d") && ok;
	ok = WriteMonitorMesh(folder + "/Monitor4.m3d") && ok;
	return ok;
}
