/*
 * Supplies the shaders and parameter values for the television's glass, its casing and the plain
 * picture without the tube effect. Each constructor loads a shader set under a fixed name, and its
 * destructor unloads it by that name. When the renderer asks for a parameter, a material answers
 * the names it knows, shares the camera names through SetCameraParam, and passes the rest to its
 * base class.
 */
#include "crt/TavrinCRTMaterials.h"

#include "core/NVector.h"
#include "crt/CRTPictureHost.h"
#include "crt/CRTSettings.h"
#include "presentation/NGameView.h"
#include "render/NCamera.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{
const char* const ScreenShaderName = "Screen Shader";
const char* const MonitorShaderName = "Monitor Shader";
const char* const NoCRTShaderName = "No CRT Shader";
const char* const ScreenLookupName = "Screen Lookup";

void UnloadShader(const char* name)
{
	// Once the renderer is gone there is nothing to unload from, so a material may be deleted
	// after it.
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadShader(NHashedString(name));
}
} // namespace

bool SetCameraParam(NShaderParamMapping* mapping, bool withPosition)
{
	static const NHashedString Near("nearPlaneDepth"), InvRange("invNearFarPlaneDepth"), Position("camPos");
	const NHashedString name = mapping->Name;
	// With withPosition false, "camPos" is reported as not handled, so the caller's base class
	// gets to answer it.
	const bool isNear = name == Near, isRange = name == InvRange, isPosition = withPosition && name == Position;
	if (!isNear && !isRange && !isPosition)
		return false;
	const NCamera* camera = NGameView::Get().GetCamera();
	// Without a camera the name still counts as answered, though no value is set, so the caller
	// does not go on to its base class.
	if (camera == nullptr)
		return true;
	if (isNear)
		mapping->SetFloatValue(camera->NearPlane);
	else if (isRange)
		mapping->SetFloatValue(1.0f / (camera->FarPlane - camera->NearPlane));
	else
		mapping->SetVectorValue(NVec4(camera->Pos.x, camera->Pos.y, camera->Pos.z, 0.0f));
	return true;
}

ScreenMaterial::ScreenMaterial(EEnforcement) : CRTBaseMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader("screen.fxo", NHashedString(ScreenShaderName));
	SetDefaultTechnique(shader, NHashedString("Screen"));
}

ScreenMaterial::~ScreenMaterial()
{
	UnloadShader(ScreenShaderName);
}

bool ScreenMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString LookupMap("screenLookupMap"), RcpLookupSize("RcpLookupSize");
	if (mapping != nullptr && SetCameraParam(mapping, true))
		return true;
	if (mapping != nullptr && mapping->Name == LookupMap)
	{
		mapping->SetStringValue(NHashedString(ScreenLookupName));
		return true;
	}
	if (mapping != nullptr && mapping->Name == RcpLookupSize)
	{
		// The look-up follows the render size as the glass's own target does; until it is known, the
		// size drawn at now stands for it.
		int width = 0, height = 0;
		if (NTexture* lookup = NTexMgr::GetInstance()->get(NHashedString(ScreenLookupName));
		    lookup != nullptr && lookup->Target != nullptr)
		{
			width = lookup->Target->Width;
			height = lookup->Target->Height;
		}
		else if (NRenderer* renderer = NRenderer::Instance)
		{
			width = renderer->RenderWidth;
			height = renderer->RenderHeight;
		}
		// The reciprocals are the size of one texel: 1920 x 1080 gives 1/1920 and 1/1080. A size
		// that is not positive gives 0 rather than a division by zero.
		mapping->SetVectorValue(
		    NVec4(width > 0 ? 1.0f / (float)width : 0.0f, height > 0 ? 1.0f / (float)height : 0.0f, 0.0f, 0.0f));
		return true;
	}
	return CRTBaseMaterial::SetParam(mapping, pass, informant);
}

MonitorMaterial::MonitorMaterial(EEnforcement) : CRTBaseMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader("monitor.fxo", NHashedString(MonitorShaderName));
	SetDefaultTechnique(shader, NHashedString("MonitorTech"));
}

