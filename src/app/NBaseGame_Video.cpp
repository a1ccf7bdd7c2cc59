#include "app/NBaseGame.h"

#include <SDL.h>
#include <climits>
#include <cmath>

#include "data/NConfigFile.h"
#include "presentation/NResolutionSensitive.h"
#include "core/NLog.h"
#include "core/NMat4.h"
#include "render/NPostMaterial.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"

namespace
{
const NHashedString& VideoSection()
{
	static const NHashedString name("Video");
	return name;
}

int VideoInt(const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Int(VideoSection(), NHashedString(name));
}
bool VideoBool(const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(VideoSection(), NHashedString(name));
}
float VideoFloat(const char* name)
{
	return NConfigFile::GetInstance()->GetVariableValue_Float(VideoSection(), NHashedString(name));
}

// The integer part of a size computed in floating point, at least 1 and at most INT_MAX: a huge
// pixel size or aspect ratio read from the file must not give a zero-sized picture (later divisions
// by it) nor an out-of-range conversion.
int SizeFrom(double value)
{
	if (!(value >= 1.0))
		return 1;
	if (value >= static_cast<double>(INT_MAX))
		return INT_MAX;
	return static_cast<int>(value);
}
} // namespace

void NBaseGame::SetDesktopSize(int width, int height)
{
	DesktopWidth = width;
	DesktopHeight = height;
}

bool NBaseGame::EffectivelyFullscreenWindowed()
{
	return VideoBool("Fullscreen") || (ModeWidth == DesktopWidth && ModeHeight == DesktopHeight);
}

void NBaseGame::SetCurrentScreenRes()
{
	const bool fullscreen = VideoBool("Fullscreen");
	ModeWidth = VideoInt(fullscreen ? "WidthFullscreen" : "WidthWindowed");
	ModeHeight = VideoInt(fullscreen ? "HeightFullscreen" : "HeightWindowed");
	if (EffectivelyFullscreenWindowed())
	{
		WindowWidth = DesktopWidth;
		WindowHeight = DesktopHeight;
	}
	else
	{
		WindowWidth = ModeWidth;
		WindowHeight = ModeHeight;
	}

	int width = SizeFrom(ModeWidth);
	int height = SizeFrom(ModeHeight);
	const int tate = GetTate();
	if (tate == 1 || tate == 3)
	{
		const int swap = width;
		width = height;
		height = swap;
	}

	// A value that is not a number (strtod reads "nan" and "inf" from the file) counts as the default.
	float ratio = VideoFloat("FixedAspectRatio");
	if (!std::isfinite(ratio))
		ratio = GetDefaultFixedAspectRatio();
	if (ratio > 0.0f)
	{
		const double r = ratio;
		if (r > static_cast<double>(width) / height)
			height = SizeFrom(width / r + 0.5);
		else
			width = SizeFrom(r * height + 0.5);
	}

	float pixel = VideoFloat("PixelSize");
	if (!std::isfinite(pixel))
		pixel = GetDefaultPixelRatio();
	if (!(pixel >= 1.0f))
		pixel = 1.0f;
	width = SizeFrom(width / static_cast<double>(pixel));
	height = SizeFrom(height / static_cast<double>(pixel));
	RenderWidth = width;
	RenderHeight = height;

	const float w = static_cast<float>(width);
	const float h = static_cast<float>(height);
	RenderAspect = w / h;
	if (RenderAspect >= 1.3333334f)
	{
		const float g = 4.0f * h / 3.0f;
		InvHalfScreenWidth = 1.0f / (384.0f * RenderAspect);
		InvHalfScreenHeight = 1.0f / 384.0f;
		SafeMarginX = 1.0f - g / w;
		SafeMarginY = 0.0f;
		CanvasUnitsPerPixelX = 1024.0f / g;
		CanvasUnitsPerPixelY = 768.0f / h;
		SafeOffsetX = -(w - g) / 2.0f;
		SafeOffsetY = 0.0f;
	}
	else
	{
		const float g = 3.0f * w / 4.0f;
		InvHalfScreenWidth = 1.0f / 512.0f;
		InvHalfScreenHeight = RenderAspect / 512.0f;
		SafeMarginX = 0.0f;
		SafeMarginY = 1.0f - g / h;
		CanvasUnitsPerPixelX = 1024.0f / w;
		CanvasUnitsPerPixelY = 768.0f / g;
		SafeOffsetX = 0.0f;
		SafeOffsetY = -(h - g) / 2.0f;
	}
	OnSetScreenRes();
	NResolutionSensitive::NotifyResolutionChanged(RenderWidth, RenderHeight);
}

