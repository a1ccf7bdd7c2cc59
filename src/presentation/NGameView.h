#pragma once

#include "core/NHashedString.h"

class NCamera;
class NMaterialInterface;
class NRenderable;

// What drawing reads of the running game: the render resolution and the centred 1024x768 menu frame
// that the screen maths computes, the picture values the post passes apply, and the game's choice of
// pre-HUD and final pass materials. The application object installs itself while it lives; until then (tools,
// tests without a game) the defaults below answer: a 1x1 render, scene fade and brightness 1, no
// pre-HUD material, the engine's final pass material.
class NGameView
{
public:
	NGameView() = default;
	virtual ~NGameView();
	NGameView(const NGameView&) = delete;
	NGameView& operator=(const NGameView&) = delete;

	// Render resolution in pixels and its width over height.
	virtual int GetRenderWidth() const { return 1; }
	virtual int GetRenderHeight() const { return 1; }
	virtual float GetRenderAspect() const { return 1.0f; }
	// The menu frame: a 1024x768 frame fitted, centred, into the render area, as inverse half sizes
	// and the offsets of its edges (fractions of the half screen).
	virtual float GetMenuInvHalfWidth() const { return 1.0f / 512.0f; }
	virtual float GetMenuInvHalfHeight() const { return 1.0f / 512.0f; }
	virtual float GetMenuXOffset() const { return 0.0f; }
	virtual float GetMenuYOffset() const { return 0.25f; }
	// The scene fade the pre-HUD pass multiplies the picture by (1 shows it fully).
	virtual float GetSceneFade() const { return 1.0f; }
	// Sets the scene fade (the start-up splashes animate it); the default view ignores it.
	virtual void SetSceneFade(float fade) { (void)fade; }
	// The final pass's brightness factor, 2 to the power of minus Video.Brightness.
	virtual float GetBrightnessFactor() const { return 1.0f; }
	// The title and calibration pictures the menus draw: file names, heights as fractions of the
	// menu frame's, and vertical offsets in clip units. The engine's answers; a game may give its own.
	virtual const char* GetDefaultTitleScreenTextureFilename() { return "default_title.dds"; }
	virtual const char* GetDefaultCalibrationTextureFilename() { return "default_calibration.dds"; }
	virtual float GetDefaultTitleScreenScale() { return 0.5f; }
	virtual float GetDefaultTitleScreenOffset() { return 0.35f; }
	virtual float GetDefaultCalibrationScale() { return 0.4f; }
	virtual float GetDefaultCalibrationOffset() { return 0.35f; }
	// The render groups of the title pictures (and logo splash) and of the scene's 3D objects.
	virtual NHashedString GetDefaultTitleScreenGroupName()
	{
		return NHashedString("__Vorn_Default_Title_Screen_Group");
	}
	virtual NHashedString GetDefaultGroupName() { return NHashedString("__Vorn_Default_Group"); }
	// The sound group of effects.
	virtual NHashedString GetAudioGroupSFX() { return NHashedString("__Vorn_AudioGroup_SFX"); }
	// A new material for the pre-HUD pass, owned by the caller; null when the game has none.
	virtual NMaterialInterface* GetNewPreHUDPassMaterial() { return nullptr; }
	// A new material for the final pass, owned by the caller: an NFinalPassMaterial unless the game
	// answers its own.
	virtual NMaterialInterface* GetNewFinalPassMaterial();
	// The template renderable and the material a sprite asks for by name (not owned); null when the
	// game has none.
	virtual NRenderable* GetSpriteRenderableTemplate(NHashedString) { return nullptr; }
	virtual NMaterialInterface* GetSpriteRenderableMaterial(NHashedString) { return nullptr; }
	// The render group sprites are drawn in unless their block names another.
	virtual NHashedString GetSpriteRenderableGroupName() { return NHashedString("Sprite Group"); }
	// The game's main camera, and the camera that draws the named pass; null without a game.
	virtual NCamera* GetCamera() { return nullptr; }
	virtual NCamera* GetCameraForPass(NHashedString) { return GetCamera(); }

	// The installed view, else the defaults.
	static NGameView& Get();
	// Installs a view (null restores the defaults). The application object installs itself on
	// construction and uninstalls itself on destruction.
	static void Install(NGameView* view);
	static NGameView* Installed();

private:
	static NGameView* InstalledView;
};
