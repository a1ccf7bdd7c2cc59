/*
 * Turns the tiles of one layer into quads, by two routes that share the room walk, the corner
 * tables and the sub-palette table. Static tiles go through BuildQuads into CPU batches, which
 * ConstructWorldMesh copies once into one buffer pair per batch. Animated tiles are only listed at
 * construction; RenderWith then picks each one's frame and rewrites a single small buffer pair on
 * every draw. UploadSubPalAtlas has to run before static quads are built, because their
 * sub-palette coordinates are fixed at that point, while animated quads look theirs up as they are
 * drawn.
 */
#include "world/WorldMesh.h"

#include <cmath>
#include <cstdlib>

#include "data/NDefFileNode.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NVertBuf.h"
#include "world/TavrinTileRules.h"
#include "world/WorldComponent.h"
#include "base/GameHost.h"

NUtilVector<NVec2> WorldMesh::SubPalAtlasCoords_Indexed;
float WorldMesh::RcpSubPalAtlasWidth = 0.0f;
float WorldMesh::RcpSubPalAtlasHeight = 0.0f;

namespace
{
// The pixel offset of a palette cell column or row, worked out in floating point: a cell from a file
// is any 32-bit value, and the integer product would overflow.
float CellPixel(int32_t cell)
{
	// With 8-pixel tiles, cell 3 gives 24, and cell 2147483647 gives about 1.7e10 where a 32-bit
	// product would have wrapped.
	return static_cast<float>(static_cast<double>(cell) * TileSize);
}

// Calls fn(x, y, room) for every room the world holds inside rect: room columns left to right, rooms
// top to bottom within a column. Only rooms that exist are visited, so the work follows the world's
// size, not the rectangle's.
template <class F> void ForEachRoomIn(const TavrinWorld& world, const RECT& rect, F fn)
{
	// The world keeps a map of columns by x, each holding a map of rooms by y, so a column outside
	// the rectangle is passed over without looking at its rooms.
	for (NUtilMapIter<NUtilMap<TavrinRoom, int>, int> column(world.Rooms); column.IsValid(); column.next())
	{
		const int x = column.GetKey();
		if (x < rect.left || x >= rect.right)
			continue;
		for (NUtilMapIter<TavrinRoom, int> row(column.GetValue()); row.IsValid(); row.next())
		{
			const int y = row.GetKey();
			if (y >= rect.top && y < rect.bottom)
				fn(x, y, row.GetValue());
		}
	}
}

bool InLayerRange(int layer)
{
	// Guards both the depth tables and the layer index of a room's Tiles, so every use of a
	// caller's layer number is tested here first.
	return layer >= 0 && layer < TileLayerCount;
}

// The quad pattern of one tile, from its first vertex.
void PushQuadIndices(std::vector<uint16_t>& indices, uint32_t quad)
{
	// The last quad a full batch can hold is 16383: its first vertex is 65532 and its last 65535,
	// the largest 16-bit index. A higher quad number would wrap back to vertex 0.
	const uint16_t base = static_cast<uint16_t>(quad * 4);
	const uint16_t pattern[6] = {0, 2, 1, 1, 2, 3};
	for (uint16_t offset : pattern)
		indices.push_back(static_cast<uint16_t>(base + offset));
}

// Corner offsets in quad order: top-left, top-right, bottom-left, bottom-right.
const float CornerA[4] = {0.0f, 1.0f, 0.0f, 1.0f};
const float CornerB[4] = {0.0f, 0.0f, 1.0f, 1.0f};

NVertBuf* MakeVertexBuffer(float* positions, float* texCoords, float* subPalCoords, int vertexCount, bool dynamic)
{
	// The stream order is a contract with DynWorldMesh::RenderWith, which locks streams 0, 1 and 2
	// as positions, atlas coordinates and sub-palette coordinates. Element sizes are in bytes: 12
	// for three floats, 8 for two.
	NVertStr streams[3];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = texCoords;
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	streams[2].Data = subPalCoords;
	streams[2].ElementSize = 8;
	streams[2].Usage = SU_TEXCOORD1;
	for (NVertStr& stream : streams)
		stream.bDynamic = dynamic;
	return new NVertBuf(streams, 3, vertexCount, dynamic);
}
} // namespace

