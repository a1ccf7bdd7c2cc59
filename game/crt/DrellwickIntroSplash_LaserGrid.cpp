/*
 * Plays a timed logo splash made of six quads, a stinger sound and a scene fade. Init creates the
 * camera, sound and quads, Update triggers the stinger and sets the fade, and Deinit restores the
 * fade and releases everything. The animation is not stored: when the renderer asks for a
 * parameter, SetParam works out colours and flight matrices from the elapsed time. The materials
 * receive a pointer to the splash, which owns the quads and frees them itself.
 */
#include "crt/DrellwickIntroSplash_LaserGrid.h"

#include "app/NBaseGame.h"
#include "audio/NAudioMgr.h"
#include "audio/NAudioInterface.h"
#include "crt/LGIMaterials.h"
#include "presentation/NGameView.h"
#include "presentation/NResSensCamera.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NDrellwickMaterial.h"

using NDrellwick::Clamp01;
using NDrellwick::Smooth;

// Runs parallel to Quads: Init puts quad i into group i, so the order must match the material
// assignments there.
const char* const DrellwickIntroSplash_LaserGrid::GroupNames[QuadCount] = {
    "LGI Backdrop", "LGI Grid", "LGI Horizon", "LGI Glow", "LGI Logo", "LGI Final Logo"};

DrellwickIntroSplash_LaserGrid::DrellwickIntroSplash_LaserGrid()
{
	timeLimit = DurationSeconds;
	blocksInput = true;
	skipDelay = 0.0f;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	updateMask = 4;
}

DrellwickIntroSplash_LaserGrid::~DrellwickIntroSplash_LaserGrid()
{
	FreeResources();
}

// Called from both Deinit and the destructor. The camera pointer is cleared so that the second
// call deletes nothing.
void DrellwickIntroSplash_LaserGrid::FreeResources()
{
	for (NMesh*& quad : Quads)
		NDrellwick::FreeMesh(quad);
	delete Camera;
	Camera = nullptr;
}

// Rises between the first two keys, holds 1 until the third and falls until the fourth. The keys
// must ascend, and each ramp needs two different times, because their difference is the divisor.
float DrellwickIntroSplash_LaserGrid::Envelope(const float (&keys)[4]) const
{
	const float t = elapsedTime;
	const float a = KeyTime(keys[0]), b = KeyTime(keys[1]), c = KeyTime(keys[2]), d = KeyTime(keys[3]);
	if (t <= b)
		return Smooth(Clamp01((t - a) / (b - a)));
	// Both differences are negative during the fall, so the ratio runs from 1 to 0: with c at 5 s
	// and d at 7 s, 6 s gives -1 / -2 = 0.5. Past d the clamp keeps it at 0.
	if (t >= c)
		return Smooth(Clamp01((t - d) / (c - d)));
	return 1.0f;
}

float DrellwickIntroSplash_LaserGrid::GetMotion() const
{
	const float start = KeyTime(MotionKeys[0]), end = KeyTime(MotionKeys[1]);
	const float m = Clamp01((elapsedTime - start) / (end - start));
	// Uses just the upper half of the smoothing curve: m from 0 to 1 is passed as 0.5 to 1.
	// Doubling the result and subtracting 1 stretches an output of 0.5 to 1 back to 0 to 1.
	return 2.0f * Smooth((m + 1.0f) * 0.5f) - 1.0f;
}

float DrellwickIntroSplash_LaserGrid::GetNormalizedTime() const
{
	// Leaves the lead-in and the tail out of the span: with a limit of 10, a lead-in of 1 and a
	// tail of 2, 4.5 s is 3.5 / 7 = 0.5.
	return Clamp01((elapsedTime - LeadIn) / (timeLimit - Tail - LeadIn));
}

float DrellwickIntroSplash_LaserGrid::GetMotionPhase() const
{
	// Linear progress between the motion keys, without the easing that GetMotion applies.
	return Clamp01((GetNormalizedTime() - MotionKeys[0]) / (MotionKeys[1] - MotionKeys[0]));
}

float DrellwickIntroSplash_LaserGrid::AspectFit(float aspect)
{
	const float fourThirds = 4.0f / 3.0f;
	// Only screens narrower than 4:3 are reduced: an aspect of 1 gives 0.75, while 16:9 gives 1.
	return aspect < fourThirds ? aspect / fourThirds : 1.0f;
}

NMat4 DrellwickIntroSplash_LaserGrid::GetFlightMatrix(float base, float shrink) const
{
	const float s = GetMotion();
	// As the motion goes from 0 to 1 the glow shrinks from 3.5 and the logo from 4.0, and both
	// arrive at 0.615. Changing one pair of numbers in SetParam alone would make them end at
	// different sizes.
	const float g = base - shrink * s;
	const float y = s * 0.22f * AspectFit(NGameView::Get().GetRenderAspect());
	return CreateScaleMatrix(NVec3(g, g, g)) * CreateTranslationMatrix(NVec3(0.0f, y, 0.0f));
}