MonitorMaterial::~MonitorMaterial()
{
	UnloadShader(MonitorShaderName);
}

bool MonitorMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Colour("MonitorColor");
	if (mapping != nullptr && mapping->Name == Colour)
	{
		// The setting is read at each request, so a change shows without rebuilding the material.
		// One value fills all three channels, which keeps the colour grey.
		const float b = CRTSettings::Float("Lighting", "BorderBrightness");
		mapping->SetVectorValue(NVec4(b, b, b, 0.0f));
		return true;
	}
	if (mapping != nullptr && SetCameraParam(mapping, true))
		return true;
	return CRTBaseMaterial::SetParam(mapping, pass, informant);
}

NoCRTMaterial::NoCRTMaterial(EEnforcement) : GameSceneMaterial(EEnforcement_None)
{
	noCRTShader = NRenderer::GetInstance()->loadShader("nocrt.fxo", NHashedString(NoCRTShaderName));
	SetDefaultTechnique(noCRTShader, NHashedString("NoCRT"));
	UpdateTechnique();
}

NoCRTMaterial::~NoCRTMaterial()
{
	UnloadShader(NoCRTShaderName);
}

void NoCRTMaterial::UpdateTechnique()
{
	if (noCRTShader == nullptr)
		return;
	// Either setting alone is enough for point sampling. The technique is chosen only when this
	// runs, so it must be called again after one of them changes.
	const bool point =
	    CRTSettings::Float("CRT", "PixelSharpness") >= 1.0f || CRTSettings::Bool(nullptr, "HighPerfMode");
	SetDefaultTechnique(noCRTShader, NHashedString(point ? "NoCRTPointSample" : "NoCRT"));
}

NVec4 NoCRTMaterial::PictureFit(float a, float p)
{
	// This is 256 / 240, the shape of the game screen; times the pixel aspect p it gives the
	// picture's own aspect, to be compared with the render aspect a.
	const float r = 1.0666667f;
	if (a >= p * r)
	{
		// On a wider screen, a = 1.7778 and p = 1 give s = 1.6667 and an offset of -0.3333.
		// Coordinates 0 to 1 then become -0.3333 to 1.3333, so the picture fills the middle 60 %
		// of the width.
		const float s = a / r / p;
		return NVec4(s, 1.0f, (1.0f - s) * 0.5f, 0.0f);
	}
	// On a narrower screen the height is scaled instead: a = 0.8 and p = 1 give s = 1.3333 and an
	// offset of -0.1667.
	const float s = p * (r / a);
	return NVec4(1.0f, s, 0.0f, (1.0f - s) * 0.5f);
}

bool NoCRTMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Overscan("overscan"), UVScalar("UVScalar"), UVOffset("UVOffset"),
	    CompFrame("compFrameMap");
	if (mapping == nullptr)
		return GameSceneMaterial::SetParam(mapping, pass, informant);
	const NHashedString name = mapping->Name;
	// The shader gets the reciprocal: a setting of 1.25 is passed as 0.8. The setting must not be
	// 0.
	if (name == Overscan)
		mapping->SetFloatValue(1.0f / CRTSettings::Float("CRT", "Overscan"));
	else if (name == UVScalar || name == UVOffset)
	{
		const NVec4 fit = PictureFit(NGameView::Get().GetRenderAspect(), CRTPictureHost::PixelAspectRatio());
		// PictureFit packs the scale in x and y and the offset in z and w; each parameter takes
		// its own half.
		mapping->SetVectorValue(name == UVScalar ? NVec4(fit.x, fit.y, 0.0f, 0.0f) : NVec4(fit.z, fit.w, 0.0f, 0.0f));
	}
	else if (name == CompFrame)
		mapping->SetStringValue(NHashedString("Fade Frame"));
	else if (SetCameraParam(mapping, false))
		return true;
	else
		return GameSceneMaterial::SetParam(mapping, pass, informant);
	return true;
}
