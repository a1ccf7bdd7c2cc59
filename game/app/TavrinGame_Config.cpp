// The game's configuration variables and their change callbacks.
#include <cmath>

#include "app/TavrinGame.h"
#include "audio/NAudioInterface.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "crt/PaletteGen.h"
#include "data/NConfigFile.h"
#include "presentation/NResSensQuad.h"
#include "render/NCamera.h"
#include "render/NImage.h"
#include "render/NMesh.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NTexture.h"

namespace
{

// One float variable and, when step is above 0, its slider.
struct FloatVar
{
	const char* Name;
	float Default;
	// With a Step of 0 no slider is made, and Min and Max are never read.
	float Step, Min, Max;
	// May be null for a variable that needs no action when it changes.
	ConfigCallback Callback;
};

// The table arrives as a bare pointer, so count must equal its number of rows: too small leaves
// variables unregistered, too large reads past the end. The callers write the count by hand, so
// adding a row means changing it too.
void RegisterFloats(NConfigFile* config, const char* section, const FloatVar* vars, int count)
{
	const NHashedString sectionName(section);
	for (int i = 0; i < count; ++i)
	{
		const FloatVar& var = vars[i];
		config->RegisterConfigVariable(sectionName, NHashedString(var.Name), var.Default, var.Callback);
		if (var.Step > 0.0f)
			config->InstrumentForSlider(sectionName, NHashedString(var.Name), var.Step, var.Min, var.Max);
	}
}

// A field of the reverb word: 0 for a value not above 0 (NaN too), max from max on, else the whole
// part of the value.
uint32_t ReverbField(long double value, uint32_t max)
{
	// Written as a negated comparison because any comparison with NaN is false, which sends NaN
	// down this branch as well.
	if (!(value > 0.0L))
		return 0;
	// Tested before the cast, since converting a floating value too large for uint32_t is
	// undefined.
	if (value >= static_cast<long double>(max))
		return max;
	return static_cast<uint32_t>(value);
}

// The look-up image of the current NTSC.Tint, IScalar and QScalar: the generated palette laid over the
// reference palette's cube. Left empty when the reference palette file cannot be read.
void MakeNTSCLUTImage(NImage& image)
{
	// The entries start as opaque black, so the palette holds defined values before MakePalette
	// runs.
	NColor8 palette[256];
	for (NColor8& entry : palette)
		entry = NColor8(0, 0, 0, 255);
	const NHashedString ntsc("NTSC");
	NConfigFile* config = NConfigFile::GetInstance();
	PaletteGen::MakePalette(palette, config->GetVariableValue_Float(ntsc, NHashedString("Tint")),
	                        config->GetVariableValue_Float(ntsc, NHashedString("IScalar")),
	                        config->GetVariableValue_Float(ntsc, NHashedString("QScalar")));
	(void)PaletteGen::MakePaletteLUT(image, palette);
}

} // namespace

// Packs the reverb settings into one word: highDelay in bits 20 to 29, lowDelay in 12 to 19,
// dryMix in 8 to 11, wetMix in 4 to 7 and attenSpeed in 0 to 3. Each maximum is the largest value
// its field can hold, so a large setting cannot spill into its neighbour. The registered defaults
// 200, 40, 1.0, 0.2 and 5 become the fields 200, 40, 15, 3 and 5, which gives 0x0C828F35. When
// disabled, the whole word is 0.
uint32_t TavrinGame::BuildReverbWord(bool enabled, float highDelay, float lowDelay, float dryMix, float wetMix,
                                     float attenSpeed)
{
	if (!enabled)
		return 0;
	// The mixes are scaled from 0..1 to 0..15 in long double, where the product is exact; in float
	// it could round up to the next whole number before ReverbField cuts off the fraction.
	return ReverbField(highDelay, 1023) << 20 | ReverbField(lowDelay, 255) << 12 |
	       ReverbField(static_cast<long double>(dryMix) * 15.0L, 15) << 8 |
	       ReverbField(static_cast<long double>(wetMix) * 15.0L, 15) << 4 | ReverbField(attenSpeed, 15);
}