void NBaseGame::SetAllVideoOptions(int width, int height, bool vsync, bool fullscreen, int fxaa, int tate)
{
	// Storing the options runs their callbacks, which come back here: the nested call does nothing.
	if (VideoOptionsDepth > 0)
		return;
	// A window minimised to nothing reports 0x0: that is no resolution to keep.
	if (width < 1 || height < 1)
		return;
	++VideoOptionsDepth;
	NLog("SetAllVideoOptions() called");
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString video = VideoSection();
	// Under a suppression that is already on (a flush of deferred callbacks runs with it on), the queued
	// callbacks join that list: lifting it here would run the whole list a second time from its start.
	const bool bWasSuppressed = config->GetSuppressCallbacks();
	config->ToggleSuppressCallbacks(true);
	ConfigVariable* vsyncVar = config->Access(video, NHashedString("VSync"));
	ConfigVariable* fullscreenVar = config->Access(video, NHashedString("Fullscreen"));
	ConfigVariable* fxaaVar = config->Access(video, NHashedString("FXAA"));
	ConfigVariable* tateVar = config->Access(video, NHashedString("Tate"));
	const int clampedFxaa = fxaa < 0 ? 0 : (fxaa > 4 ? 4 : fxaa);
	// Each change queues its callback, which runs when the suppression is lifted.
	vsyncVar->AssignBool(vsync);
	fullscreenVar->AssignBool(fullscreen);
	fxaaVar->AssignInt(clampedFxaa);
	tateVar->AssignInt(tate);
	if (!bWasSuppressed)
		config->ToggleSuppressCallbacks(false);

	// The pre-HUD material reads FXAA when it is made: the old one goes before the reset and a new one
	// takes its place after it, so a new anti-aliasing level reaches the running picture. Only a post
	// material is the renderer's to delete; a renderable without one is left alone.
	NRenderer* renderer = NRenderer::Instance;
	NRenderableInterface* preHUD =
	    renderer != nullptr ? renderer->ExpectSingleItemInGroup(GetPreHUDGroupName()) : nullptr;
	NHashedString preHUDSource = gNullStr;
	if (NPostMaterial* old = preHUD != nullptr ? Cast<NPostMaterial>(preHUD->Material) : nullptr)
	{
		preHUDSource = old->SourceTexture;
		renderer->RemoveManagedMaterial(old);
		delete old;
		preHUD->Material = nullptr;
	}
	else
		preHUD = nullptr;

	// The display choice is kept as given: a window as large as the desktop stays a window (taking it
	// for the fullscreen mode lost a player's windowed choice whenever the desktop's size was the only
	// resolution offered).
	const bool isFullscreen = fullscreenVar->Value.Bool;
	config->Access(video, NHashedString(isFullscreen ? "WidthFullscreen" : "WidthWindowed"))->Value.Int = width;
	config->Access(video, NHashedString(isFullscreen ? "HeightFullscreen" : "HeightWindowed"))->Value.Int = height;
	SetCurrentScreenRes();
	NLog("Setting window style on video options applied. (Pre-reset)");
	SetCurrentWindowStyle(true);
	NLog("Resetting renderer (SetAllVideoOptions())");
	ResetRenderer();
	// The swap interval belongs to the current GL context; before the renderer made one there is none.
	if (SDL_GL_GetCurrentContext() != nullptr)
		SDL_GL_SetSwapInterval(VideoBool("VSync") ? 1 : 0);
	NLog("Setting window style on video options applied. (Post-reset)");
	SetCurrentWindowStyle(false);
	if (preHUD != nullptr)
	{
		NMaterialInterface* made = GetNewPreHUDPassMaterial();
		if (NPostMaterial* material = Cast<NPostMaterial>(made))
		{
			// The new material samples what the old one did (the render path's "Source").
			material->SourceTexture = preHUDSource;
			preHUD->Material = material;
			renderer->AddManagedMaterial(material);
		}
		else if (made != nullptr)
		{
			NLogDevErrorf("the game's pre-HUD material '%s' is not a post material", made->GetClassName().getString());
			delete made;
		}
	}
	LockCursor(false);
	--VideoOptionsDepth;
}