WorldMesh::WorldMesh(EEnforcement) : NMesh(EEnforcement_None) {}

WorldMesh::~WorldMesh()
{
	FreeBuffers();
}

float WorldMesh::GetLayerDepth(int layer)
{
	static const float depths[TileLayerCount] = {15.0f, 14.0f, -5.0f};
	return InLayerRange(layer) ? depths[layer] : 0.0f;
}

NVec2 WorldMesh::GetSubPaletteCoord(const TavrinWorld& world, int32_t subPalette)
{
	// The substitution comes before the range test, so a mapped value is checked like a direct
	// one: index 3 mapped to 255 gives (0, 0). An index the region does not map is used as it
	// stands.
	if (world.CurrentRegion != nullptr)
		if (const int* mapped = world.CurrentRegion->paletteSlots(subPalette))
			subPalette = *mapped;
	// A damaged map or palette table can name an entry the table lacks: it draws as "none".
	if (subPalette == 255 || subPalette < 0 || static_cast<uint32_t>(subPalette) >= SubPalAtlasCoords_Indexed.Count)
		return NVec2(0.0f, 0.0f);
	return SubPalAtlasCoords_Indexed.Data[subPalette];
}

void WorldMesh::BuildQuads(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom,
                           std::vector<WorldMeshBatch>& batches)
{
	// Cleared before the layer test, so a bad layer yields an empty list instead of the caller's
	// previous batches.
	batches.clear();
	if (!InLayerRange(layer))
		return;
	const float depth = GetLayerDepth(layer);
	ForEachRoomIn(world, rect,
	              [&](int x, int y, const TavrinRoom& room)
	              {
		              // A room one column left of the current one gets a negative offset of one
		              // room width, which keeps the current room's corner at the origin.
		              const float ox = static_cast<float>((x - currentRoom.x) * RoomColumns * TileSize);
		              const float oy = static_cast<float>((y - currentRoom.y) * RoomRows * TileSize);
		              for (int c = 0; c < RoomColumns; ++c)
			              for (int r = 0; r < RoomRows; ++r)
			              {
				              const TavrinTile& tile = room.Tiles[layer][c][r];
				              // The other half of the layer, the animated tiles, is picked up by
				              // DynWorldMesh::CollectInstances; a source accepted in both places
				              // would be drawn twice.
				              if (tile.Source != TileSource_Plain && tile.Source != TileSource_Custom)
					              continue;
				              if (tile.CellU == -1 || tile.CellV == -1)
					              continue;
				              if (tile.Palette < 0 || static_cast<uint32_t>(tile.Palette) >= world.Palettes.Count)
					              continue;
				              const PerPaletteDatum& palette = world.Palettes.Data[tile.Palette];
				              NPoint cell(tile.CellU, tile.CellV);
				              if (tile.Source == TileSource_Custom)
				              {
					              // For a custom tile CellU is an index into the palette's custom
					              // tiles, not a cell column. The cell to draw comes from the
					              // state chosen below.
					              if (tile.CellU < 0 || static_cast<uint32_t>(tile.CellU) >= palette.CustomTiles.Count)
						              continue;
					              cell = TavrinTileRules::ChooseCustomTileState(palette.CustomTiles.Data[tile.CellU],
					                                                            CustomTileSwitch_Visual);
					              if (cell.x == -1 && cell.y == -1)
						              continue;
				              }
				              // A batch is opened only when a quad is ready for it, so no batch is
				              // ever empty. Quad 16384 of a layer starts the second batch, where
				              // numbering begins again at 0.
				              if (batches.empty() || batches.back().QuadCount() >= WorldMeshBatch::MaxQuads)
					              batches.emplace_back();
				              WorldMeshBatch& batch = batches.back();
				              // QuadCount is derived from Indices, so this must be read before
				              // PushQuadIndices adds the quad's six entries.
				              const uint32_t quad = batch.QuadCount();
				              // The coordinate is baked into the static quad, so a change of the
				              // current region shows only after the mesh is constructed again.
				              const NVec2 sub = GetSubPaletteCoord(world, tile.SubPalette);
				              const float px = ox + static_cast<float>(c * TileSize);
				              const float py = oy + static_cast<float>(r * TileSize);
				              for (int k = 0; k < 4; ++k)
				              {
					              batch.Positions.push_back(px + TileSize * CornerA[k]);
					              batch.Positions.push_back(py + TileSize * CornerB[k]);
					              batch.Positions.push_back(depth);
					              // The cell's pixel position is scaled and then moved to the
					              // palette's place in the atlas. Cell column 3 spans pixels 24 to
					              // 32, so u runs from AtlasU + 24 * ScaleU to AtlasU + 32 *
					              // ScaleU.
					              batch.TexCoords.push_back(
					                  palette.AtlasU + (CellPixel(cell.x) + TileSize * CornerA[k]) * palette.ScaleU);
					              batch.TexCoords.push_back(
					                  palette.AtlasV + (CellPixel(cell.y) + TileSize * CornerB[k]) * palette.ScaleV);
					              batch.SubPalCoords.push_back(sub.x);
					              batch.SubPalCoords.push_back(sub.y);
				              }
				              PushQuadIndices(batch.Indices, quad);
			              }
	              });
}