void TavrinGame::registerConfigVars()
{
	NBaseGame::registerConfigVars();
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString crt("CRT");

	config->RegisterConfigVariable(crt, NHashedString("Sim"), true, ConfigCallback_CRTSim);
	config->RegisterConfigVariable(crt, NHashedString("BackgroundColor"), NVec4(0.0625f, 0.0625f, 0.0625f, 1.0f),
	                               nullptr);
	const FloatVar crtFirst[] = {
	    {"PixelAspectRatioCRT", 8.0f / 7.0f, 0.02f, 0.5f, 2.0f, nullptr},
	    {"PixelAspectRatioNoCRT", 1.0f, 0.02f, 0.5f, 2.0f, nullptr},
	    {"PixelSharpness", 0.3f, 0.02f, 0.0f, 1.0f, ConfigCallback_PixelSharpness},
	    {"Overscan", 0.98f, 0.02f, 0.8f, 2.0f, nullptr},
	    {"Sharp", 0.33f, 0.08f, 0.0f, 2.0f, nullptr},
	    {"Pers", 0.6f, 0.02f, 0.0f, 1.0f, nullptr},
	};
	RegisterFloats(config, "CRT", crtFirst, 6);
	config->RegisterConfigVariable(crt, NHashedString("PersColor"), NVec4(1.0f, 0.95f, 0.9f, 0.0f), nullptr);
	const FloatVar crtSecond[] = {
	    {"Bleed", 0.5f, 0.04f, 0.0f, 2.0f, nullptr},
	    {"Dim", 0.5f, 0.04f, 0.0f, 2.0f, nullptr},
	    {"Sat", 1.35f, 0.08f, 0.0f, 4.0f, nullptr},
	    {"Bloom", 0.25f, 0.04f, 0.0f, 4.0f, nullptr},
	    {"BloomPower", 1.0f, 0.08f, 0.5f, 4.0f, nullptr},
	    {"BloomDown", 0.025f, 0.005f, 0.0f, 0.25f, nullptr},
	    {"BloomUp", 0.025f, 0.005f, 0.0f, 0.25f, nullptr},
	    {"BloomBufferScale", 0.0625f, 0.02f, 0.03125f, 0.25f, ConfigCallback_BloomBufferScale},
	    {"Refl", 0.45f, 0.04f, 0.0f, 2.0f, nullptr},
	    {"ReflBlur", 0.01f, 0.0025f, 0.0f, 0.05f, nullptr},
	    {"ReflBlurInnerAmt", 0.2f, 0.005f, 0.0f, 1.0f, nullptr},
	    {"ReflBlurInnerDir", 0.0f, 0.005f, 0.0f, 1.0f, nullptr},
	    {"Barrel", -0.07f, 0.04f, -0.5f, 2.0f, nullptr},
	    {"ScanBright", 0.45f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"ScanOpacity", 1.0f, 0.04f, 0.0f, 2.0f, nullptr},
	    {"NTSC", 0.26f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"NTSCBlend", 1.0f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"NTSCLUTBlend", 0.8f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"ChrAbbSpread", 0.01f, 0.002f, 0.0f, 0.2f, nullptr},
	    {"ChrAbbColor", 1.0f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"GrainIntensity", 0.15f, 0.02f, 0.0f, 1.0f, nullptr},
	    {"CameraEffects", 1.0f, 0.02f, 0.0f, 1.0f, ConfigCallback_CameraEffects},
	};
	RegisterFloats(config, "CRT", crtSecond, 22);
	config->RegisterConfigVariable(crt, NHashedString("ForceCameraEffects"), false, ConfigCallback_CameraEffects);
	// NormalFOV takes its default from GetDefaultCameraFOV() rather than from a number here, and
	// it is the one row in this table that acts on a change.
	const FloatVar crtThird[] = {
	    {"ShakyCam", 0.25f, 0.02f, 0.0f, 4.0f, nullptr},
	    {"ShakyCamRoll", 0.25f, 0.02f, 0.0f, 4.0f, nullptr},
	    {"ShakyCamFOV", 0.125f, 0.02f, 0.0f, 4.0f, nullptr},
	    {"ShakyCamPower", 2.0f, 0.02f, 0.5f, 4.0f, nullptr},
	    {"ShakyCamSpeed", 0.75f, 0.02f, 0.0f, 4.0f, nullptr},
	    {"NormalFOV", GetDefaultCameraFOV(), 2.0f, 0.05f, 60.0f, ConfigCallback_CRTFOV},
	    {"FilmicFOV", 24.0f, 2.0f, 0.05f, 60.0f, nullptr},
	};
	RegisterFloats(config, "CRT", crtThird, 7);

	// The slider's range is built around the default, half a unit to either side, so it runs from
	// about 4.683 to 5.683 and moves along if the default is changed.
	const float tint = 5.1831856f;
	const FloatVar ntsc[] = {
	    {"Tint", tint, 0.02f, tint - 0.5f, tint + 0.5f, ConfigCallback_RebuildNTSCLUT},
	    {"IScalar", 1.75f, 0.08f, 0.25f, 4.0f, ConfigCallback_RebuildNTSCLUT},
	    {"QScalar", 1.0f, 0.08f, 0.25f, 4.0f, ConfigCallback_RebuildNTSCLUT},
	};
	RegisterFloats(config, "NTSC", ntsc, 3);

	const NHashedString lighting("Lighting");
	config->RegisterConfigVariable(lighting, NHashedString("ShowBorder"), true, ConfigCallback_ShowBorder);
	const FloatVar border[] = {{"BorderBrightness", 0.06f, 0.04f, 0.0f, 2.0f, nullptr}};
	RegisterFloats(config, "Lighting", border, 1);

	config->RegisterConfigVariable(gNullStr, NHashedString("ShowPlayTime"), false, nullptr);
	config->RegisterConfigVariable(gNullStr, NHashedString("ShowInteractPrompts"), true, nullptr);
	config->RegisterConfigVariable(gNullStr, NHashedString("TransitionSpeed"), 1.0f, nullptr);

	const FloatVar light[] = {
	    {"DiffuseLight", 0.5f, 0.04f, 0.0f, 2.0f, nullptr},    {"SpecularLight", 0.35f, 0.1f, 0.0f, 5.0f, nullptr},
	    {"SpecularPower", 50.0f, 4.0f, 5.0f, 200.0f, nullptr}, {"FresnelLight", 1.0f, 0.2f, 0.0f, 10.0f, nullptr},
	    {"LightPosX", 5.0f, 0.8f, -20.0f, 20.0f, nullptr},     {"LightPosY", -10.0f, 0.8f, -20.0f, 20.0f, nullptr},
	};
	RegisterFloats(config, "Lighting", light, 6);

	config->RegisterConfigVariable(NHashedString("Audio"), NHashedString("Reverb"), true, ConfigCallback_Reverb);
	// The steps are 0, so these variables get no sliders. All five share their callback with the
	// Audio switch above, because each is only a part of the same word.
	const FloatVar reverb[] = {
	    {"HighDelay", 200.0f, 0.0f, 0.0f, 0.0f, ConfigCallback_Reverb},
	    {"LowDelay", 40.0f, 0.0f, 0.0f, 0.0f, ConfigCallback_Reverb},
	    {"DryMix", 1.0f, 0.0f, 0.0f, 0.0f, ConfigCallback_Reverb},
	    {"WetMix", 0.2f, 0.0f, 0.0f, 0.0f, ConfigCallback_Reverb},
	    {"AttenSpeed", 5.0f, 0.0f, 0.0f, 0.0f, ConfigCallback_Reverb},
	};
	RegisterFloats(config, "Reverb", reverb, 5);
}

