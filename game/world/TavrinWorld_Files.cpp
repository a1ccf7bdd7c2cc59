// The readers of the tile world's files: the three palette files and the map file. Every field is
// read on its own, little-endian, through the bounded reader; a file that ends early stops the
// reading where it ends and leaves every later field at its default.
#include "world/TavrinWorld.h"

#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "data/NBinaryReader.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Reads fields until the file ends; after that every read answers the field's default, and Ended
// tells the loops to stop.
class FieldReader
{
public:
	explicit FieldReader(NBinaryReader& file) : File(file) {}

	uint8_t U8()
	{
		uint8_t value = 0;
		if (!Ended && !File.ReadU8(value))
			Stop();
		return value;
	}
	int32_t I32()
	{
		int32_t value = 0;
		if (!Ended && !File.ReadI32LE(value))
			Stop();
		return value;
	}
	float F32()
	{
		float value = 0.0f;
		if (!Ended && !File.ReadF32LE(value))
			Stop();
		return value;
	}
	NString String()
	{
		NString value;
		if (!Ended && !File.ReadLengthPrefixedString(value))
			Stop();
		return value;
	}
	void Skip(int64_t count)
	{
		if (!Ended && count > 0 && !File.Skip(count))
			Stop();
	}
	// Skips a length-prefixed text without keeping it.
	void SkipString()
	{
		const int32_t length = I32();
		if (length > 0)
			Skip(length);
	}
	int64_t Remaining() const { return Ended ? 0 : File.Remaining(); }
	// Reads the cells of a width x height x layers block of cellBytes each into block, as many whole
	// cells as the file still holds; returns the bytes read (the file has ended when that is short).
	int64_t Block(NUtilVector<uint8_t>& block, int cellBytes, int64_t width, int64_t height, int64_t layers)
	{
		if (width <= 0 || height <= 0 || layers <= 0)
			return 0;
		const int64_t left = Remaining();
		// Each factor is bounded by the bytes left before multiplying, so the product cannot overflow.
		int64_t want = left + 1;
		if (width <= left && height <= left && layers <= left && width * height <= left &&
		    width * height * layers <= left)
			want = width * height * layers * cellBytes;
		int64_t take = want < left ? want : left;
		take -= take % cellBytes;
		block.setSize(static_cast<uint32_t>(take));
		if (take > 0 && !File.ReadBytes(block.Data, take))
		{
			Stop();
			return 0;
		}
		if (take < want)
			Stop();
		return take;
	}

	bool Ended = false;

private:
	void Stop() { Ended = true; }

	NBinaryReader& File;
};

// The whole file, read at once through the stream manager, then parsed from memory: the fields are
// small and many, and one read of the file costs far less than one per field.
class FileBytes
{
public:
	FileBytes() = default;
	~FileBytes() { delete[] Data; }
	FileBytes(const FileBytes&) = delete;
	FileBytes& operator=(const FileBytes&) = delete;

	// Opens path and leaves reader on its bytes; false (with a "Dev Error: " line naming the file) when
	// no source holds it or it cannot be read.
	bool Open(NBinaryReader& reader, const char* path, const char* what)
	{
		NBinaryReader file;
		if (!file.Open(path))
		{
			NLogDevErrorf("%s \"%s\" not found; its data stays empty", what, path);
			return false;
		}
		const int64_t size = file.GetSize();
		Data = new unsigned char[static_cast<size_t>(size > 0 ? size : 1)];
		if (!file.ReadBytes(Data, size) || !reader.OpenMemory(Data, size))
		{
			NLogDevErrorf("%s \"%s\" cannot be read; its data stays empty", what, path);
			return false;
		}
		return true;
	}

private:
	unsigned char* Data = nullptr;
};

// A major.minor version at least major m, minor n.
bool AtLeast(uint8_t major, uint8_t minor, int m, int n)
{
	return major > m || (major == m && minor >= n);
}

// A palette cell read from a file must lie on a tile sheet the atlas can hold; one outside it (a damaged
// file: a huge column would run the texture coordinates far off the atlas) is reported and replaced by
// the fallback cell (0, 0), the one a tile without a record shows.
void KeepCellOnSheet(const char* path, const char* what, const NString& name, int32_t& u, int32_t& v)
{
	if (u >= 0 && u < MaxTileSheetCells && v >= 0 && v < MaxTileSheetCells)
		return;
	NLogDevErrorf("Palette file \"%s\": %s \"%s\" shows cell (%d, %d), outside a %d x %d cell tile sheet; it shows "
	              "cell (0, 0).",
	              path, what, name.getString() != nullptr ? name.getString() : "", u, v, MaxTileSheetCells,
	              MaxTileSheetCells);
	u = 0;
	v = 0;
}