void WorldMesh::ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer)
{
	ConstructWorldMesh(world, rect, layer, WorldComponent::CurrentRoom());
}

void WorldMesh::ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom)
{
	// Freed before anything can return early, so a rebuild that finds no tiles or no renderer
	// leaves an empty mesh, not the old picture.
	FreeBuffers();
	std::vector<WorldMeshBatch> batches;
	BuildQuads(world, rect, layer, currentRoom, batches);
	// Buffers need a running renderer; without one the mesh stays empty.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	for (size_t i = 0; i < batches.size(); ++i)
	{
		WorldMeshBatch& batch = batches[i];
		NVertBuf* vertices = MakeVertexBuffer(batch.Positions.data(), batch.TexCoords.data(), batch.SubPalCoords.data(),
		                                      static_cast<int>(batch.QuadCount() * 4), false);
		NIndBuf* indices = new NIndBuf(batch.Indices.data(), static_cast<int>(batch.Indices.size()), false);
		// The first batch goes into the base class's buffers, so NMesh::RenderWith draws it;
		// RenderWith here adds only the extra ones.
		if (i == 0)
		{
			VertBuf = vertices;
			IndBuf = indices;
		}
		else
		{
			// The two lists are pushed together, so entry i of each belongs to the same batch.
			// RenderWith relies on that pairing.
			ExtraVertBufs.push(vertices);
			ExtraIndBufs.push(indices);
		}
	}
}

void WorldMesh::FreeBuffers()
{
	DeleteBuffers();
	for (uint32_t i = 0; i < ExtraVertBufs.Count; ++i)
		delete ExtraVertBufs.Data[i];
	for (uint32_t i = 0; i < ExtraIndBufs.Count; ++i)
		delete ExtraIndBufs.Data[i];
	// Emptied after the deletes, so a second call, such as the destructor's after a rebuild, does
	// not delete the same buffers again.
	ExtraVertBufs.clear();
	ExtraIndBufs.clear();
}

bool WorldMesh::DrawsNothing(NRenderableInst* instance)
{
	return NMesh::DrawsNothing(instance) && (ExtraVertBufs.Count == 0 || ExtraIndBufs.Count == 0);
}

void WorldMesh::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	NMesh::RenderWith(renderer, instance);
	if (renderer == nullptr)
		return;
	for (uint32_t i = 0; i < ExtraVertBufs.Count && i < ExtraIndBufs.Count; ++i)
	{
		renderer->setVertexBuffer(ExtraVertBufs.Data[i]);
		renderer->setIndexBuffer(ExtraIndBufs.Data[i]);
		renderer->render(-1);
	}
}

bool WorldMesh::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	return NShaderParamInformant::SetParam(mapping, pass, requester);
}

