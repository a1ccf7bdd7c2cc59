// Tile dressing: background and wall placeholders of the generated rooms become the biome's tiles, from
// each cell's neighbourhood, Perlin noise and, in the Wilderness, planned tree canopies.
#include "procgen/TavrinProcGen.h"

#include <cmath>

#include "core/NMat4.h"
#include "core/NMersenne.h"
#include "core/NPerlin.h"
#include "data/NDefFileNode.h"
#include "world/PerPaletteDatum.h"
#include "base/GameHost.h"
#include "world/TavrinRoom.h"
#include "world/TavrinWorld.h"

namespace
{

// Replaces the placeholder tiles of generated boards with finished ones. The stage entry,
// DressBoards, takes the boards in turn: it collects the background placeholders over open cells,
// plans canopies from them, then visits the cells again and sends open ones to the background
// rules and solid ones to the wall rules. Collecting has to finish before dressing starts, because
// dressing overwrites the placeholders. The canopy plan and the wall rules draw from one random
// stream, so the order of boards, rooms, cells and layers is part of the result. The public
// one-tile entries run the same rules with the biome of the world's current map instead of the
// plan's.
enum class Biome
{
	Other,
	Catacombs,
	City,
	Wilderness,
};

// Null while no host is installed, so callers have to test the result before using it.
TavrinWorld* World()
{
	return GameHost::Installed() != nullptr ? GameHost::Installed()->GetWorld() : nullptr;
}

// The biome a map's name gives.
Biome BiomeOf(const NHashedString& name)
{
	static const NHashedString catacombs("Catacombs");
	static const NHashedString city("City");
	static const NHashedString wilderness("Wilderness");
	if (name == catacombs)
		return Biome::Catacombs;
	if (name == city)
		return Biome::City;
	if (name == wilderness)
		return Biome::Wilderness;
	return Biome::Other;
}

// The biome of the world's plan of the current map (the one-tile rules asked on their own).
Biome CurrentBiome()
{
	const TavrinWorld* world = World();
	if (world == nullptr || world->SessionDetails.Count == 0)
		return Biome::Other;
	// The cast and the modulo keep the index in range for any value: with 3 maps, index 4 gives 1
	// and index -1 becomes 4294967295, which gives 0. The count is tested above because a modulo
	// by zero is undefined.
	const uint32_t index = static_cast<uint32_t>(world->SessionMapIndex) % world->SessionDetails.Count;
	return BiomeOf(world->SessionDetails.Data[index].mapName);
}

RECT BoardRect(const GenBoard& board)
{
	RECT rect;
	rect.left = board.x0;
	rect.top = board.y0;
	// Right and bottom are exclusive, as x1 and y1 are in the board loops.
	rect.right = board.x1;
	rect.bottom = board.y1;
	return rect;
}

int32_t Half(int32_t value)
{
	// Halving gives neighbouring cells one value, so noise sampled at halved coordinates is
	// constant over a two-by-two block: columns 6 and 7 both sample at 3.
	return TavrinProcGen::Div(value, 2);
}

// Noise at (a, b) with scale and offset: the point rotated by matrix, period 0; a 32-bit float.
float Sample(const NPerlin2D& noise, const NMat4& matrix, int32_t a, int32_t b, float scale, float offset)
{
	// The offset is added after the division, so it counts in noise units: a = 10 with scale
	// 2.472136 and offset 10000 gives about 10004.045. Floats of that size are about 0.001 apart,
	// so regrouping this arithmetic can change the sample and with it the tile chosen.
	const NVec2 point(static_cast<float>(a) / scale + offset, static_cast<float>(b) / scale + offset);
	return noise.FractalNoise(point * matrix, 0);
}

bool HasUpConnection(const GenBoard& board, int32_t x, int32_t y)
{
	for (uint32_t i = 0; i < board.connections.Count; ++i)
	{
		const BoardConnection& c = board.connections.Data[i];
		if (c.x == x && c.y == y && c.direction == Direction_Up)
			return true;
	}
	return false;
}

// The child "AutoBG" or "AutoWall" of a placeholder's custom-tile definition, or null when the tile is
// no placeholder of that kind.
const NDefFileNode* PlaceholderNode(const TavrinWorld& world, const TavrinTile& tile, const NHashedString& kind)
{
	// For a custom tile CellU is the index into the palette's custom tiles, so both indices are
	// checked before use. A tile whose cells were set to -1 fails here and no longer counts as a
	// placeholder.
	if (tile.Source != TileSource_Custom || tile.CellU < 0 || tile.CellV < 0 || tile.Palette < 0 ||
	    static_cast<uint32_t>(tile.Palette) >= world.Palettes.Count)
		return nullptr;
	const PerPaletteDatum& palette = world.Palettes.Data[tile.Palette];
	if (static_cast<uint32_t>(tile.CellU) >= palette.CustomTiles.Count)
		return nullptr;
	const NDefFileNode& node = palette.CustomTiles.Data[tile.CellU].Definition.GetChildByName(kind);
	return node.IsDummy ? nullptr : &node;
}

const NHashedString& AutoBGName()
{
	static const NHashedString name("AutoBG");
	return name;
}

const NHashedString& AutoWallName()
{
	static const NHashedString name("AutoWall");
	return name;
}

const NHashedString& FarCanopy()
{
	static const NHashedString name("FarCanopy");
	return name;
}

const NHashedString& NearCanopy()
{
	static const NHashedString name("NearCanopy");
	return name;
}

void SetAtlas(TavrinTile& tile, int32_t u, int32_t v)
{
	tile.CellU = u;
	tile.CellV = v;
}

// The canopy of one layer from its source columns (board-relative, in the order given): runs of
// consecutive columns shaped on their even columns, depth by depth, into the set of name.
void PlanLayer(const NUtilVector<int32_t>& columns, NMersenne* rng, const NHashedString& name,
               NUtilMap<NUtilSet<NPoint>, NHashedString>& groups, bool (*fits)(int32_t, int32_t, const void*),
               const void* data)
{
	uint32_t i = 0;
	while (i < columns.Count)
	{
		const int32_t start = columns.Data[i];
		uint32_t end = i + 1;
		// A run continues only while the next value is exactly one higher, so a gap, a repeat or a
		// jump back starts a new run. Columns 4, 5, 6, 9, 10 give the runs 4 to 6 and 9 to 10.
		while (end < columns.Count && columns.Data[end] == columns.Data[end - 1] + 1)
			++end;
		const int32_t length = static_cast<int32_t>(end - i);
		i = end;
		int32_t left = start;
		// Canopies are built from blocks two cells wide that start on even columns, so both ends
		// move inward to an even column: a run from 3 to 8 is shaped on columns 4, 6 and 8.
		if (left % 2 != 0)
			++left;
		int32_t right = start + length - 1;
		if (right % 2 != 0)
			--right;
		// A run with a single even column is dropped, so the shaping below gets at least two
		// depths.
		if (left >= right)
			continue;
		NUtilVector<int32_t> depths;
		for (int32_t c = left; c <= right; c += 2)
		{
			// The limit grows by 2 per block from either end, which makes the canopy deepest in
			// the middle: for left 0 and right 6 the limits are 2, 4, 4, 2. It is even, so the
			// depth grown below stays even too.
			const int32_t maxDepth = (c - left < right - c ? c - left : right - c) + 2;
			int32_t depth = 0;
			while (depth + 2 <= maxDepth && fits(c, depth, data))
				depth += 2;
			depths.push(depth);
		}
		for (uint32_t k = 0; k < depths.Count; ++k)
		{
			// One number is drawn per even column, even where the depth is already 0, so the draws
			// used depend on the columns and not on the depths. The square root favours deep
			// results, and halving before rounding keeps them even: depth 4 with u = 0.25 gives 2
			// * floor(1.5) = 2, and with u = 1 it stays 4.
			const float u = rng->GetRand_1Inc();
			const float root = std::sqrt(u);
			depths.Data[k] =
			    2 * static_cast<int32_t>(std::floor(static_cast<float>(depths.Data[k]) * root * 0.5f + 0.5f));
		}
		TavrinProcGen::ShapeCanopyRun(depths);
		for (uint32_t k = 0; k < depths.Count; ++k)
		{
			const int32_t c = left + 2 * static_cast<int32_t>(k);
			// Each step of 2 adds one two-by-two block. A depth of 0 adds nothing, so a layer
			// without depth leaves no set in groups and a lookup of its name finds null.
			for (int32_t r = 0; r < depths.Data[k]; r += 2)
			{
				// The layer's set exists once it holds a position.
				NUtilSet<NPoint>& set = groups[name];
				set.insert(NPoint(c, r));
				set.insert(NPoint(c + 1, r));
				set.insert(NPoint(c, r + 1));
				set.insert(NPoint(c + 1, r + 1));
			}
		}
	}
}

// Far canopy: the two-by-two block of rows (depth, depth + 1) at columns c, c + 1 is background.
bool FarFits(int32_t c, int32_t depth, const void* data)
{
	// The data pointer must be the set of background placeholders. Depth serves directly as the
	// row because a canopy hangs from row 0 of the board.
	const NUtilSet<NPoint>& points = *static_cast<const NUtilSet<NPoint>*>(data);
	return points.contains(NPoint(c, depth)) && points.contains(NPoint(c + 1, depth)) &&
	       points.contains(NPoint(c, depth + 1)) && points.contains(NPoint(c + 1, depth + 1));
}

// Near canopy: the far canopy reaches two rows further down at column c.
bool NearFits(int32_t c, int32_t depth, const void* data)
{
	// The data pointer must be the far set. Asking for the row two below keeps the near canopy
	// shallower than the far one: where the far canopy fills rows 0 to 5, depths 0 and 2 fit,
	// depth 4 fails on row 6, and the near canopy is at most 4 deep.
	const NUtilSet<NPoint>& far = *static_cast<const NUtilSet<NPoint>*>(data);
	return far.contains(NPoint(c, depth)) && far.contains(NPoint(c, depth + 2));
}

} // namespace

