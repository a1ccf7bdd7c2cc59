#pragma once

#include "core/NMat4.h"
#include "render/NShaderParamInformant.h"
#include "ui/NDefaultSplashCinematic.h"

class NMesh;
class NResSensCamera;

// The maker-logo splash that opens the program: for five seconds the maker's logo flies in over a
// scrolling laser grid, a horizon line, a mottled star backdrop and a glow, a stinger plays, and the
// whole picture fades in from black and out again (the game's screen fade). Skippable by one press
// from its first moment. Its six quads are drawn in the render groups "LGI Backdrop" to
// "LGI Final Logo"; every layer's material leaves the parameters it does not answer to this splash.
//
// The timeline: a key k is the moment LeadIn + Span x k seconds after the start; the layers read the
// normalized time n = (elapsed - LeadIn) / (limit - Tail - LeadIn), limited to [0, 1].
class DrellwickIntroSplash_LaserGrid : public NDefaultSplashCinematic, public NShaderParamInformant
{
public:
	static constexpr float DurationSeconds = 5.0f;
	static constexpr const char* StingerFile = "drellwick4.wav";
	static constexpr const char* StingerName = "Drellwick Stinger";
	static constexpr int QuadCount = 6;

	// The settings of a timed subroutine: 5 s, input blocked, skippable at once without confirmation,
	// updated with the rendered frames.
	DrellwickIntroSplash_LaserGrid();
	// Frees what Deinit has not.
	~DrellwickIntroSplash_LaserGrid() override;

	// The camera, the stinger, a black screen, then the six quads with their materials in their groups
	// (the quads only while the renderer has a device).
	void Init() override;
	// Restores the screen fade to 1, moves the intro chain on, then unloads the stinger and frees the
	// quads (their materials and buffers) and the camera.
	void Deinit(bool endedFromOutside) override;
	// The timed subroutine's update, the stinger once past its key, and the screen fade.
	bool Update(float time, float dt) override;
	// "wvpMat" (the camera's view-projection), "worldMat" (identity), "camPos", "MeshModColor",
	// "ModColor", "DeferMat_Glow", "DeferMat_Logo"; everything else to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// The moment of a key, in seconds from the start.
	float KeyTime(float key) const { return LeadIn + Span * key; }
	// The smoothed envelope of four keys (in start, in end, out start, out end) at the elapsed time.
	float Envelope(const float (&keys)[4]) const;
	float GetScreenFade() const { return Envelope(ScreenFadeKeys); }
	// The flight's progress: 0 to 1 along the slowing half of the smootherstep curve.
	float GetMotion() const;
	// n and the motion phase e of the layers' materials.
	float GetNormalizedTime() const;
	float GetMotionPhase() const;
	// The glow's and the logo's flight: a scale shrinking from base by shrink x the motion, rising
	// by 0.22 (lowered on screens narrower than 4:3).
	NMat4 GetFlightMatrix(float base, float shrink) const;
	// a / (4/3) for a render aspect a below 4:3, else 1.
	static float AspectFit(float aspect);

	// Owned; made by Init, freed by Deinit: backdrop, grid, horizon, glow, logo, final logo.
	NMesh* Quads[QuadCount] = {};
	NResSensCamera* Camera = nullptr;
	bool StingerPlayed = false;
	float LeadIn = 0.2f;
	float Tail = 0.05f;
	float Span = 4.75f;
	float ScreenFadeKeys[4] = {0.0f, 0.05f, 0.95f, 1.0f};
	float MeshColorKeys[4] = {0.0f, 0.4f, 0.55f, 0.85f};
	float ColorKeys[4] = {0.45f, 0.6f, 0.9f, 1.0f};
	float MotionKeys[2] = {0.0f, 0.5f};
	float StingerKey = 0.05f;

	// The render groups of the quads, in drawing order.
	static const char* const GroupNames[QuadCount];

private:
	void FreeResources();
};