// The metadata text parsed into a fresh definition node (empty for an empty text).
void ParseMetadata(const NString& text, NDefFileNode& node)
{
	node = NDefFileNode();
	NDefFile::BuildFromXMLText(node, text.getString(), text.GetLength());
}

// 32-bit wrapping sum, as the region's right and bottom edges are stored.
int32_t WrapAdd(int32_t a, int32_t b)
{
	return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

} // namespace

void TavrinWorld::LoadCollisionFile(char* path, PerPaletteDatum& datum)
{
	datum.FreeCollisionGrid();
	if (path == nullptr || path[0] == 0)
		return;
	FileBytes bytes;
	NBinaryReader file;
	if (!bytes.Open(file, path, "Collision file"))
		return;
	FieldReader in(file);
	in.Skip(2);
	const int32_t rows = in.I32();
	const int32_t columns = in.I32();
	if (rows <= 0 || columns <= 0)
		return;
	// The grid's size comes from the file: it must fit the bytes that follow.
	const int64_t size = static_cast<int64_t>(rows) * columns;
	if (size > in.Remaining())
	{
		NLogDevErrorf("Collision file \"%s\": %d x %d cells, but only %lld bytes follow; no collision grid", path, rows,
		              columns, static_cast<long long>(in.Remaining()));
		return;
	}
	uint8_t* grid = new uint8_t[static_cast<size_t>(size)]();
	if (!file.ReadBytes(grid, size))
	{
		delete[] grid;
		return;
	}
	datum.CollisionRows = rows;
	datum.CollisionColumns = columns;
	datum.CollisionGrid = grid;
}

void TavrinWorld::LoadAnimationsFile(char* path, PerPaletteDatum& datum)
{
	datum.AnimatedTiles.clear();
	if (path == nullptr || path[0] == 0)
		return;
	FileBytes bytes;
	NBinaryReader file;
	if (!bytes.Open(file, path, "Animations file"))
		return;
	FieldReader in(file);
	in.Skip(2);
	const int32_t count = in.I32();
	for (int32_t i = 0; i < count && !in.Ended; ++i)
	{
		AnimatedTile tile;
		tile.Name = in.String();
		const int32_t frames = in.I32();
		for (int32_t f = 0; f < frames && !in.Ended; ++f)
		{
			AnimatedTileFrame frame;
			frame.CellU = in.I32();
			frame.CellV = in.I32();
			if (in.Ended)
				break;
			KeepCellOnSheet(path, "animated tile", tile.Name, frame.CellU, frame.CellV);
			tile.Frames.push(frame);
		}
		tile.CycleTime = in.F32();
		tile.RandomPhase = in.U8() != 0;
		datum.AnimatedTiles.push(tile);
	}
}

void TavrinWorld::LoadCustomsFile(char* path, PerPaletteDatum& datum)
{
	datum.CustomTiles.clear();
	if (path == nullptr || path[0] == 0)
		return;
	FileBytes bytes;
	NBinaryReader file;
	if (!bytes.Open(file, path, "Customs file"))
		return;
	FieldReader in(file);
	in.Skip(2);
	const int32_t count = in.I32();
	for (int32_t i = 0; i < count && !in.Ended; ++i)
	{
		datum.CustomTiles.push(CustomTile());
		CustomTile& tile = datum.CustomTiles.Data[datum.CustomTiles.Count - 1];
		tile.Name = in.String();
		tile.Metadata = in.String();
		const int32_t states = in.I32();
		for (int32_t s = 0; s < states && !in.Ended; ++s)
		{
			tile.States.push(CustomTileState());
			CustomTileState& state = tile.States.Data[tile.States.Count - 1];
			state.Name = in.String();
			state.Metadata = in.String();
			state.CellU = in.I32();
			state.CellV = in.I32();
			KeepCellOnSheet(path, "custom tile state", state.Name, state.CellU, state.CellV);
			ParseMetadata(state.Metadata, state.Definition);
		}
		ParseMetadata(tile.Metadata, tile.Definition);
	}
}

