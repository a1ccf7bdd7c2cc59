/*
 * Draws sprites off-screen and hands back their pixels. Open copies the shader fixtures into the
 * rig's own source folder, loads the shader from there, and makes the quad, target and group.
 * Sprites placed in that group are drawn by Draw, which must only follow an Open that returned
 * true. The destructor releases what Open made.
 */
#include "SpriteDrawRig.h"

#include <string>

#include "DrawTestGL.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NVertBuf.h"
#include "support/TestSupport.h"

namespace spritedraw
{
namespace
{
const NHashedString ShaderName("__SpriteDrawRigShader");
} // namespace

SpriteDrawRig::SpriteDrawRig(const char* group, int width, int height) : Group(group), Width(width), Height(height) {}

SpriteDrawRig::~SpriteDrawRig()
{
	// Target stays null until Open has passed its renderer check, so it doubles as the mark that
	// there is something to release.
	if (Target == nullptr)
		return;
	NRenderer* r = drawtest::Renderer();
	r->DestroyRenderGroup(Group);
	delete Target;
	Quad.DeleteBuffers();
	r->unloadShader(ShaderName);
}

bool SpriteDrawRig::Open()
{
	// The post-pass window mounts the engine pack the sprite components read their defaults from.
	if (drawtest::Renderer() == nullptr || posttest::Renderer() == nullptr)
		return false;
	NRenderer* r = drawtest::Renderer();
	const std::string fixtures = testsupport::SourcePath("tests/presentation/fixtures/");
	// The files must be in the folder before loadShader below looks for the set by name.
	for (const char* file : {"SubPalSprite_GLSL.xml", "SubPalSprite_Sprite_P0_VS.glsl",
	                         "SubPalSprite_Sprite_P0_PS.glsl", "SubPalSprite_Sprite_P0_State.ini"})
		Folder.Put(file, testsupport::ReadFile(fixtures + file));
	NShader* shader = r->loadShader("SubPalSprite.fxo", ShaderName);
	Material.SetDefaultTechnique(shader, NHashedString("Sprite"));
	NPrimGen::CreateFullscreenQuad(Quad, 0, 0, false);
	Target = new NRenderTarget(EEnforcement_None, NHashedString("__SpriteDrawRigTarget"), Width, Height, NTF_ARGB8,
	                           false, true);
	r->CreateRenderGroup(Group);
	return true;
}

std::vector<NColor8> SpriteDrawRig::Draw()
{
	NRenderer* r = drawtest::Renderer();
	NRenderPass_SetTarget setTarget(EEnforcement_None);
	setTarget.Target = Target;
	NRenderPass_Clear clear(EEnforcement_None);
	clear.bClearColor = true;
	clear.Color = NColor8(0, 0, 0, 255);
	NRenderPass_DrawGroups draw(EEnforcement_None);
	draw.Groups.push(r->GetRenderGroup(Group));
	// The clear is added ahead of the draw, so that it does not wipe the sprites.
	setTarget.AddSubpass(&clear);
	setTarget.AddSubpass(&draw);
	r->RootPass->AddSubpass(&setTarget);
	r->RenderAll();
	// The passes are locals of this function, so the root must drop its pointers to them before
	// the return. This empties the root's whole list, not just the rig's entry.
	r->RootPass->Subpasses.clear();
	std::vector<NColor8> pixels((size_t)Width * Height);
	// The size is in bytes, four per pixel: a 64 x 32 target has 2048 pixels and asks for 8192
	// bytes.
	Target->CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
	return pixels;
}

} // namespace spritedraw
