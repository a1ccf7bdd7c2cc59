/*
 * Supplies the shader parameters that put the title and calibration pictures on screen. Each
 * material loads its shader and texture under fixed names when built, answers SetParam with a
 * matrix, a colour and the texture's name, and unloads by the same names when destroyed. Both take
 * their matrix from GetTitlePicturePlacement, fed with the texture's aspect, the game view's scale
 * and offset, and the menu manager's slide.
 */
#include "ui/NDefaultTitleScreenMaterial.h"

#include <algorithm>

#include "core/NColor.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexture.h"
#include "ui/NMenuMgr.h"

namespace
{

// The screen aspect at which the two branches of GetTitlePicturePlacement meet: there k is 1 and
// both give the same result.
const float FourThirds = 1.3333334f;

float Clamp01(float v)
{
	return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

float GetTexturePictureRatio(const NTexture* texture)
{
	// A ratio of 0 carries through the placement as a zero horizontal scale, so a missing picture
	// collapses to no width instead of dividing by zero.
	if (texture == nullptr || texture->Height <= 0)
		return 0.0f;
	return (float)texture->Width / (float)texture->Height;
}

NMat4 GetTitlePicturePlacement(float ratio, float screenAspect, float scale, float offset, float slide, bool limitWidth)
{
	// A screen of no height has no aspect; the picture then gets none either.
	const float r = screenAspect != 0.0f ? ratio / screenAspect : 0.0f;
	float sx, sy, tx, ty;
	if (screenAspect >= FourThirds)
	{
		sx = r;
		sy = 1.0f;
		// The slide is measured on a 4:3 frame, so a wider screen shortens it: at 16:9 a slide of
		// 1 becomes 0.75.
		tx = slide * (FourThirds / screenAspect);
		ty = offset;
	}
	else
	{
		// On a screen narrower than 4:3 the whole frame shrinks to keep fitting the width. At
		// aspect 1, k is 0.75, so height, width and offset are all multiplied by 0.75.
		const float k = screenAspect / FourThirds;
		sx = r * k;
		sy = k;
		tx = slide;
		ty = offset * k;
	}
	if (limitWidth)
	{
		// w tells how far the picture exceeds the width limit. With ratio 2 and scale 0.5 it is 1
		// / 0.9 = 1.11, so both scales are divided by 1.11 and the aspect is kept; a picture
		// within the limit is left alone and not enlarged.
		const float w = ratio * scale / 0.9f;
		if (w > 1.0f)
		{
			sx /= w;
			sy /= w;
		}
	}
	// The scale comes before the translation, so tx and ty are not multiplied by the picture's
	// scale.
	return CreateScaleMatrix(NVec3(sx * scale, sy * scale, scale)) * CreateTranslationMatrix(NVec3(tx, ty, 0.0f));
}

// The argument is ignored: the base is given EEnforcement_None whatever the caller passes.
NDefaultTitleScreenMaterial::NDefaultTitleScreenMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("TitleTech"));
	const char* file = NGameView::Get().GetDefaultTitleScreenTextureFilename();
	TitleTexture = renderer->loadTexture(file, NHashedString(TextureName), nullptr);
}

NDefaultTitleScreenMaterial::~NDefaultTitleScreenMaterial()
{
	// The pointer is only a reference, so it is dropped here and the texture is released by name
	// below.
	TitleTexture = nullptr;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	renderer->unloadTexture(NHashedString(TextureName));
}

float NDefaultTitleScreenMaterial::GetImageRatio() const
{
	return GetTexturePictureRatio(TitleTexture);
}

NMat4 NDefaultTitleScreenMaterial::GetPlacement() const
{
	NGameView& view = NGameView::Get();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	// Starts at 0 so that the title keeps the game view's own offset when the menu manager leaves
	// the value alone.
	float titleOverride = 0.0f;
	menus->OverrideTitleYOffset(titleOverride);
	return GetTitlePicturePlacement(GetImageRatio(), view.GetRenderAspect(), view.GetDefaultTitleScreenScale(),
	                                view.GetDefaultTitleScreenOffset() + titleOverride, menus->GetSlideOffset(), true);
}

NVec4 NDefaultTitleScreenMaterial::GetFadeColor(float menuAlpha)
{
	// Alpha reaches 1 at a menu alpha of about 0.618, while brightness leaves 0 only above 0.382
	// and reaches 1 at 1. At 0.5 the alpha is 0.81 and the brightness 0.19: a mostly opaque, still
	// dark picture.
	const float alpha = Clamp01(menuAlpha * 1.618034f);
	const float brightness = Clamp01((menuAlpha - 0.381966f) * 1.618034f);
	return NVec4(brightness, brightness, brightness, alpha);
}

bool NDefaultTitleScreenMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                           NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Opacity("OpacityColor"), Tex("TitleTex");
	const NHashedString name = mapping->Name;
	if (name == Wvp)
		mapping->SetMatrixValue(GetPlacement());
	else if (name == Opacity)
		mapping->SetVectorValue(GetFadeColor(NColor32f(NMenuMgr::GetInstance()->GetColor()).a));
	else if (name == Tex)
		mapping->SetStringValue(NHashedString(TextureName));
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

NDefaultCalibrationMaterial::NDefaultCalibrationMaterial(EEnforcement) : NCalibrationImageInterface(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("CalibrationTech"));
	const char* file = NGameView::Get().GetDefaultCalibrationTextureFilename();
	CalibrationTexture = renderer->loadTexture(file, NHashedString(TextureName), nullptr);
}

NDefaultCalibrationMaterial::~NDefaultCalibrationMaterial()
{
	CalibrationTexture = nullptr;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	renderer->unloadTexture(NHashedString(TextureName));
}

float NDefaultCalibrationMaterial::GetImageRatio()
{
	return GetTexturePictureRatio(CalibrationTexture);
}

NMat4 NDefaultCalibrationMaterial::GetPlacement()
{
	NGameView& view = NGameView::Get();
	return GetTitlePicturePlacement(GetImageRatio(), view.GetRenderAspect(), view.GetDefaultCalibrationScale(),
	                                view.GetDefaultCalibrationOffset(), NMenuMgr::GetInstance()->GetSlideOffset(),
	                                false);
}

bool NDefaultCalibrationMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                           NShaderParamInformant* requester)
{
	static const NHashedString Wvp("wvpMat"), Opacity("OpacityColor"), Tex("CalibrationTex");
	const NHashedString name = mapping->Name;
	if (name == Wvp)
	{
		mapping->SetMatrixValue(GetPlacement());
	}
	else if (name == Opacity)
	{
		// All four channels of the menu colour pass through unchanged, without the title's
		// two-stage fade.
		const NColor32f c(NMenuMgr::GetInstance()->GetColor());
		mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	}
	else if (name == Tex)
	{
		mapping->SetStringValue(NHashedString(TextureName));
	}
	else
	{
		return NMaterial::SetParam(mapping, pass, requester);
	}
	return true;
}