// Config callbacks receive no arguments, so they find the game through NCore::Instance. The
// static_cast is unchecked and relies on the running core being a TavrinGame.
void TavrinGame::ConfigCallback_CRTSim()
{
	// The picture chain exists only while the renderer runs.
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	if (game != nullptr && NRenderer::Instance != nullptr)
		game->OnRenderPipelineChanged();
}

void TavrinGame::ConfigCallback_PixelSharpness()
{
	// A new sharpness takes the same route as switching the simulation, including the checks for a
	// game and a renderer.
	ConfigCallback_CRTSim();
}

void TavrinGame::ConfigCallback_CRTFOV()
{
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	if (game == nullptr)
		return;
	NCamera* camera = game->GetCamera();
	if (camera == nullptr)
		return;
	camera->setFOV(
	    NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString("CRT"), NHashedString("NormalFOV")));
	// Called after setFOV, so the game reacts with the camera already at the new angle.
	game->OnSetFOV();
}

void TavrinGame::ConfigCallback_RebuildNTSCLUT()
{
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	// Without a texture there is nothing to refill, and ntscLUTPending keeps its value.
	if (game == nullptr || game->ntscLUTTexture == nullptr)
		return;
	NImage image;
	// If the reference palette cannot be read, the image stays empty and CopyNTSCLUT turns it down
	// by its size, so the texture keeps its former picture.
	MakeNTSCLUTImage(image);
	CopyNTSCLUT(game->ntscLUTTexture, image);
	game->ntscLUTPending = false;
}

