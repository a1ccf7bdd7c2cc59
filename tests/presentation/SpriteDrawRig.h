#pragma once

#include <vector>

#include "DrawTestSupport.h"
#include "core/NColor.h"
#include "core/NHashedString.h"
#include "presentation/NGameView.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"

class NRenderTarget;

// Sprites drawn off-screen on the draw tests' GL window with the sub-palette shader set of
// tests/presentation/fixtures, for the sprite and animation draw tests.
namespace spritedraw
{

// The game's side of the draw: every sprite, by any name, gets the rig's quad template and material.
class QuadGameView : public NGameView
{
public:
	QuadGameView(NRenderable* quad, NMaterialInterface* material) : Quad(quad), Material(material) { Install(this); }
	~QuadGameView() override { Install(nullptr); }
	NRenderable* GetSpriteRenderableTemplate(NHashedString) override { return Quad; }
	NMaterialInterface* GetSpriteRenderableMaterial(NHashedString) override { return Material; }

private:
	NRenderable* Quad;
	NMaterialInterface* Material;
};

// A width x height colour target, a render group named `group` that the sprites draw into, the shader
// set in a source folder of its own (a test puts its sheets there too), and a full-screen quad with a
// material on that shader handed to every sprite.
class SpriteDrawRig
{
public:
	SpriteDrawRig(const char* group, int width, int height);
	// Releases what Open made.
	~SpriteDrawRig();
	SpriteDrawRig(const SpriteDrawRig&) = delete;
	SpriteDrawRig& operator=(const SpriteDrawRig&) = delete;

	// Puts the shader set in Folder, loads it and makes the quad, target and group; false when there is
	// no GL renderer (the caller skips, with drawtest::GLFailure()).
	[[nodiscard]] bool Open();
	// Draws the group into the target over a black clear; returns the target's pixels, row by row.
	std::vector<NColor8> Draw();

	drawtest::SourceFolder Folder;
	NMaterial Material{EEnforcement_None};
	NMesh Quad{EEnforcement_None};

private:
	QuadGameView View{&Quad, &Material};
	NHashedString Group;
	int Width;
	int Height;
	NRenderTarget* Target = nullptr;
};

} // namespace spritedraw
