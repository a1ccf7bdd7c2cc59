#pragma once

#include "render/NShaderParamInformant.h"
#include "ui/NDefaultSplashCinematic.h"

class NMesh;
class NResSensCamera;

// The maker's flat logo splash: 2.5 s with input blocked, skippable by one press from its first
// moment. The logo picture, on a quad in the title-screen group, stays black for 0.2 s, brightens
// over 30% of the time, holds, and darkens over the last 30%. A game may queue it; the base game
// queues the shiny one.
class NDrellwickIntroSplash : public NDefaultSplashCinematic, public NShaderParamInformant
{
public:
	NDrellwickIntroSplash();
	// Frees what Deinit has not.
	~NDrellwickIntroSplash() override;

	// Builds the logo quad with its material, which defers to this splash, in the title-screen group
	// (nothing while the renderer has no device).
	void Init() override;
	// Moves the intro chain on first, then frees the quad, its material and buffers.
	void Deinit(bool endedFromOutside) override;
	bool Update(float time, float dt) override;
	// "ModColor": the fade colour; everything else to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// The fade's grey level at the elapsed time.
	float GetFadeLevel() const;

	// Owned; made by Init, freed by Deinit.
	NMesh* LogoQuad = nullptr;
};

// The maker's logo splash the base game queues: 4.5 s with input blocked, skippable by one press
// from its first moment. A camera flies a half circle round the 3D logo while zooming in (a dolly
// zoom) as a grid sweeps over it, the stinger plays, the 3D logo cross-fades to the flat logo
// picture, and the whole screen fades in and out through the game view's scene fade.
class NDrellwickIntroSplashShiny : public NDefaultSplashCinematic, public NShaderParamInformant
{
public:
	static constexpr const char* MeshFile = "drellwick.m3d";
	static constexpr const char* StingerFile = "drellwick3.wav";
	static constexpr const char* StingerName = "Drellwick Stinger";

	NDrellwickIntroSplashShiny();
	// Frees what Deinit has not.
	~NDrellwickIntroSplashShiny() override;

	// Builds the flat logo quad (title-screen group) and the 3D logo from "drellwick.m3d" (default
	// group), each with its material deferring to this splash (both skipped while the renderer has
	// no device); the camera; loads the stinger into the effects group; blacks the screen out
	// (scene fade 0).
	void Init() override;
	// Restores the scene fade to 1, moves the intro chain on, then unloads the stinger and frees the
	// quad, the mesh (materials and buffers with them) and the camera.
	void Deinit(bool endedFromOutside) override;
	// The timed subroutine's update, then: the stinger once past 0.2 s, the flight's progress into
	// the mesh material, the camera's field of view, position and aim, and the scene fade.
	bool Update(float time, float dt) override;
	// "wvpMat": the camera's view-projection; "worldMat": the identity; "camPos": the camera's
	// position; "MeshModColor" and "ModColor": the 3D and flat logos' fade colours; everything else
	// to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
	// The fade levels at the elapsed time of the 3D logo and of the flat logo, before smoothing.
	float GetMeshFadeLevel() const;
	float GetLogoFadeLevel() const;

	// Owned; made by Init, freed by Deinit.
	NMesh* LogoQuad = nullptr;
	NMesh* LogoMesh = nullptr;
	NResSensCamera* LogoCamera = nullptr;
	// Set when the stinger has been started.
	bool StingerPlayed = false;

private:
	void FreeResources();
};
