/*
 * Runs two logo splashes whose look is worked out from elapsedTime and timeLimit. Init builds the
 * renderables and makes the splash the deferred informant of each material, so parameters a
 * material does not answer itself come to SetParam, which computes the fade colours on demand. The
 * second splash also drives a camera, a grid mask and the scene fade from Update. Deinit and the
 * destructors both free through FreeMesh, which clears the pointers, so the second call finds
 * nothing left to free.
 */
#include "ui/NDrellwickIntroSplashShiny.h"

#include <cmath>

#include "audio/NAudioMgr.h"
#include "core/NMat4.h"
#include "presentation/NGameView.h"
#include "presentation/NResSensCamera.h"
#include "render/NM3D.h"
#include "render/NMesh.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NDrellwickMaterial.h"

using NDrellwick::Clamp01;
using NDrellwick::Smooth;

namespace
{

// The distance from the logo at which the camera's view spans twice this many units.
const float ViewHalfSpan = 2.3576908f;

NVec4 Grey(float level)
{
	const float v = Smooth(level);
	return NVec4(v, v, v, 1.0f);
}

} // namespace

NDrellwickIntroSplash::NDrellwickIntroSplash()
{
	timeLimit = 2.5f;
	blocksInput = true;
	skipDelay = 0.0f;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	updateMask = 2;
}

NDrellwickIntroSplash::~NDrellwickIntroSplash()
{
	NDrellwick::FreeMesh(LogoQuad);
}

void NDrellwickIntroSplash::Init()
{
	NDefaultSplashCinematic::Init();
	// Without a render device there is nothing to draw with.
	if (!NRenderer::GetInstance()->IsInitialised())
		return;
	LogoQuad = NDrellwick::BuildLogoQuad();
	NDrellwickMaterial* material = new NDrellwickMaterial(EEnforcement_None);
	material->SetDeferredSPI(this);
	LogoQuad->Material = material;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(LogoQuad, NGameView::Get().GetDefaultTitleScreenGroupName());
}

void NDrellwickIntroSplash::Deinit(bool endedFromOutside)
{
	NDefaultSplashCinematic::Deinit(endedFromOutside);
	NDrellwick::FreeMesh(LogoQuad);
}

bool NDrellwickIntroSplash::Update(float time, float dt)
{
	return NDefaultSplashCinematic::Update(time, dt);
}

// With the 2.5 s limit f is 0.75: the level rises from 0.2 s to 0.95 s, stays at 1 until 1.75 s
// and reaches 0 at 2.5 s.
float NDrellwickIntroSplash::GetFadeLevel() const
{
	const float t = elapsedTime;
	const float total = timeLimit;
	if (t <= 0.2f)
		return 0.0f;
	const float f = 0.3f * total;
	if (t <= 0.2f + f)
		return (t - 0.2f) / f;
	if (t >= total - f)
		return (total - t) / f;
	return 1.0f;
}

bool NDrellwickIntroSplash::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString ModColor("ModColor");
	if (mapping->Name != ModColor)
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	mapping->SetVectorValue(Grey(GetFadeLevel()));
	return true;
}

NDrellwickIntroSplashShiny::NDrellwickIntroSplashShiny()
{
	timeLimit = 4.5f;
	blocksInput = true;
	skipDelay = 0.0f;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	updateMask = 2;
}

NDrellwickIntroSplashShiny::~NDrellwickIntroSplashShiny()
{
	FreeResources();
}

void NDrellwickIntroSplashShiny::FreeResources()
{
	NDrellwick::FreeMesh(LogoQuad);
	NDrellwick::FreeMesh(LogoMesh);
	delete LogoCamera;
	LogoCamera = nullptr;
}

void NDrellwickIntroSplashShiny::Init()
{
	NDefaultSplashCinematic::Init();
	NGameView& view = NGameView::Get();
	NRenderer* renderer = NRenderer::GetInstance();

	// Without a render device there is nothing to draw with: the run keeps its timing, camera,
	// stinger and fades.
	if (renderer->IsInitialised())
	{
		LogoQuad = NDrellwick::BuildLogoQuad();
		NDrellwickMaterial* logoMaterial = new NDrellwickMaterial(EEnforcement_None);
		logoMaterial->SetDeferredSPI(this);
		LogoQuad->Material = logoMaterial;
		renderer->AddRenderableToRenderGroup(LogoQuad, view.GetDefaultTitleScreenGroupName());

		LogoMesh = new NMesh(EEnforcement_None);
		LoadM3D(MeshFile, *LogoMesh);
		Drellwick_Mesh_Material* meshMaterial = new Drellwick_Mesh_Material(EEnforcement_None);
		meshMaterial->SetDeferredSPI(this);
		LogoMesh->Material = meshMaterial;
		renderer->AddRenderableToRenderGroup(LogoMesh, view.GetDefaultGroupName());
	}

	const int height = view.GetRenderHeight();
	// A render height of 0 would mean a division by zero, so the aspect falls back to 1.
	const float aspect = height > 0 ? (float)view.GetRenderWidth() / (float)height : 1.0f;
	LogoCamera = new NResSensCamera(90.0f, aspect, 0.1f, 100.0f);
	LogoCamera->setTargetAspectRatio(1.3333334f);
	LogoCamera->bWorldUpLock = false;
	// The screen's vertical axis is the world's x axis.
	LogoCamera->setUp(NVec3(1.0f, 0.0f, 0.0f));
	LogoCamera->setPos(NVec3(-0.425f, -0.0875f, ViewHalfSpan));
	LogoCamera->setForward(NVec3(0.0f, 0.0f, -1.0f));

	NAudioMgr::GetInstance()->LoadSound(StingerFile, NHashedString(StingerName), view.GetAudioGroupSFX(), false);
	view.SetSceneFade(0.0f);
}