void WorldMesh::UploadSubPalAtlas(const NDefFileNode& node)
{
	static const NHashedString Subpalettes("Subpalettes"), Subpalette("Subpalette"), Width("Width"), Height("Height"),
	    Name("Name"), X("X"), Y("Y");
	// Emptied before the search, so a node without a "Subpalettes" child leaves no entries and
	// every sub-palette resolves to (0, 0).
	SubPalAtlasCoords_Indexed.clear();
	const NDefFileNode* table = nullptr;
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		if (node.Children.Data[i].Name == Subpalettes)
		{
			table = &node.Children.Data[i];
			break;
		}
	if (table == nullptr)
		return;
	// Both reciprocals must be set before the entries are read, since each entry is scaled by
	// them: with a Width of 256, an X of 64 becomes 0.25.
	if (const NString* width = table->KeyValues(Width))
		RcpSubPalAtlasWidth = 1.0f / width->GetFloat();
	if (const NString* height = table->KeyValues(Height))
		RcpSubPalAtlasHeight = 1.0f / height->GetFloat();
	for (uint32_t i = 0; i < table->Children.Count; ++i)
	{
		const NDefFileNode& entry = table->Children.Data[i];
		if (entry.Name != Subpalette)
			continue;
		const NString* x = entry.KeyValues(X);
		const NString* y = entry.KeyValues(Y);
		if (entry.KeyValues(Name) == nullptr || x == nullptr || y == nullptr)
			continue;
		// An entry's index is the number of entries accepted before it; this is the index tiles
		// and region substitutions refer to.
		SubPalAtlasCoords_Indexed.push(
		    NVec2(x->GetFloat() * RcpSubPalAtlasWidth, y->GetFloat() * RcpSubPalAtlasHeight));
	}
}

// ---- DynWorldMesh ----

DynWorldMesh::DynWorldMesh(EEnforcement) : NMesh(EEnforcement_None)
{
	// During construction the virtual call resolves to this class's own RenewDynamic, not to an
	// override in a derived class.
	RenewDynamic();
}

DynWorldMesh::~DynWorldMesh()
{
	ReleaseDynamic();
	// ReleaseDynamic leaves the registration in place, so the renderer has to be told here, before
	// the pointer it was given goes stale.
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->UnregisterDynamicResource(this);
	Instances.clear();
}

float DynWorldMesh::GetLayerDepth(int layer)
{
	// Each value lies a little below the static depth of the same layer, 14.5 against 15 for layer
	// 0, so the two meshes of a layer never share a depth.
	static const float depths[TileLayerCount] = {14.5f, 13.5f, -6.0f};
	return InLayerRange(layer) ? depths[layer] : 0.0f;
}

void DynWorldMesh::CollectInstances(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom,
                                    NUtilVector<AnimatedTileInst>& instances)
{
	instances.clear();
	if (!InLayerRange(layer))
		return;
	const float depth = GetLayerDepth(layer);
	ForEachRoomIn(world, rect,
	              [&](int x, int y, const TavrinRoom& room)
	              {
		              const float ox = static_cast<float>((x - currentRoom.x) * RoomColumns * TileSize);
		              const float oy = static_cast<float>((y - currentRoom.y) * RoomRows * TileSize);
		              for (int c = 0; c < RoomColumns; ++c)
			              for (int r = 0; r < RoomRows; ++r)
			              {
				              const TavrinTile& tile = room.Tiles[layer][c][r];
				              if (tile.Source != TileSource_Animated)
					              continue;
				              if (tile.Palette < 0 || static_cast<uint32_t>(tile.Palette) >= world.Palettes.Count)
					              continue;
				              const PerPaletteDatum& palette = world.Palettes.Data[tile.Palette];
				              if (tile.CellU < 0 || static_cast<uint32_t>(tile.CellU) >= palette.AnimatedTiles.Count)
					              continue;
				              AnimatedTileInst instance;
				              instance.x = ox + static_cast<float>(c * TileSize);
				              instance.y = oy + static_cast<float>(r * TileSize);
				              instance.Depth = depth;
				              // Points into the palette's own array and is not owned. If that
				              // array is freed or reallocated, the instances must be collected
				              // again or have this pointer cleared before the next draw.
				              instance.Tile = &palette.AnimatedTiles.Data[tile.CellU];
				              instance.ScaleU = palette.ScaleU;
				              instance.ScaleV = palette.ScaleV;
				              instance.AtlasU = palette.AtlasU;
				              instance.AtlasV = palette.AtlasV;
				              // Kept unmapped, unlike in the static build: FillQuads maps it on
				              // each draw, so a region change shows without a rebuild.
				              instance.SubPalette = tile.SubPalette;
				              instances.push(instance);
			              }
	              });
}