bool TavrinProcGen::IsOccluder(TavrinTileType type)
{
	// Both tests are ranges over the enumeration, so they depend on the order of its values: a
	// type inserted inside either range becomes an occluder.
	return (type >= TT_Solid && type <= TT_Toxic) || (type >= TT_Ladder && type <= TT_Crumbling);
}

// Smooths the depths of one run in place by lowering them, never raising them. The slope limit
// comes first, then single peaks are cut, so 2, 4, 2 becomes 2, 2, 2 while the plateau 2, 4, 4, 2
// stays, and last the lone ends are removed. Even input gives even output when the depths are not
// negative.
void TavrinProcGen::ShapeCanopyRun(NUtilVector<int32_t>& d)
{
	const int32_t n = static_cast<int32_t>(d.Count);
	if (n == 0)
		return;
	// Slope limit: no step of more than 2 between neighbouring even columns, both ways, until stable.
	bool changed = true;
	// One pass may not be enough, as a lowered value can make the step on its other side too
	// steep: 6, 6, 0 becomes 6, 2, 0 in the first pass and 4, 2, 0 in the second. The loop ends
	// because values only fall, and never below the lowest depth of the run.
	while (changed)
	{
		changed = false;
		for (int32_t k = 0; k + 1 < n; ++k)
			if (d.Data[k] - d.Data[k + 1] > 2)
			{
				d.Data[k] = d.Data[k + 1] + 2;
				changed = true;
			}
		for (int32_t k = n - 1; k > 0; --k)
			if (d.Data[k] - d.Data[k - 1] > 2)
			{
				d.Data[k] = d.Data[k - 1] + 2;
				changed = true;
			}
	}
	// Peak trim, once, left to right with the values already trimmed.
	for (int32_t k = 1; k + 1 < n; ++k)
		if (d.Data[k] > d.Data[k - 1] && d.Data[k] > d.Data[k + 1])
			d.Data[k] -= 2;
	// End rule.
	if (n > 1 && d.Data[0] == 2 && d.Data[1] == 0)
		d.Data[0] = 0;
	// The mirror of the rule for the first column: a block of depth 2 at the end of a run is
	// removed when its neighbour is empty, so 2, 2, 0, 2 ends as 2, 2, 0, 0.
	if (n > 1 && d.Data[n - 1] == 2 && d.Data[n - 2] == 0)
		d.Data[n - 1] = 0;
}

