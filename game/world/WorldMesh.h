#pragma once

// The meshes of the tile layers. Both draw in the current room's pixel frame (x right, y down, the
// room's top-left corner at the origin) with three vertex streams: position (x, y, depth), the tile's
// atlas coordinate (TEXCOORD0) and its sub-palette coordinate (TEXCOORD1). A tile is a quad of four
// vertices (top-left, top-right, bottom-left, bottom-right, 8 pixels apart) and six 16-bit indices
// 0, 2, 1, 1, 2, 3 from its first vertex.
#include <cstdint>
#include <vector>

#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "render/NMesh.h"
#include "world/TavrinWorld.h"

class NDefFileNode;
class NIndBuf;
class NShaderParamMapping;
class NVertBuf;
struct AnimatedTile;

// The quads of one draw call, in CPU arrays: at most MaxQuads, so 16-bit indices never wrap.
struct WorldMeshBatch
{
	static constexpr uint32_t MaxQuads = 16384;

	std::vector<float> Positions;    // three per vertex
	std::vector<float> TexCoords;    // two per vertex
	std::vector<float> SubPalCoords; // two per vertex
	std::vector<uint16_t> Indices;   // six per quad

	uint32_t QuadCount() const { return static_cast<uint32_t>(Indices.size() / 6); }
};

// The static tiles (plain and custom) of one layer over a rectangle of rooms, built once per rebuild
// and drawn unchanged. A layer of more than MaxQuads tiles keeps its further quads in extra buffers,
// each drawn with its own call.
class WorldMesh : public NMesh
{
	NRTTI_DECLARE(WorldMesh, NMesh)

public:
	// Visible, no material, no buffers, triangles.
	explicit WorldMesh(EEnforcement);
	// Frees its buffers (including the extra ones).
	~WorldMesh() override;

	// Replaces the buffers with the quads of layer over the rooms of rect (right and bottom
	// exclusive), relative to the current room. A layer without tiles has no buffers.
	void ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer);
	// The same with the current room given.
	void ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom);
	// Draws every batch.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// True without a first batch and without extra ones.
	bool DrawsNothing(NRenderableInst* instance) override;
	// Every parameter goes to the deferred informant (the owning world entity answers "wvpMat").
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// Frees the vertex and index buffers, the extra ones too.
	void FreeBuffers();

	// The quads of layer over the rooms of rect that the world holds, room columns left to right,
	// rooms top to bottom within a column, cell columns then rows within a room; tiles that cannot be
	// drawn (no image, source Animated or None, palette or custom tile out of range, a layer outside
	// 0..2) are skipped. Missing rooms are not visited, so a huge rect costs nothing by its area.
	static void BuildQuads(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom,
	                       std::vector<WorldMeshBatch>& batches);
	// The depth of a layer's static tiles: 15, 14, -5; 0 for any other layer.
	static float GetLayerDepth(int layer);
	// The sub-palette coordinate of a tile's sub-palette index: mapped through the current region's
	// substitution first; 255 and indices outside the table give (0, 0).
	static NVec2 GetSubPaletteCoord(const TavrinWorld& world, int32_t subPalette);
	// Refills the sub-palette table from the first "Subpalettes" child of node ("Width", "Height",
	// then one entry per "Subpalette" child that has "Name", "X" and "Y").
	static void UploadSubPalAtlas(const NDefFileNode& node);

	// The sub-palette table and the atlas's reciprocal sizes; process-wide, refilled per campaign.
	static NUtilVector<NVec2> SubPalAtlasCoords_Indexed;
	static float RcpSubPalAtlasWidth;
	static float RcpSubPalAtlasHeight;

	// Batches after the first (the first lives in VertBuf and IndBuf). Owned.
	NUtilVector<NVertBuf*> ExtraVertBufs;
	NUtilVector<NIndBuf*> ExtraIndBufs;
};

// One placed animated tile.
struct AnimatedTileInst
{
	float x = 0.0f;
	float y = 0.0f;
	float Depth = 0.0f;
	// The palette's record; null once the palette data is cleared.
	const AnimatedTile* Tile = nullptr;
	float ScaleU = 0.0f;
	float ScaleV = 0.0f;
	float AtlasU = 0.0f;
	float AtlasV = 0.0f;
	// Before the region's substitution.
	int32_t SubPalette = 0;
};

// The animated tiles of one layer: a list of placed tiles whose quads, with the frame due at the
// game time, are written into a dynamic buffer of 128 quads every time the mesh is drawn, in as many
// calls as the list needs.
class DynWorldMesh : public NMesh
{
	NRTTI_DECLARE(DynWorldMesh, NMesh)

public:
	static constexpr int BatchQuads = 128;

	// Visible, no material; makes the dynamic buffers and registers itself with the renderer.
	explicit DynWorldMesh(EEnforcement);
	// Frees the buffers and phases and leaves the renderer's dynamic resources.
	~DynWorldMesh() override;

	// Replaces Instances with the animated tiles of layer over the rooms of rect.
	void ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer);
	void ConstructWorldMesh(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom);
	// Writes and draws the instances, BatchQuads per call, at the game time.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// True without instances or without buffers.
	bool DrawsNothing(NRenderableInst* instance) override;
	// The 512-vertex buffer of three dynamic streams, the 768 indices and new phases; registers the
	// mesh as a dynamic resource (once).
	void RenewDynamic() override;
	// Frees the buffers and phases; the registration stays.
	void ReleaseDynamic() override;
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// The animated tiles of layer over the rooms of rect that the world holds, in the static build's
	// order; only source Animated with its palette and animated tile in range.
	static void CollectInstances(const TavrinWorld& world, RECT rect, int layer, NPoint currentRoom,
	                             NUtilVector<AnimatedTileInst>& instances);
	// The depth of a layer's animated tiles: 14.5, 13.5, -6; 0 for any other layer.
	static float GetLayerDepth(int layer);
	// The palette cell instance shows at time seconds with the phase offset: frame
	// trunc(n x frac(t)) of its n frames, t = time / CycleTime (+ phase with RandomPhase). A cycle
	// time that is not above 0 (or NaN) shows frame 0; no record or no frames gives (0, 0).
	static NPoint GetFrameCell(const AnimatedTileInst& instance, float time, float phase);
	// Writes quads for instances [first, first + count) at time into the three arrays (12, 8 and 8
	// floats a quad); phases holds BatchQuads entries or is null (no offsets).
	void FillQuads(const TavrinWorld* world, uint32_t first, uint32_t count, float time, float* positions,
	               float* texCoords, float* subPalCoords) const;

	NUtilVector<AnimatedTileInst> Instances;
	// BatchQuads values in [0, 1), drawn when the buffers are made; null without buffers.
	float* Phases = nullptr;
	// The world the instances were collected from (its current region maps sub-palettes at draw time).
	const TavrinWorld* SourceWorld = nullptr;
};