void DynWorldMesh::ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer)
{
	ConstructWorldMesh(world, rect, layer, WorldComponent::CurrentRoom());
}

void DynWorldMesh::ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom)
{
	// Only the address is kept, so the world must outlive every later draw of this mesh.
	SourceWorld = &world;
	CollectInstances(world, rect, layer, currentRoom, Instances);
}

NPoint DynWorldMesh::GetFrameCell(const AnimatedTileInst& instance, float time, float phase)
{
	const AnimatedTile* tile = instance.Tile;
	if (tile == nullptr || tile->Frames.Count == 0)
		return NPoint(0, 0);
	const uint32_t n = tile->Frames.Count;
	// A damaged file can give a cycle time of 0, below 0 or NaN: the tile then stands on frame 0.
	if (!(tile->CycleTime > 0.0f))
		return NPoint(tile->Frames.Data[0].CellU, tile->Frames.Data[0].CellV);
	// With a cycle time of 0.5, four frames and time 1.3, t is 2.6, the fraction 0.6 and the frame
	// trunc(2.4) = 2. A random phase of 0.25 moves the fraction to 0.85 and the frame to 3.
	double t = static_cast<double>(time) / static_cast<double>(tile->CycleTime);
	if (tile->RandomPhase)
		t += static_cast<double>(phase);
	// Only the fraction of a cycle matters; reducing first keeps a huge t (a tiny cycle time) from
	// overflowing the integer conversion, and a negative time from giving a negative frame.
	double cycle = t - std::floor(t);
	// Written so that NaN fails it too, which an infinite t produces. A tiny negative t can also
	// round up to exactly 1.0; both cases show frame 0.
	if (!(cycle >= 0.0 && cycle < 1.0))
		cycle = 0.0;
	uint32_t frame = static_cast<uint32_t>(cycle * static_cast<double>(n));
	if (frame >= n)
		frame = n - 1;
	return NPoint(tile->Frames.Data[frame].CellU, tile->Frames.Data[frame].CellV);
}

void DynWorldMesh::FillQuads(const TavrinWorld* world, uint32_t first, uint32_t count, float time, float* positions,
                             float* texCoords, float* subPalCoords) const
{
	for (uint32_t q = 0; q < count; ++q)
	{
		// k counts through the whole list while q counts within this batch. Phases repeat every
		// 128 instances, so instance 130 uses Phases[2], and it keeps that phase from draw to
		// draw.
		const uint32_t k = first + q;
		const AnimatedTileInst& instance = Instances.Data[k];
		const float phase = Phases != nullptr ? Phases[k % BatchQuads] : 0.0f;
		// The range used when the record is null: the quad then shows the 8 by 8 pixels at the
		// palette's atlas origin.
		float uRange[2] = {0.0f, 8.0f};
		float vRange[2] = {0.0f, 8.0f};
		if (instance.Tile != nullptr)
		{
			const NPoint cell = GetFrameCell(instance, time, phase);
			uRange[0] = CellPixel(cell.x);
			uRange[1] = uRange[0] + TileSize;
			vRange[0] = CellPixel(cell.y);
			vRange[1] = vRange[0] + TileSize;
		}
		NVec2 sub(0.0f, 0.0f);
		// Without a world there is no region to map through, so the raw index is looked up under
		// the same limits as in GetSubPaletteCoord.
		if (world != nullptr)
			sub = WorldMesh::GetSubPaletteCoord(*world, instance.SubPalette);
		else if (instance.SubPalette >= 0 &&
		         static_cast<uint32_t>(instance.SubPalette) < WorldMesh::SubPalAtlasCoords_Indexed.Count &&
		         instance.SubPalette != 255)
			sub = WorldMesh::SubPalAtlasCoords_Indexed.Data[instance.SubPalette];
		for (int c = 0; c < 4; ++c)
		{
			// Quad 2, corner 1 is vertex 9: its position starts at float 27 and its two coordinate
			// pairs at float 18.
			float* p = positions + (q * 4 + c) * 3;
			p[0] = instance.x + TileSize * CornerA[c];
			p[1] = instance.y + TileSize * CornerB[c];
			p[2] = instance.Depth;
			float* t = texCoords + (q * 4 + c) * 2;
			t[0] = instance.AtlasU + instance.ScaleU * (CornerA[c] > 0.0f ? uRange[1] : uRange[0]);
			t[1] = instance.AtlasV + instance.ScaleV * (CornerB[c] > 0.0f ? vRange[1] : vRange[0]);
			float* s = subPalCoords + (q * 4 + c) * 2;
			s[0] = sub.x;
			s[1] = sub.y;
		}
	}
}