// Writes the image into level 0 of the texture as four bytes per texel, in the order r, g, b, a.
// It returns true only after every texel is written; each refusal comes before the first write, so
// a false result means this call changed no texel.
bool TavrinGame::CopyNTSCLUT(NTexture* texture, const NImage& image)
{
	if (texture == nullptr)
		return false;
	// The texture holds exactly this many texels: a smaller image would be read past its end, and a
	// larger one would be cut without a word.
	if (image.getWidth() != NTSCLUTWidth || image.getHeight() != NTSCLUTHeight)
	{
		NLogDevErrorf("The NTSC look-up image is %d x %d, not %d x %d; the look-up texture is left as it was.",
		              image.getWidth(), image.getHeight(), NTSCLUTWidth, NTSCLUTHeight);
		return false;
	}
	// The loop below writes NTSCLUTWidth * NTSCLUTHeight * 4 bytes whatever the texture's real
	// size, so a smaller texture would be overrun.
	if (texture->Width != NTSCLUTWidth || texture->Height != NTSCLUTHeight)
	{
		NLogDevErrorf("The NTSC look-up texture is %d x %d, not %d x %d; it is left as it was.", texture->Width,
		              texture->Height, NTSCLUTWidth, NTSCLUTHeight);
		return false;
	}
	uint8_t* out = static_cast<uint8_t*>(texture->lock(0));
	if (out == nullptr)
		return false;
	// Rows form the outer loop because out only moves forward: texel (x, y) lands at byte (y *
	// NTSCLUTWidth + x) * 4. This relies on the locked rows lying back to back with no padding.
	for (int y = 0; y < NTSCLUTHeight; ++y)
		for (int x = 0; x < NTSCLUTWidth; ++x)
		{
			const NColor8 c = image.getPixel(x, y);
			*out++ = c.r;
			*out++ = c.g;
			*out++ = c.b;
			*out++ = c.a;
		}
	texture->unlock(0);
	return true;
}

// Reads all six variables again whichever one changed, since the synth is sent one complete word
// rather than single settings.
void TavrinGame::ConfigCallback_Reverb()
{
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	if (game == nullptr || game->multiSynth == nullptr)
		return;
	NConfigFile* config = NConfigFile::GetInstance();
	const NHashedString section("Reverb");
	const uint32_t word =
	    BuildReverbWord(config->GetVariableValue_Bool(NHashedString("Audio"), NHashedString("Reverb")),
	                    config->GetVariableValue_Float(section, NHashedString("HighDelay")),
	                    config->GetVariableValue_Float(section, NHashedString("LowDelay")),
	                    config->GetVariableValue_Float(section, NHashedString("DryMix")),
	                    config->GetVariableValue_Float(section, NHashedString("WetMix")),
	                    config->GetVariableValue_Float(section, NHashedString("AttenSpeed")));
	game->multiSynth->PassMsg(word);
}

void TavrinGame::ConfigCallback_ShowBorder()
{
	TavrinGame* game = static_cast<TavrinGame*>(NCore::Instance);
	// The border can change only once both the monitor entity and its mesh exist; before that the
	// new value just stays in the configuration.
	if (game == nullptr || game->monitorEntity == nullptr || game->monitorMesh == nullptr)
		return;
	game->monitorMesh->bVisible =
	    NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString("Lighting"), NHashedString("ShowBorder"));
}

void TavrinGame::ConfigCallback_BloomBufferScale()
{
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr)
		return;
	NResSensQuad* quad = Cast<NResSensQuad>(renderer->ExpectSingleItemInGroup(NHashedString("Downsample Group")));
	// The quad is absent when there is no renderer group to hold it or the item is of another
	// type; the viewport is then left alone too.
	if (quad == nullptr)
		return;
	const float scale =
	    NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString("CRT"), NHashedString("BloomBufferScale"));
	// The quad and the viewport must take the same scale, or the drawn area and the area sampled
	// from it would no longer match.
	quad->SetScale(scale, scale);
	if (NRenderPass_SetViewport* view =
	        renderer->GetRenderPass<NRenderPass_SetViewport>(NHashedString("Downsample View")))
	{
		// Y is set so that Y + Height stays 1, which keeps the shrunken viewport against the same
		// edge at any scale. The default 0.0625 gives Y 0.9375 with Width and Height 0.0625.
		view->Viewport.Y = 1.0f - scale;
		view->Viewport.Width = scale;
		view->Viewport.Height = scale;
	}
}