void TavrinWorld::OpenMapFile(char* path)
{
	if (path == nullptr || path[0] == 0)
		return;
	Reset();
	FileBytes bytes;
	NBinaryReader file;
	if (!bytes.Open(file, path, "Map file"))
		return;
	FieldReader in(file);

	const uint8_t major = in.U8();
	const uint8_t minor = in.U8();
	const int32_t width = in.I32();
	const int32_t height = in.I32();
	const int32_t layers = in.I32();
	in.Skip(16);
	const int32_t prefabCount = in.I32();
	if (width != PrefabColumns || height != PrefabRows)
	{
		char message[160];
		snprintf(message, sizeof(message),
		         "Map dimensions mismatch.\nExpected (%d, %d), got (%d, %d).\nMay not load properly.", PrefabColumns,
		         PrefabRows, width, height);
		NMessageBox::Show(message, "Warning", NMessageBoxStyle_Warning);
	}
	// A larger prefab in the file is centred and cropped, a smaller one centred (division truncating
	// toward zero, in 64 bits so that no declared size overflows).
	const int64_t shiftX = (static_cast<int64_t>(width) - PrefabColumns) / 2;
	const int64_t shiftY = (static_cast<int64_t>(height) - PrefabRows) / 2;

	static const NHashedString entInstName("EntInst");
	static const NHashedString templateKey("Template");
	static const NHashedString tagName("Tag");
	static const NHashedString nameKey("Name");
	static const NHashedString spawnTemplates[] = {
	    NHashedString("Op Spawn Point"),      NHashedString("Enemy Spawn Point"),  NHashedString("Chest Spawn Point"),
	    NHashedString("Hanging Spawn Point"), NHashedString("Flying Spawn Point"), NHashedString("NPC Spawn Point"),
	    NHashedString("Reward Spawn Point")};
	static const NHashedString tagNames[] = {NHashedString("Enemy"),  NHashedString("Hanging"),
	                                         NHashedString("Flying"), NHashedString("Chest"),
	                                         NHashedString("NPC"),    NHashedString("ChallengeReward")};

	WorldHost* game = WorldHost::Installed();
	const NString prefix = game != nullptr ? game->GetCampaignPrefix() : NString();
	// Bytes per cell: u, v and source, then the palette from 3.2 and the sub-palette from 4.3.
	const int cellBytes = 3 + (AtLeast(major, minor, 3, 2) ? 1 : 0) + (AtLeast(major, minor, 4, 3) ? 1 : 0);
	NUtilVector<uint8_t> cellBlock;
	// One name buffer for every instance; snprintf cuts a long prefix at its end.
	char defName[256];

	for (int32_t p = 0; p < prefabCount && !in.Ended; ++p)
	{
		const int32_t px = in.I32();
		const int32_t py = in.I32();
		if (in.Ended)
			break;
		TavrinPrefab& prefab = PrefabSlot(px, py);
		int32_t* const counters[] = {&prefab.EnemyTags, &prefab.HangingTags, &prefab.FlyingTags,
		                             &prefab.ChestTags, &prefab.NPCTags,     &prefab.ChallengeRewardTags};
		static_assert(sizeof(counters) / sizeof(counters[0]) == sizeof(tagNames) / sizeof(tagNames[0]),
		              "one counter per tag name");

		const int32_t instances = in.I32();
		for (int32_t i = 0; i < instances && !in.Ended; ++i)
		{
			in.SkipString();
			in.SkipString();
			if (AtLeast(major, minor, 3, 4))
				in.SkipString();
			const int32_t id = in.I32();
			in.Skip(8);
			if (AtLeast(major, minor, 3, 3))
				in.Skip(8);
			if (in.Ended)
				break;
			prefab.Entities.push(EntityInstance{id, -1, 0, 0});

			snprintf(defName, sizeof(defName), "%sEntInst_%08x.ndd",
			         prefix.getString() != nullptr ? prefix.getString() : "", static_cast<uint32_t>(id));
			const NDefFileNode& def = NDefMgr::GetInstance()->GetDefMapRef(NHashedString(defName));
			if (def.IsDummy)
				continue;
			const NDefFileNode& entInst = def.GetChildByName(entInstName);
			if (entInst.IsDummy)
				continue;
			const NHashedString templateName(entInst.GetKeyValue(templateKey).getString());
			bool bSpawnPoint = false;
			for (const NHashedString& spawn : spawnTemplates)
				bSpawnPoint = bSpawnPoint || templateName == spawn;
			if (!bSpawnPoint)
				continue;
			const NDefFileNode& tags = def.GetChildByName(tagName);
			if (tags.IsDummy)
				continue;
			for (NDefFileNodeIterator it = tags.IterBegin(tagName); it; it.Advance())
			{
				const NString& name = it.Get().GetKeyValue(nameKey);
				if (name.IsEmpty())
					continue;
				const NHashedString hashed(name.getString());
				for (size_t t = 0; t < sizeof(tagNames) / sizeof(tagNames[0]); ++t)
				{
					if (hashed == tagNames[t])
						++*counters[t];
				}
			}
		}

		// The cells come as one block, read at once and decoded field by field from memory; a block
		// that runs past the end keeps the whole cells it holds. Only the columns, rows and layers that
		// land on the prefab are visited (a library holds hundreds of prefabs).
		const int64_t available = in.Block(cellBlock, cellBytes, width, height, layers);
		if (available > 0)
		{
			// The bytes of a column's cells and of a row's layers, in file order (column, row, layer);
			// a length past the block stands for any longer one, each factor bounded before multiplying.
			const int64_t rowBytes = layers <= available ? int64_t(layers) * cellBytes : available + 1;
			const int64_t columnBytes = height <= available && int64_t(height) * layers <= available
			                                ? int64_t(height) * layers * cellBytes
			                                : available + 1;
			const int64_t firstColumn = std::max<int64_t>(0, shiftX);
			const int64_t endColumn = std::min<int64_t>(width, shiftX + PrefabColumns);
			const int64_t firstRow = std::max<int64_t>(0, shiftY);
			const int64_t endRow = std::min<int64_t>(height, shiftY + PrefabRows);
			const int64_t layerCount = std::min<int64_t>(layers, TileLayerCount);
			for (int64_t x = firstColumn; x < endColumn && x <= available / columnBytes; ++x)
			{
				const int64_t columnAt = x * columnBytes;
				for (int64_t y = firstRow; y < endRow && y <= (available - columnAt) / rowBytes; ++y)
				{
					const int64_t cellAt = columnAt + y * rowBytes;
					for (int64_t layer = 0; layer < layerCount && cellAt + layer * cellBytes < available; ++layer)
					{
						const uint8_t* cell = cellBlock.Data + cellAt + layer * cellBytes;
						TavrinTile& tile = prefab.Tiles[layer][x - shiftX][y - shiftY];
						tile.CellU = static_cast<int8_t>(cell[0]);
						tile.CellV = static_cast<int8_t>(cell[1]);
						tile.Source = cell[2];
						tile.Palette = cellBytes > 3 ? cell[3] : 0;
						tile.SubPalette = cellBytes > 4 ? (cell[4] == 255 ? 255 : cell[4] + 1) : 0;
					}
				}
			}
		}

		for (int edge = 0; edge < 4 && !in.Ended; ++edge)
		{
			in.U8();
			const uint8_t flags = in.U8();
			if (flags & 1)
				in.Skip(8);
			if (flags & 2)
				in.SkipString();
			if (flags & 4)
				in.SkipString();
			if (flags & 8)
				in.Skip(8);
		}

		if (AtLeast(major, minor, 5, 0))
		{
			for (uint8_t& flag : prefab.Flags)
				flag = in.U8();
		}
		if (AtLeast(major, minor, 5, 1))
			in.Skip(1);
	}

	if (major == 2)
		in.Skip(3072);

	static const NHashedString bossName("BossRoom");
	static const NHashedString miniBossName("MiniBossRoom");
	static const NHashedString narrativeName("Narrative");
	static const NHashedString crumbleName("Crumble");
	static const NHashedString reviveKey("Revive");
	MapRegions.clear();
	const int32_t regionCount = in.I32();
	for (int32_t r = 0; r < regionCount && !in.Ended; ++r)
	{
		ScrollRegion region;
		region.x0 = in.I32();
		region.y0 = in.I32();
		region.x1 = WrapAdd(region.x0, in.I32());
		region.y1 = WrapAdd(region.y0, in.I32());
		if (in.Ended)
			break;
		if (AtLeast(major, minor, 3, 1))
		{
			region.hasClearColor = in.U8();
			const uint32_t color = static_cast<uint32_t>(in.I32());
			if (!in.Ended)
				region.clearColor =
				    NColor8(uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24));
			region.metadataText = in.String();
			ParseMetadata(region.metadataText, region.metadata);
		}
		const int32_t index = static_cast<int32_t>(MapRegions.Count);
		if (!region.metadata.GetChildByName(bossName).IsDummy)
			BossRegions.push(index);
		if (!region.metadata.GetChildByName(miniBossName).IsDummy)
			MiniBossRegions.push(index);
		if (!region.metadata.GetChildByName(narrativeName).IsDummy)
			NarrativeRegions.push(index);
		const NDefFileNode& crumble = region.metadata.GetChildByName(crumbleName);
		if (!crumble.IsDummy && !crumble.GetKeyValue(reviveKey).IsEmpty())
			region.reviveTime = crumble.GetKeyValue(reviveKey).GetFloat();
		MapRegions.push(region);
	}

	if (AtLeast(major, minor, 4, 4))
	{
		const int32_t pairs = in.I32();
		if (pairs > 0)
			in.Skip(static_cast<int64_t>(pairs) * 8);
	}
}