bool DynWorldMesh::DrawsNothing(NRenderableInst*)
{
	return Instances.Count == 0 || VertBuf == nullptr || IndBuf == nullptr;
}

void DynWorldMesh::RenderWith(NRenderer* renderer, NRenderableInst*)
{
	if (renderer == nullptr || VertBuf == nullptr || IndBuf == nullptr)
		return;
	// Read once before the loop, so all batches of one draw show the same moment.
	const float time = GameHost::Installed() != nullptr ? GameHost::Installed()->GetGameTime() : 0.0f;
	uint32_t next = 0;
	while (next < Instances.Count)
	{
		// A list of 300 instances is drawn as 128, 128 and 44 quads, each batch overwriting the
		// same buffer.
		const uint32_t count = Instances.Count - next < static_cast<uint32_t>(BatchQuads)
		                           ? Instances.Count - next
		                           : static_cast<uint32_t>(BatchQuads);
		auto* positions = static_cast<float*>(VertBuf->lockStream(0, true, false));
		auto* texCoords = static_cast<float*>(VertBuf->lockStream(1, true, false));
		auto* subPals = static_cast<float*>(VertBuf->lockStream(2, true, false));
		if (positions != nullptr && texCoords != nullptr && subPals != nullptr)
			FillQuads(SourceWorld, next, count, time, positions, texCoords, subPals);
		for (int stream = 0; stream < 3; ++stream)
			VertBuf->unlockStream(stream);
		// Advanced before the test below, so a failed lock skips its batch; otherwise the loop
		// would retry it without end.
		next += count;
		if (positions == nullptr || texCoords == nullptr || subPals == nullptr)
			continue;
		renderer->setVertexBuffer(VertBuf);
		renderer->setIndexBuffer(IndBuf);
		// Two triangles per quad, so a last batch of 44 passes 88 and the older quads left further
		// on in the buffer stay undrawn.
		renderer->render(static_cast<int>(count * 2));
	}
}

void DynWorldMesh::RenewDynamic()
{
	// Frees what an earlier call made, so renewing repeatedly does not leak buffers or phases.
	ReleaseDynamic();
	Phases = new float[BatchQuads];
	for (int i = 0; i < BatchQuads; ++i)
		Phases[i] = static_cast<float>(std::rand()) * (1.0f / 2147483648.0f);
	// Without a running renderer there is nothing to hold the buffers: the instances and phases stay
	// usable, the mesh draws nothing.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	// Sized for the widest stream, 1536 floats for 512 positions; the two coordinate streams need
	// 1024 each and can share it.
	std::vector<float> zeros(BatchQuads * 4 * 3, 0.0f);
	VertBuf = MakeVertexBuffer(zeros.data(), zeros.data(), zeros.data(), BatchQuads * 4, true);
	std::vector<uint16_t> indices;
	indices.reserve(BatchQuads * 6);
	// The pattern is the same for every batch, so it is written once here and RenderWith refills
	// only the vertex streams.
	for (uint32_t q = 0; q < static_cast<uint32_t>(BatchQuads); ++q)
		PushQuadIndices(indices, q);
	IndBuf = new NIndBuf(indices.data(), static_cast<int>(indices.size()), true);
	NRenderer::Instance->RegisterDynamicResource(this);
}

void DynWorldMesh::ReleaseDynamic()
{
	DeleteBuffers();
	delete[] Phases;
	// Null makes a repeated release harmless and tells FillQuads to use a phase of 0.
	Phases = nullptr;
}

bool DynWorldMesh::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	return NShaderParamInformant::SetParam(mapping, pass, requester);
}
