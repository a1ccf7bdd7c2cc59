#pragma once

#include "presentation/NResolutionSensitive.h"
#include "render/NFont.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NDefaultSplashCinematic.h"

// The notice's font: the engine font under its own class name, loaded from "Calibri_24_1024.uv".
class CalibriFont : public NFont
{
	NRTTI_DECLARE(CalibriFont, NFont)

public:
	explicit CalibriFont(EEnforcement) : NFont(EEnforcement_None) {}
	~CalibriFont() override = default;
};

// The notice font's screen material. Build it with NHUDMaterialFactory::BuildHUDMaterial.
class CalibriFontMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(CalibriFontMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "Calibri_24_1024.dds";
	static constexpr const char* ClassElemTexName = "FONT_Calibri_24_1024";

	explicit CalibriFontMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~CalibriFontMaterial() override = default;
};

// A start-up notice for players of a public test build: white text fitted to the screen in the HUD
// group, the picture fading in from black and, near its two-minute end, out again. Skippable from
// 3 s with a 4-second confirmation. Nothing queues it; it can be queued among the intro cinematics.
class PublicTestIntroSplash : public NDefaultSplashCinematic, public NResolutionSensitive
{
public:
	static constexpr const char* SplashName = "Intro Splash Cinematic (PUBLIC_TEST_BUILD)";
	static constexpr const char* FontMapping = "Calibri_24_1024.uv";
	// The most fitting steps of one update.
	static constexpr int FitStepsPerUpdate = 5;

	PublicTestIntroSplash();
	// Frees what Deinit has not.
	~PublicTestIntroSplash() override;

	// A black screen, the notice's font with its material in the HUD group.
	void Init() override;
	// The font out of its groups and freed with its material, the screen fade back to 1, then the
	// intro chain moves on.
	void Deinit(bool endedFromOutside) override;
	// The timed subroutine's update, then up to five fitting steps, the notice queued at the current
	// scale, and the screen fade.
	bool Update(float time, float dt) override;
	// Restarts the fit from scale 1.
	void ResolutionChanged(int width, int height) override;

	// The screen fade at the elapsed time: in over 30 % of the time after 0.2 s, out over the same
	// before the last 0.05 s.
	float GetScreenFade() const;
	// One bisection step of the fit (measuring at the current scale).
	void FitStep();

	// The notice, UTF-8.
	static const char* const NoticeText;

	NFont* Font = nullptr;
	float TextScale = 1.0f;
	float LowestFit = 0.0f;
	float HighestTried = 1.0f;
	bool bFitSettled = false;

private:
	void FreeFont();
};