void NBaseGame::ApplyAllVideoOptions()
{
	const bool fullscreen = VideoBool("Fullscreen");
	SetAllVideoOptions(VideoInt(fullscreen ? "WidthFullscreen" : "WidthWindowed"),
	                   VideoInt(fullscreen ? "HeightFullscreen" : "HeightWindowed"), VideoBool("VSync"), fullscreen,
	                   VideoInt("FXAA"), VideoInt("Tate"));
}

void NBaseGame::SetResolution(int width, int height)
{
	SetAllVideoOptions(width, height, VideoBool("VSync"), VideoBool("Fullscreen"), VideoInt("FXAA"), VideoInt("Tate"));
}

bool NBaseGame::ParseSetResCommand(const char* text, int& width, int& height)
{
	if (text == nullptr || text[0] == 0)
		return false;
	bool haveWidth = false;
	bool haveHeight = false;
	bool separator = false;
	bool inNumber = false;
	for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at != 0; ++at)
	{
		const unsigned char c = *at;
		if (c >= '0' && c <= '9')
		{
			if (inNumber)
				continue;
			inNumber = true;
			// Decimal, saturated: no width is larger than an int holds.
			long value = 0;
			for (const unsigned char* digit = at; *digit >= '0' && *digit <= '9'; ++digit)
				value = value > INT_MAX / 10 ? INT_MAX : value * 10 + (*digit - '0');
			const int number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
			if (!separator && !haveWidth)
			{
				width = number;
				haveWidth = true;
			}
			else if (separator && !haveHeight)
			{
				height = number;
				haveHeight = true;
			}
		}
		else if (c == 'x' || c == 'X' || c == 0xD7)
		{
			inNumber = false;
			if (at == reinterpret_cast<const unsigned char*>(text) || separator)
				return false;
			separator = true;
		}
		else if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
		{
			inNumber = false;
			if (haveWidth)
				separator = true;
		}
		else
			return false;
		if (haveWidth && separator && haveHeight)
			return true;
	}
	return haveWidth && haveHeight;
}

NVec2 NBaseGame::GetGameMousePos(bool normalized)
{
	int x = 0;
	int y = 0;
	if (Window != nullptr)
		SDL_GetMouseState(&x, &y);
	return GetGameMousePosAt(static_cast<float>(x), static_cast<float>(y), normalized);
}

NVec2 NBaseGame::GetGameMousePosAt(float mouseX, float mouseY, bool normalized)
{
	float x = mouseX;
	float y = mouseY;
	const float modeW = static_cast<float>(ModeWidth);
	const float modeH = static_cast<float>(ModeHeight);
	// A zero-sized window or mode (minimised) has no picture to map into.
	if (EffectivelyFullscreenWindowed() && WindowWidth > 0 && WindowHeight > 0 && ModeWidth > 0 && ModeHeight > 0)
	{
		const float windowW = static_cast<float>(WindowWidth);
		const float windowH = static_cast<float>(WindowHeight);
		x *= modeW / windowW;
		y *= modeH / windowH;
		const float t = windowW / windowH;
		const float m = modeW / modeH;
		if (t > m)
			x = x * (t / m) - (modeH * t - modeW) / 2.0f;
		else
			y = y * (m / t) - (modeW / t - modeH) / 2.0f;
	}
	x -= modeW / 2.0f;
	y -= modeH / 2.0f;
	float pixel = VideoFloat("PixelSize");
	if (!std::isfinite(pixel))
		pixel = GetDefaultPixelRatio();
	if (!(pixel >= 1.0f))
		pixel = 1.0f;
	x /= pixel;
	y /= pixel;
	const int tate = GetTate();
	if (tate != 0)
	{
		const NVec2 rotated =
		    NVec2(x, y) * CreateRotationMatrixZ(static_cast<float>(tate) * -static_cast<float>(M_PI) / 2.0f);
		x = rotated.x;
		y = rotated.y;
	}
	x += RenderWidth / 2.0f;
	y += RenderHeight / 2.0f;
	if (normalized)
		return NVec2((x / RenderWidth - 0.5f) * 2.0f, (y / RenderHeight - 0.5f) * -2.0f);
	return NVec2(x, y);
}