namespace
{

// The rules of the three public ones below, for a biome given (the stage's: its plan's).
void PlanCanopies(Biome biome, const GenBoard& board, NMersenne* rng, const NUtilSet<NPoint>& points,
                  NUtilMap<NUtilSet<NPoint>, NHashedString>& groups)
{
	// In the other biomes nothing is drawn from the stream and groups stays as it was.
	if (biome != Biome::Wilderness)
		return;
	NUtilVector<int32_t> columns;
	for (int32_t x = board.x0; x < board.x1; ++x)
		for (int32_t y = board.y0; y < board.y1; ++y)
		{
			// The far canopy hangs from the top row of rooms and leaves out rooms that open
			// upwards, which splits the run of columns there.
			if (y != board.y0 || HasUpConnection(board, x, y))
				continue;
			for (int32_t col = 0; col < RoomColumns; ++col)
			{
				// Board-relative columns run on from room to room, so one canopy can span several
				// rooms.
				const int32_t bx = (x - board.x0) * RoomColumns + col;
				if (points.contains(NPoint(bx, 0)))
					columns.push(bx);
			}
		}
	// The far layer is planned before the near one, which reads it and draws from the same stream
	// after it.
	PlanLayer(columns, rng, FarCanopy(), groups, FarFits, &points);
	const NUtilSet<NPoint>* far = groups(FarCanopy());
	if (far == nullptr)
		return;
	// The far set is read while the near one is filled: take a copy, the map may move its values.
	const NUtilSet<NPoint> farCopy(*far);
	columns.clear();
	for (int32_t x = board.x0; x < board.x1; ++x)
		for (int32_t y = board.y0; y < board.y1; ++y)
			for (int32_t col = 0; col < RoomColumns; ++col)
			{
				const int32_t bx = (x - board.x0) * RoomColumns + col;
				const int32_t by = (y - board.y0) * RoomRows;
				// With far cells required two columns to either side, the near canopy starts one
				// block further in: far columns 0 to 7 leave 2 to 5 as candidates.
				if (farCopy.contains(NPoint(bx, by)) && farCopy.contains(NPoint(bx - 2, by)) &&
				    farCopy.contains(NPoint(bx + 2, by)))
					columns.push(bx);
			}
	PlanLayer(columns, rng, NearCanopy(), groups, NearFits, &farCopy);
}

void DressBackground(Biome biome, const GenBoard& board, int roomX, int roomY, int layer, int col, int row,
                     TavrinRoom& room, bool leftFlag, bool rightFlag, NPerlin2D& noise, NMat4& matrix, int wallWidth,
                     const NUtilMap<NUtilSet<NPoint>, NHashedString>& groups)
{
	TavrinWorld* world = World();
	TavrinTile& t = room.Tiles[layer][col][row];
	// Two coordinate systems are used here: gx and gy count over the whole level, so the noise
	// runs on across board borders, while bx and by count from the board's corner, as the canopy
	// sets do.
	const int32_t gx = roomX * RoomColumns + col;
	const int32_t gy = roomY * RoomRows + row;
	const int32_t bx = (roomX - board.x0) * RoomColumns + col;
	const int32_t by = (roomY - board.y0) * RoomRows + row;
	const int parity = ((col + row) % 2 + 2) % 2;
	uint32_t mask = 0;
	if (world != nullptr && biome != Biome::Other && biome != Biome::Wilderness)
	{
		const RECT rect = BoardRect(board);
		// The neighbours lie to the left and above. By bit value: 32 is the cell to the left, 64
		// the one up and left, 128 the one above, 1 two to the left, 16 two above, 2 two left and
		// one up, 8 one left and two up. The rules below use these numbers, so the order of this
		// table must not change.
		const int offsets[8][2] = {{-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {-1, 0}, {-1, -1}, {0, -1}};
		for (int bit = 0; bit < 8; ++bit)
			if (TavrinProcGen::IsOccluder(world->GetCellType(roomX, roomY, col + offsets[bit][0], row + offsets[bit][1],
			                                                 RoomSet_Primary, &rect)))
				mask |= 1u << bit;
	}
	// True when every given bit is set, so has(1 | 16) needs both cells and not just one of them.
	const auto has = [mask](uint32_t bits) { return (mask & bits) == bits; };
	const float n = Sample(noise, matrix, Half(gx), Half(gy), 2.472136f, 10000.0f);

	if (biome == Biome::Catacombs)
	{
		t.Source = TileSource_Plain;
		SetAtlas(t, -1, -1);
		// The first match wins, and adjacent neighbours are tested before those two cells away. An
		// occluder to the left and one up and left give 32 + 64 = 96 and so cell (4, 2); the left
		// one alone gives (9, 0). Noise decides only when none of the tested neighbours matches.
		if (has(32) && has(128))
			SetAtlas(t, -1, -1);
		else if (has(32))
			has(64) ? SetAtlas(t, 4, 2) : SetAtlas(t, 9, 0);
		else if (has(128))
			has(64) ? SetAtlas(t, 4, 2) : SetAtlas(t, 8, 0);
		else if (has(64) || has(1 | 16))
			SetAtlas(t, 4, 2);
		else if (has(16))
			has(8) ? SetAtlas(t, 8, 0) : SetAtlas(t, 9, 2);
		else if (has(1))
			has(2) ? SetAtlas(t, 9, 0) : SetAtlas(t, 9, 2);
		else if (has(2))
			SetAtlas(t, 9, 0);
		else if (has(8))
			SetAtlas(t, 8, 0);
		else if (n > 0.725f)
			parity == 1 ? SetAtlas(t, 9, 1) : SetAtlas(t, 9, 0);
		else
			parity == 1 ? SetAtlas(t, 9, 2) : SetAtlas(t, 8, 2);
	}
	else if (biome == Biome::City)
	{
		// True for a room in the board's top row, at level row 0 or higher up, without an exit
		// upwards. Its first rows are dressed differently from the rest.
		const bool top = roomY == board.y0 && roomY <= 0 && !HasUpConnection(board, roomX, roomY);
		if (row <= 3 && top)
		{
			SetAtlas(t, -1, -1);
			if (row <= 1)
			{
				t.Source = TileSource_Plain;
				t.Palette = 3;
				t.SubPalette = 51;
				SetAtlas(t, 0, 0);
			}
			if (row == 1)
			{
				// The first sample decides whether this pair of columns gets a piece, the second
				// which one. The second has its own scale, offset and extra rotation, so it does
				// not simply follow the first. Even and odd columns take the two cells of one
				// piece: s = 0.9 and v = 0.6 give (2, 2) and (3, 2).
				const float s = Sample(noise, matrix, Half(gx), Half(gy), 1.236068f, 10000.0f);
				const NVec2 point(static_cast<float>(Half(gx)) / 0.8240453f + 20000.0f,
				                  static_cast<float>(Half(gy)) / 0.8240453f + 20000.0f);
				const float v = noise.FractalNoise((point * matrix) * CreateRotationMatrixZ(10.166408f), 0);
				const bool even = col % 2 == 0;
				if (s > 0.8f)
				{
					if (v > 0.75f)
						even ? SetAtlas(t, 4, 2) : SetAtlas(t, 4, 3);
					else if (v > 0.5f)
						even ? SetAtlas(t, 2, 2) : SetAtlas(t, 3, 2);
					else if (v > 0.25f)
						even ? SetAtlas(t, 0, 2) : SetAtlas(t, 1, 2);
					else
						even ? SetAtlas(t, 1, 0) : SetAtlas(t, 4, 0);
				}
			}
		}
		else
		{
			t.Source = TileSource_Plain;
			SetAtlas(t, -1, -1);
			if (has(32) && has(128))
				SetAtlas(t, -1, -1);
			else if (has(32))
			{
				if (!has(64))
					SetAtlas(t, 6, 14);
			}
			else if (has(128) || has(64))
				SetAtlas(t, -1, -1);
			else if (has(1 | 16))
				parity == 1 ? SetAtlas(t, 5, 14) : SetAtlas(t, 6, 14);
			else if (has(16))
				(has(8) && parity == 0) ? SetAtlas(t, 0, 14) : SetAtlas(t, 2, 14);
			else if (has(1))
				has(2) ? (parity == 1 ? SetAtlas(t, 5, 14) : SetAtlas(t, 6, 14)) : SetAtlas(t, 2, 14);
			else if (has(2))
				SetAtlas(t, 5, 14);
			else if (has(8))
				SetAtlas(t, 2, 14);
			else if (top && (row == 4 || row == 5))
			{
				// Rows 4 and 5 are filled where the noise is at most 0.5 and stay blank elsewhere.
				// Columns share their sample in pairs, so an even column looks at the pair to its
				// left and an odd one at the pair to its right; on odd rows a filled cell beside a
				// blank pair takes (5, 14).
				const float left = Sample(noise, matrix, Half(gx - 2), Half(gy), 2.472136f, 10000.0f);
				const float right = Sample(noise, matrix, Half(gx + 2), Half(gy), 2.472136f, 10000.0f);
				if (n <= 0.5f)
				{
					parity == 1 ? SetAtlas(t, 7, 14) : SetAtlas(t, 6, 14);
					if (row % 2 == 1 && ((col % 2 == 0 && left > 0.5f) || (col % 2 == 1 && right > 0.5f)))
						SetAtlas(t, 5, 14);
				}
			}
			else
			{
				// The band threshold is the float just below 0.275 (0.27499998), not the one nearest to it.
				const float threshold = top && (row == 6 || row == 7) ? 0.27499998f : 0.725f;
				// Rows 6 and 7 under such a top pass far more often than the rows below them. With
				// n = 0.5 and parity 1, a cell in row 6 gets (7, 14) and one in row 8 gets (2,
				// 14).
				if (n > threshold)
					parity == 1 ? SetAtlas(t, 7, 14) : SetAtlas(t, 6, 14);
				else
					parity == 1 ? SetAtlas(t, 2, 14) : SetAtlas(t, 0, 14);
			}
		}
	}
	else if (biome == Biome::Wilderness)
	{
		const NUtilSet<NPoint>* far = groups(FarCanopy());
		const NUtilSet<NPoint>* near = groups(NearCanopy());
		const NPoint p(bx, by);
		// Repeats a two-by-two pattern: even columns take cell column 1, odd ones 2, and the row
		// alternates between 0 and 1.
		const auto inner = [&](TavrinTile& out) { SetAtlas(out, col % 2 + 1, row % 2); };
		// The edge patterns: true when they give a tile here.
		const auto leftEdge = [&](TavrinTile& out)
		{
			// Of the four cells of an edge block one gets a tile, the upper cell on the side
			// facing the canopy; the others are blanked. The right edge mirrors this.
			const bool tile = col % 2 == 1 && row % 2 == 0;
			tile ? SetAtlas(out, 0, 0) : SetAtlas(out, -1, -1);
			return tile;
		};
		const auto rightEdge = [&](TavrinTile& out)
		{
			const bool tile = col % 2 == 0 && row % 2 == 0;
			tile ? SetAtlas(out, 3, 0) : SetAtlas(out, -1, -1);
			return tile;
		};
		if (far == nullptr)
		{
			t.Source = TileSource_Plain;
			t.Palette = 1;
			t.SubPalette = 47;
			SetAtlas(t, -1, -1);
		}
		else
		{
			if (far->contains(p))
			{
				t.Source = TileSource_Plain;
				t.Palette = 1;
				t.SubPalette = 47;
				const bool hasLeft = far->contains(NPoint(bx - 2, by));
				const bool hasRight = far->contains(NPoint(bx + 2, by));
				if (hasLeft && hasRight)
					inner(t);
				else if (!hasLeft)
					leftEdge(t);
				else
					rightEdge(t);
			}
			else
			{
				t.Source = TileSource_Plain;
				SetAtlas(t, -1, -1);
			}
			if (near != nullptr && near->contains(p))
			{
				const bool hasLeft = near->contains(NPoint(bx - 2, by));
				const bool hasRight = near->contains(NPoint(bx + 2, by));
				// The near layer is tried on a copy, so where its edge pattern gives no tile the
				// far tile already set stays visible.
				TavrinTile next = t;
				next.Source = TileSource_Plain;
				next.Palette = 1;
				next.SubPalette = 52;
				bool write = true;
				if (hasLeft && hasRight)
					inner(next);
				else if (!hasLeft)
					write = leftEdge(next);
				else
					write = rightEdge(next);
				if (write)
					t = next;
			}
		}
	}

	// This comes last because it overrides the biome's choice. SubPalette is not set here, so it
	// keeps the value it had. With a wall width of 4 and the left flag, columns 0 to 3 of the
	// board's leftmost rooms alternate between (2, 3) and (3, 3).
	if ((col < wallWidth && roomX == board.x0 && leftFlag) ||
	    (col >= RoomColumns - wallWidth && roomX == board.x1 - 1 && rightFlag))
	{
		t.Source = TileSource_Plain;
		t.Palette = 10;
		SetAtlas(t, 2 + col % 2, 3);
	}
}

void DressWall(Biome biome, const NDefFileNode& autoNode, const GenBoard& board, int roomX, int roomY, int layer,
               int col, int row, TavrinTile& tile, TavrinRoom& room, bool leftFlag, bool rightFlag, NMersenne* rng)
{
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	// The reference t is the tile in the room, while tile is the caller's working value. The biome
	// cases copy tile over t, so for Biome::Other the room keeps its placeholder unless the border
	// rule at the end applies.
	TavrinTile& t = room.Tiles[layer][col][row];
	const RECT rect = BoardRect(board);
	const auto solid = [&](int dc, int dr)
	{ return world->GetCellType(roomX, roomY, col + dc, row + dr, RoomSet_Primary, &rect) == TT_Solid; };
	const bool left = solid(-1, 0);
	const bool right = solid(1, 0);
	const int32_t gy = roomY * RoomRows + row;
	// Shifts the pattern by two columns on every other pair of rows, as in staggered masonry:
	// level rows 0 and 1 give 2, rows 2 and 3 give 0.
	const int band = Half(gy) % 2 == 0 ? 2 : 0;
	tile.Source = TileSource_Plain;
	switch (biome)
	{
	case Biome::Catacombs:
	{
		t = tile;
		// Walls are laid in pieces four cells wide: a start, two middles and an end. With both
		// sides solid and band 2, columns 2 to 5 give o = 0, 1, 2, 3 and so x = 2, 3, 3, 4. An
		// open left side forces a start piece, and an open right side forces an end piece whatever
		// o is.
		const int o = left ? (col + band) % 4 : 0;
		const int x = !right ? 4 : (o == 0 ? 2 : (o <= 2 ? 3 : 4));
		SetAtlas(t, x, row % 2);
		break;
	}
	case Biome::City:
	{
		t = tile;
		static const NHashedString nameKey("Name");
		static const NHashedString trimName("Trim");
		const bool trim = NHashedString(autoNode.GetKeyValue(nameKey).getString()) == trimName;
		int k = band;
		// Trim is shifted by two more columns on every other row. In level row 4 k is 4, so pieces
		// start at column 0; in row 5 k stays 2 and they start at column 2.
		if (trim && ((gy % 2 == 0 && roomY >= 0) || (gy % 2 != 0 && roomY < 0)))
			k += 2;
		const int o = left ? (col + k) % 4 : 0;
		const int v = right ? o : 3;
		const int x = v == 0 ? 0 : (v <= 2 ? 1 : 2);
		SetAtlas(t, x, trim ? 13 : (row % 2 != 0 ? 8 : 6));
		break;
	}
	case Biome::Wilderness:
	{
		int w = col % 4 + 2;
		int h = 0;
		int slot = 46;
		// The tile depends on the depth below the surface: an open top gives row 1 with a random
		// column, one solid cell above gives row 2 or 3, and two or more give rows 4 to 7. Only
		// open tops draw a number, so the shape of the ground determines how much of the stream is
		// used.
		const bool openTop = !solid(0, -1);
		if (openTop)
		{
			w = rng->GetRand(4, 2);
			slot = 47;
			h = 1;
		}
		else if (solid(0, -2))
			h = row % 4 + 4;
		else
			h = Half(row) % 2 != 0 ? 3 : 2;
		// An open underside replaces the cell chosen above, but only beside an open side. The slot
		// is kept, so a cell that is also open on top still uses 47.
		if (!solid(0, 1))
		{
			if (left && !right)
			{
				w = 2;
				h = 10;
			}
			else if (!left)
			{
				w = 1;
				h = 10;
			}
		}
		t = tile;
		t.SubPalette = slot;
		SetAtlas(t, w, h);
		// A surface cell with an open side also puts an overhanging piece into the cell next to
		// it. When both sides are open, only the left one gets a piece.
		if (openTop && (!left || !right))
		{
			int tx = roomX;
			int tcol = left ? col + 1 : col - 1;
			// The neighbour may lie in the next room, so column and room are wrapped together:
			// column -1 becomes the last column of the room to the left.
			if (tcol < 0)
			{
				tcol = RoomColumns - 1;
				--tx;
			}
			else if (tcol >= RoomColumns)
			{
				tcol = 0;
				++tx;
			}
			const TavrinTile& there =
			    world->GetSafeTile(roomX, roomY, left ? col + 1 : col - 1, row, RoomSet_Primary, &rect);
			TavrinRoom* target = world->HasRoom(NPoint(tx, roomY), RoomSet_Primary) ? world->Rooms[tx](roomY) : nullptr;
			// A neighbour that already shows a tile is not overwritten. If the piece replaces a
			// placeholder that has not been visited yet, the later visit finds a plain tile there
			// and leaves the piece alone.
			if (target != nullptr && ((there.CellU == -1 && there.CellV == -1) || there.Source == TileSource_Custom))
			{
				TavrinTile piece = t;
				left ? SetAtlas(piece, 6, 1) : SetAtlas(piece, 1, 1);
				target->Tiles[layer][tcol][row] = piece;
			}
		}
		break;
	}
	case Biome::Other:
		break;
	}

	if (((col <= 1 && roomX == board.x0 && leftFlag) || (col >= 30 && roomX == board.x1 - 1 && rightFlag)) &&
	    !(solid(0, -2) && solid(0, 2)))
	{
		t.Source = TileSource_Plain;
		t.Palette = 10;
		SetAtlas(t, col % 2, row % 2 + 2);
		// The upper and lower halves of a two-by-two block must share a sub-palette, so an odd row
		// takes it from the row above. That works because rows are dressed from top to bottom, and
		// an odd row always has one above it.
		if (row % 2 != 0)
			t.SubPalette = room.Tiles[layer][col][row - 1].SubPalette;
	}
}

} // namespace

void TavrinProcGen::PlanAutoBG(const GenBoard& board, NMersenne* rng, const NUtilSet<NPoint>& points,
                               NUtilMap<NUtilSet<NPoint>, NHashedString>& groups)
{
	PlanCanopies(CurrentBiome(), board, rng, points, groups);
}

void TavrinProcGen::HandleAutoBG(const NDefFileNode&, const GenBoard& board, int roomX, int roomY, int layer, int col,
                                 int row, TavrinTile&, TavrinRoom& room, bool leftFlag, bool rightFlag,
                                 NPerlin2D& noise, NMat4& matrix, int wallWidth, NMersenne*,
                                 const NUtilMap<NUtilSet<NPoint>, NHashedString>& groups)
{
	// Without a world or a known map the biome is Other, and only the border columns selected by
	// the flags are changed.
	DressBackground(CurrentBiome(), board, roomX, roomY, layer, col, row, room, leftFlag, rightFlag, noise, matrix,
	                wallWidth, groups);
}

void TavrinProcGen::HandleAutoWall(const NDefFileNode& autoNode, const GenBoard& board, int roomX, int roomY, int layer,
                                   int col, int row, TavrinTile& tile, TavrinRoom& room, bool leftFlag, bool rightFlag,
                                   NMersenne* rng)
{
	DressWall(CurrentBiome(), autoNode, board, roomX, roomY, layer, col, row, tile, room, leftFlag, rightFlag, rng);
}

void TavrinProcGen::DressBoards(const ProcGenDetails& plan, const NUtilVector<GenBoard>& boards, NMersenne& rng)
{
	// The biome is the plan's map: the stage may run for a map that is not the game's current one (the
	// tools generate a session's maps in turn without an index).
	const Biome biome = BiomeOf(plan.mapName);
	TavrinWorld* world = World();
	if (world == nullptr)
		return;
	NPerlinParams params;
	// The noise takes the stream's seed value and not a draw, so setting it up does not shift
	// later random choices.
	params.Seed = rng.SeedValue;
	params.Mode = 1;
	params.Shape = 0;
	params.Gain = 2.0f;
	params.Offset = 0.75f;
	params.Exponent = 2.0f;
	params.Persistence = 0.5f;
	params.Lacunarity = 1.618034f;
	params.Octaves = 8;
	params.StartOctave = 0;
	params.Reserved = 1.0f;
	NPerlin2D noise;
	noise.SetParams(params);
	NMat4 rotation = CreateRotationMatrixZ(1.0166408f);

	for (uint32_t b = 0; b < boards.Count; ++b)
	{
		const GenBoard& board = boards.Data[b];
		const RECT rect = BoardRect(board);
		NUtilSet<NPoint> points;
		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
			{
				TavrinRoom* room = world->HasRoom(NPoint(x, y), RoomSet_Primary) ? world->Rooms[x](y) : nullptr;
				if (room == nullptr)
					continue;
				for (int32_t col = 0; col < RoomColumns; ++col)
					for (int32_t row = 0; row < RoomRows; ++row)
					{
						const TavrinTileType type = world->GetCellType(x, y, col, row, RoomSet_Primary, &rect);
						if (type != TT_None && type != TT_HintWall)
							continue;
						// A cell with placeholders on several layers is inserted under the same
						// point and counts once.
						for (int layer = 0; layer < TileLayerCount; ++layer)
							if (PlaceholderNode(*world, room->Tiles[layer][col][row], AutoBGName()) != nullptr)
								points.insert(
								    NPoint((x - board.x0) * RoomColumns + col, (y - board.y0) * RoomRows + row));
					}
			}
		NUtilMap<NUtilSet<NPoint>, NHashedString> groups;
		PlanCanopies(biome, board, &rng, points, groups);

		for (int32_t x = board.x0; x < board.x1; ++x)
			for (int32_t y = board.y0; y < board.y1; ++y)
			{
				TavrinRoom* room = world->HasRoom(NPoint(x, y), RoomSet_Primary) ? world->Rooms[x](y) : nullptr;
				if (room == nullptr)
					continue;
				int wallWidth = 2;
				bool leftFlag = false;
				bool rightFlag = false;
				if (board.intent == RoomIntent_Miniboss || board.intent == RoomIntent_Boss)
				{
					wallWidth = board.intent == RoomIntent_Boss ? 4 : 2;
					leftFlag = rightFlag = true;
				}
				else
					for (uint32_t o = 0; o < boards.Count; ++o)
					{
						const GenBoard& other = boards.Data[o];
						// Only boards that contain this row of rooms matter, so a tall board can
						// have the border in some of its rows and not in others.
						if (o == b || y < other.y0 || y >= other.y1)
							continue;
						const bool boss = other.intent == RoomIntent_Boss;
						const bool miniboss = other.intent == RoomIntent_Miniboss;
						if (!boss && !miniboss)
							continue;
						// Bounds are half open, so equal values mean that the boards touch: a boss
						// board over columns 16 to 19 has x1 = 20 and borders a board with x0 = 20
						// on its left side. There is one width for both sides, and the last match
						// sets it.
						if (other.x1 == board.x0)
						{
							wallWidth = boss ? 4 : 2;
							leftFlag = true;
						}
						if (other.x0 == board.x1)
						{
							wallWidth = boss ? 4 : 2;
							rightFlag = true;
						}
					}
				for (int32_t col = 0; col < RoomColumns; ++col)
					for (int32_t row = 0; row < RoomRows; ++row)
					{
						const TavrinTileType type = world->GetCellType(x, y, col, row, RoomSet_Primary, &rect);
						const bool empty = type == TT_None || type == TT_HintWall;
						if (!empty && type != TT_Solid)
							continue;
						for (int layer = 0; layer < TileLayerCount; ++layer)
						{
							// The tile is read afresh for each layer, since a neighbouring wall
							// may have put a piece here. It is a copy because DressWall changes
							// its argument before it decides whether to write to the room.
							TavrinTile copy = room->Tiles[layer][col][row];
							const NDefFileNode* node =
							    PlaceholderNode(*world, copy, empty ? AutoBGName() : AutoWallName());
							// Tiles that are not placeholders of the kind this cell needs are kept
							// as they are.
							if (node == nullptr)
								continue;
							if (empty)
								DressBackground(biome, board, x, y, layer, col, row, *room, leftFlag, rightFlag, noise,
								                rotation, wallWidth, groups);
							else
								DressWall(biome, *node, board, x, y, layer, col, row, copy, *room, leftFlag, rightFlag,
								          &rng);
						}
					}
			}
	}
}