void DrellwickIntroSplash_LaserGrid::Init()
{
	NDefaultSplashCinematic::Init();
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->OnRenderPipelineChanged();
	NGameView& view = NGameView::Get();

	const int width = view.GetRenderWidth(), height = view.GetRenderHeight();
	// The height test avoids a division by zero and falls back to a square aspect.
	Camera = new NResSensCamera(60.0f, height > 0 ? (float)width / (float)height : 1.0f, 0.1f, 100.0f);
	Camera->setTargetAspectRatio(4.0f / 3.0f);
	Camera->bWorldUpLock = false;
	Camera->setUp(NVec3(1.0f, 0.0f, 0.0f));
	Camera->setPos(NVec3(0.0f, 0.0f, 4.08364f));
	Camera->setForward(NVec3(0.0f, 0.0f, -1.0f));
	// Comes after the forward vector, since the pitch tilts the direction set there.
	Camera->adjustPitch(-0.14451326f);

	// Loaded before the renderer check, so the stinger is available without a device as well.
	NAudioMgr::GetInstance()->LoadSound(StingerFile, NHashedString(StingerName), view.GetAudioGroupSFX(), false);
	view.SetSceneFade(0.0f);

	// Without a render device there is nothing to draw with: the timing, stinger and fades still run.
	NRenderer* renderer = NRenderer::GetInstance();
	if (!renderer->IsInitialised())
		return;
	// Stops one short of the count, because the last slot takes the engine's logo quad.
	for (int i = 0; i < QuadCount - 1; ++i)
	{
		Quads[i] = new NMesh(EEnforcement_None);
		NPrimGen::CreateQuad(*Quads[i], 1, 1);
	}
	// The engine's logo picture is laid out for the engine's own logo quad, which it gets.
	Quads[QuadCount - 1] = NDrellwick::BuildLogoQuad();
	Quads[0]->Material = new LGIMaterial_Backdrop(EEnforcement_None, this);
	Quads[1]->Material = new LGIMaterial_Grid(EEnforcement_None, this);
	Quads[2]->Material = new LGIMaterial_Horizon(EEnforcement_None, this);
	Quads[3]->Material = new LGIMaterial_Glow(EEnforcement_None, this);
	Quads[4]->Material = new LGIMaterial_Logo(EEnforcement_None, this);
	Quads[5]->Material = new NDrellwickMaterial(EEnforcement_None);
	for (int i = 0; i < QuadCount; ++i)
	{
		// Registers the splash as a parameter source, which is how SetParam below comes to supply
		// the camera, colour and flight values.
		static_cast<NMaterial*>(Quads[i]->Material)->SetDeferredSPI(this);
		renderer->AddRenderableToRenderGroup(Quads[i], NHashedString(GroupNames[i]));
	}
}

void DrellwickIntroSplash_LaserGrid::Deinit(bool endedFromOutside)
{
	// Init set the scene fade to 0 and Update kept rewriting it; without this the scene would stay
	// at the last value written.
	NGameView::Get().SetSceneFade(1.0f);
	NDefaultSplashCinematic::Deinit(endedFromOutside);
	NAudioMgr::GetInstance()->UnloadSound(NHashedString(StingerName));
	FreeResources();
}

bool DrellwickIntroSplash_LaserGrid::Update(float time, float dt)
{
	const bool result = NDefaultSplashCinematic::Update(time, dt);
	// Tests for being past the key rather than at it, so a long frame cannot skip the sound.
	if (elapsedTime > KeyTime(StingerKey) && !StingerPlayed)
	{
		// Set before playing, so a sound that fails to start is not tried again on every update.
		StingerPlayed = true;
		if (NAudioInterface* sound = NAudioMgr::GetInstance()->PlaySound(NHashedString(StingerName), false))
			sound->SetVolume(0.425f);
	}
	NGameView::Get().SetSceneFade(GetScreenFade());
	return result;
}

// Needs a valid mapping, as its name is read at once. Names not handled here go on to the
// informant base.
bool DrellwickIntroSplash_LaserGrid::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                              NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), World("worldMat"), CamPos("camPos"), MeshMod("MeshModColor"),
	    Mod("ModColor"), Glow("DeferMat_Glow"), Logo("DeferMat_Logo");
	const NHashedString name = mapping->Name;
	// Without a camera the matrix falls back to a unit scale, and the position below to a default
	// vector.
	if (name == Wvp)
		mapping->SetMatrixValue(Camera != nullptr ? Camera->getViewProjMatrix() : CreateScaleMatrix(1.0f));
	else if (name == World)
		mapping->SetMatrixValue(CreateScaleMatrix(1.0f));
	else if (name == CamPos)
	{
		const NVec3 p = Camera != nullptr ? Camera->Pos : NVec3();
		mapping->SetVectorValue(NVec4(p.x, p.y, p.z, 0.0f));
	}
	else if (name == MeshMod || name == Mod)
	{
		// The two colour names differ only in their key set. The envelope dims red, green and blue
		// alike and leaves the fourth component at 1: 0.5 gives (0.5, 0.5, 0.5, 1).
		const float e = Envelope(name == Mod ? ColorKeys : MeshColorKeys);
		mapping->SetVectorValue(NVec4(e, e, e, 1.0f));
	}
	else if (name == Glow)
		mapping->SetMatrixValue(GetFlightMatrix(3.5f, 2.885f));
	else if (name == Logo)
		mapping->SetMatrixValue(GetFlightMatrix(4.0f, 3.385f));
	else
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	return true;
}