void NDrellwickIntroSplashShiny::Deinit(bool endedFromOutside)
{
	// The fade is restored before the base Deinit moves the chain on; done later, it could
	// overwrite a fade set by whatever follows.
	NGameView::Get().SetSceneFade(1.0f);
	NDefaultSplashCinematic::Deinit(endedFromOutside);
	NAudioMgr::GetInstance()->UnloadSound(NHashedString(StingerName));
	FreeResources();
}

bool NDrellwickIntroSplashShiny::Update(float time, float dt)
{
	const bool result = NDefaultSplashCinematic::Update(time, dt);
	const float t = elapsedTime;
	const float total = timeLimit;
	const float d = total - 0.25f;
	// With 4.5 s in all, d is 4.25 and g is 1.9, so the flight runs from 0.2 s to 1.9 s.
	const float g = 0.4f * d + 0.2f;

	if (t > 0.2f && !StingerPlayed)
	{
		StingerPlayed = true;
		NAudioMgr::GetInstance()->PlaySound(NHashedString(StingerName), false);
	}

	const float h = t <= g ? Clamp01((t - 0.2f) / (g - 0.2f)) : 1.0f;
	if (LogoMesh != nullptr && LogoMesh->Material != nullptr)
		static_cast<Drellwick_Mesh_Material*>(LogoMesh->Material)->MaskProgress = h;

	const float s = Smooth(h);
	const float fov = 120.0f - 115.0f * s;
	// This is the distance at which the view spans the same width whatever the field of view:
	// about 1.36 units at 120 degrees and 54 at 5 degrees, which stays inside the camera's far
	// plane of 100.
	const float distance = ViewHalfSpan / std::tan(fov * 0.017453292f * 0.5f);
	const NVec3 target(-0.425f * s, -0.0875f * s, 0.0f);
	// The start is pulled in to 31% of that distance, about 0.42 units; the full distance applies
	// only at the end of the flight.
	const float reach = distance * (0.31f + 0.69f * s);
	// The angle falls from half a turn to none, so the camera starts on the negative z side of the
	// target and ends on the positive one.
	const float angle = 3.1415927f - 3.1415927f * s;
	const NVec3 offset = NVec3(0.0f, 0.0f, reach) * CreateRotationMatrixX(angle);
	if (LogoCamera != nullptr)
	{
		LogoCamera->setFOV(fov);
		LogoCamera->setPos(target + offset);
		LogoCamera->lookAt(target);
	}

	float j;
	if (t <= g)
	{
		j = Clamp01((t - 0.2f) / (g - 0.2f));
	}
	else
	{
		// Here k is 4.45 and l is 3.175, and the fade falls from 1 to 0 between them: at 3.8125 s
		// j is 0.5. The last 0.05 s stay at 0.
		const float k = total - 0.05f;
		const float l = k - 0.3f * d;
		j = t >= l ? Clamp01((t - k) / (l - k)) : 1.0f;
	}
	NGameView::Get().SetSceneFade(Smooth(j));
	return result;
}

float NDrellwickIntroSplashShiny::GetMeshFadeLevel() const
{
	const float t = elapsedTime;
	// With the 4.5 s limit m is 1.275: the 3D logo brightens from 0.2 s to 1.475 s, then darkens
	// at once and reaches 0 at 2.75 s.
	const float m = 0.3f * (timeLimit - 0.25f);
	if (t <= 0.2f + m)
		return Clamp01((t - 0.2f) / m);
	return Clamp01(((0.2f + 2.0f * m) - t) / m);
}

float NDrellwickIntroSplashShiny::GetLogoFadeLevel() const
{
	const float t = elapsedTime;
	const float d = timeLimit - 0.25f;
	// The flat logo starts at about 1.156 s, while the 3D one is still brightening, and is full at
	// about 2.431 s, before the other has gone. It darkens from 3.175 s to 4.45 s, in step with
	// the scene fade.
	const float m = 0.3f * d;
	if (t <= 0.2f + 2.0f * m)
		return Clamp01((t - (0.225f * d + 0.2f)) / m);
	const float l = timeLimit - 0.05f;
	return t >= l - m ? Clamp01((l - t) / m) : 1.0f;
}

bool NDrellwickIntroSplashShiny::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                          NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), World("worldMat"), CamPos("camPos"), MeshMod("MeshModColor"),
	    Mod("ModColor");
	const NHashedString name = mapping->Name;
	// The flat logo's material answers this name itself, so the camera's matrix serves the 3D
	// logo. The identity is used when there is no camera.
	if (name == Wvp)
	{
		mapping->SetMatrixValue(LogoCamera != nullptr ? LogoCamera->getViewProjMatrix() : CreateScaleMatrix(1.0f));
	}
	else if (name == World)
	{
		// The logo itself is not moved; the flight is all camera movement.
		mapping->SetMatrixValue(CreateScaleMatrix(1.0f));
	}
	else if (name == CamPos)
	{
		const NVec3 p = LogoCamera != nullptr ? LogoCamera->Pos : NVec3();
		mapping->SetVectorValue(NVec4(p.x, p.y, p.z, 0.0f));
	}
	else if (name == MeshMod)
	{
		mapping->SetVectorValue(Grey(GetMeshFadeLevel()));
	}
	else if (name == Mod)
	{
		mapping->SetVectorValue(Grey(GetLogoFadeLevel()));
	}
	else
	{
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	}
	return true;
}
