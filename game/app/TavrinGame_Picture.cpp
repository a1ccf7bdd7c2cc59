// The picture and camera settings: pixel aspect, filmic scalar, effective field of view, the monitor
// camera's placement and the shaky camera.
#include <cfloat>
#include <cmath>

#include "app/TavrinGame.h"
#include "core/NWander.h"
#include "data/NConfigFile.h"
#include "render/NCamera.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "sequences/Staging_Ending.h"
#include "sequences/Staging_GameOver.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// Turns the CRT settings and the state of menus and cinematics into one filmic scalar, and derives
// the camera's field of view, distance and shake from it. GetModifiedFilmicScalar is the source:
// GetEffectiveCameraFOV blends with it, OnSetFOV places the camera by the result, and
// UpdateWandering scales its shake by it. Settings are read anew on each call, so nothing is
// cached here. UpdateWandering ends in OnSetFOV, so a shaken camera is also repositioned.
const float DegToRad = 0.017453292f;
const float RadToDeg = 57.295776f;

float CRTFloat(const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString("CRT"), NHashedString(name));
}

bool SubroutineRuns(const char* name)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::Instance;
	return subroutines != nullptr && subroutines->IsSubroutineRunning(NHashedString(name));
}

} // namespace

bool TavrinGame::UseCRTSim()
{
	NConfigFile* config = NConfigFile::GetInstance();
	return config->GetVariableValue_Bool(NHashedString("CRT"), NHashedString("Sim")) &&
	       !config->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
}

float TavrinGame::GetPixelAspectRatio()
{
	return CRTFloat(UseCRTSim() ? "PixelAspectRatioCRT" : "PixelAspectRatioNoCRT");
}

// Without the CRT simulation this answers 0 at once, so neither the two stagings below nor
// ForceCameraEffects can raise it.
float TavrinGame::GetModifiedFilmicScalar()
{
	if (!UseCRTSim())
		return 0.0f;
	NConfigFile* config = NConfigFile::GetInstance();
	const NMenuMgr* menus = NMenuMgr::Instance;
	const int stack = menus != nullptr ? static_cast<int>(menus->Menus.Count) : 0;
	const bool opening = menus != nullptr && menus->IsAnyMenuOpening();
	float r = 0.0f;
	if (stack > 0 || opening || SubroutineRuns("Intro Splash Cinematic") ||
	    SubroutineRuns("Intro Splash Cinematic (PUBLIC_TEST_BUILD)") || SubroutineRuns("Tavrin Intro Sequence") ||
	    SubroutineRuns("The Attract Mode") || IntroCinematics.Count != 0)
	{
		const float ce = CRTFloat("CameraEffects");
		float op = menus != nullptr ? menus->GetOpacity() : 0.0f;
		const float bop = menus != nullptr ? menus->GetOpacityForBackdrop(true) : 0.0f;
		if (stack == 1 && menus->Menus.Data[0]->IsTitleScreenMenu())
			op = 1.0f;
		if (stack == 0 && opening)
			op = menus->HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame();
		// Outside DevMode a second menu drops the menu opacity, leaving the backdrop's. With two
		// menus, op 0.8, bop 0.5 and ce 0.6, the result is 0.5 * 0.6 = 0.3; in DevMode it is 0.8 *
		// 0.6 = 0.48.
		if (config->GetVariableValue_Bool(gNullStr, NHashedString("DevMode")))
		{
			if (stack >= 3)
				op = 1.0f;
		}
		else if (stack >= 2)
			op = 0.0f;
		if (menus != nullptr && menus->IsClosingAll())
			op = menus->GetOpacity();
		r = std::fmax(op, bop) * ce;
		// The floor keeps the scalar above zero while a menu or cinematic is up, so the "> 0"
		// tests in UpdateWandering and ConfigCallback_CameraEffects still pass at zero opacity.
		r = std::fmax(r, 0.0001f);
	}
	// The running game-over card, then the running ending, have their say whether or not the look applied.
	if (NSubroutineMgr* subroutines = NSubroutineMgr::Instance)
	{
		if (auto* gameOver = dynamic_cast<Staging_GameOver*>(
		        subroutines->GetSubroutine(NHashedString(Staging_GameOver::Name, false))))
			gameOver->OverrideFilmicScalar(r);
		if (auto* ending =
		        dynamic_cast<Staging_Ending*>(subroutines->GetSubroutine(NHashedString(Staging_Ending::Name, false))))
			ending->OverrideFilmicScalar(r);
	}
	if (config->GetVariableValue_Bool(NHashedString("CRT"), NHashedString("ForceCameraEffects")))
		return CRTFloat("CameraEffects");
	return r;
}

// Blends the tangents of the half angles, not the angles, so the visible extent changes linearly
// with the scalar. With 60 and 90 degrees and a scalar of 0.5, the tangents 0.577 and 1 give
// 0.789, about 76.5 degrees.
float TavrinGame::GetEffectiveCameraFOV()
{
	const float tn = std::tan(CRTFloat("NormalFOV") * 0.5f * DegToRad);
	const float tf = std::tan(CRTFloat("FilmicFOV") * 0.5f * DegToRad);
	const float s = GetModifiedFilmicScalar();
	return 2.0f * std::atan(tn + s * (tf - tn)) * RadToDeg;
}

void TavrinGame::OnSetFOV()
{
	NCamera* camera = GetCamera();
	if (camera == nullptr)
		return;
	const float a = GetEffectiveCameraFOV() * 0.5f * DegToRad;
	// The cotangent of the half angle: at this distance the view's half extent at x = 0 is 1
	// whatever the field of view. 90 degrees gives d = 1, 60 degrees about 1.73.
	const float d = std::cos(a) * (1.0f / std::sin(a));
	camera->setPos(NVec3(-d, 0.0f, 0.0f));
	// Capped at 1 and kept below d, so the near plane stays in front of x = 0 even when a wide
	// view brings the camera close.
	camera->setNearClip(0.99f * d < 1.0f ? 0.99f * d : 1.0f);
	camera->setFarClip(d + 10.0f);
}

void TavrinGame::UpdateWandering(bool force)
{
	NCamera* camera = GetCamera();
	if (camera != nullptr)
	{
		// Reset before the early return, so the adjustments below do not add up from call to call
		// and the camera stands straight once the shake stops.
		camera->setForward(NVec3(1.0f, 0.0f, 0.0f));
		camera->setUp(NVec3(0.0f, 0.0f, 1.0f));
	}
	const float s = GetModifiedFilmicScalar();
	if (camera == nullptr || shakyCamWander1 == nullptr || !(s > 0.0f || force))
		return;
	NWander* wanders[3] = {shakyCamWander1, shakyCamWander2, shakyCamWander3};
	const float speed = CRTFloat("ShakyCamSpeed");
	const float power = CRTFloat("ShakyCamPower");
	float p[3] = {};
	float ux[3] = {};
	float uy[3] = {};
	for (int k = 0; k < 3; ++k)
	{
		if (wanders[k] == nullptr)
			continue;
		wanders[k]->SpeedScale = speed;
		const NVec2 offset = wanders[k]->GetWander();
		const float m = std::sqrt(offset.x * offset.x + offset.y * offset.y);
		// Length and direction are kept apart so that the power shapes only the strength. Offset
		// (0.3, 0.4) has length 0.5; with s = 1 and power 2 the strength is 0.25 along (0.6, 0.8).
		p[k] = static_cast<float>(std::pow(static_cast<double>(m * s), static_cast<double>(power)));
		float inv = 1.0f / m;
		// A zero offset makes the inverse infinite, and 0 times infinity is NaN; the negated test
		// catches both infinity and NaN and leaves the direction at zero.
		if (!(inv <= FLT_MAX))
			inv = 0.0f;
		ux[k] = offset.x * inv;
		uy[k] = offset.y * inv;
	}
	const float t = std::tan(GetEffectiveCameraFOV() * 0.5f * DegToRad);
	const float t0 = std::tan(
	    NConfigFile::GetInstance()->GetDefaultVariableValue_Float(NHashedString("CRT"), NHashedString("NormalFOV")) *
	    0.5f * DegToRad);
	// Yaw and pitch grow with the view's width against the default one, so the shake covers about
	// the same share of the picture. Roll looks alike at any width and goes without it.
	const float ratio = t / t0;
	const float shaky = CRTFloat("ShakyCam");
	camera->adjustYaw(ux[0] * p[0] * 6.2831855f * 0.001f * shaky * ratio);
	camera->adjustPitch(p[0] * uy[0] * 6.2831855f * 0.001f * shaky * ratio);
	camera->adjustRoll(p[1] * ux[1] * 6.2831855f * 0.0025f * CRTFloat("ShakyCamRoll"));
	camera->setFOV(2.0f * std::atan((p[2] * ux[2] * 0.025f * CRTFloat("ShakyCamFOV") + 1.0f) * t) * RadToDeg);
	OnSetFOV();
}

void TavrinGame::ConfigCallback_CameraEffects()
{
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	NRenderer* renderer = NRenderer::Instance;
	if (game == nullptr || renderer == nullptr)
		return;
	if (NRenderPassInterface* pass =
	        renderer->GetRenderPass<NRenderPassInterface>(NHashedString("Camera Effects Pass")))
		pass->bVisible = game->GetModifiedFilmicScalar() > 0.0f;
}
