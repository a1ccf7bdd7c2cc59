// What the frame draws over the picture: the demo-mode handle with its reset key and the play time.
#include "app/TavrinOverlays.h"

#include "app/TavrinGame.h"

#include <string>

#include <SDL.h>

#include "app/TavrinFonts.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "frontend/DemoIdleMenu.h"
#include "input/NInputHandler.h"
#include "player/PlayTimeComponent.h"
#include "render/NFont.h"
#include "ui/NDefaultFont.h"
#include "ui/NMenuMgr.h"

namespace
{
// Asked again on each call; without a config the flag counts as off.
bool RootFlag(const char* name)
{
	NConfigFile* config = NConfigFile::GetInstance();
	return config != nullptr && config->GetVariableValue_Bool(gNullStr, NHashedString(name));
}

// Either Ctrl key is held and key went down this frame.
bool CtrlChord(SDL_Scancode key)
{
	NInputHandler* input = NInputHandler::GetInstance();
	if (input == nullptr)
		return false;
	const uint8_t* keys = input->CurrentState.Keys;
	const bool ctrl = keys[SDL_SCANCODE_LCTRL] != 0 || keys[SDL_SCANCODE_RCTRL] != 0;
	return ctrl && input->KeyPressed(static_cast<uint8_t>(key));
}

// 0xAARRGGBB.
constexpr NColor8 Packed(uint32_t argb)
{
	// Each cast keeps the low 8 bits of its shift, and alpha moves from the top byte to the last
	// argument: 0x60ffffff becomes 255, 255, 255 with alpha 96.
	return NColor8(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
	               static_cast<uint8_t>(argb >> 24));
}
} // namespace

void TavrinOverlays::DrawDemoOverlay()
{
	if (!RootFlag("DemoMode"))
		return;
	if (Game.demoHashtagFont != nullptr)
	{
		// Scales with the picture height: 720 lines give 0.55, 1080 lines give 0.825.
		const float scale = static_cast<float>(Game.GetRenderHeight()) / 720.0f * 0.55f;
		const int length = static_cast<int>(std::char_traits<char>::length(DemoHandle));
		float width = 0.0f;
		float height = 0.0f;
		Game.demoHashtagFont->MeasureText_Legacy(DemoHandle, length, width, height, scale, scale, 0.0f, 0.0f, 1.0f,
		                                         false);
		// The width was measured at this same scale, so the text ends 6 units short of the right
		// edge; changing one scale means changing both.
		Game.demoHashtagFont->DrawText_Legacy(
		    DemoHandle, length, static_cast<float>(Game.GetRenderWidth()) - width - 6.0f, 0.0f, scale, scale,
		    Packed(0x60ffffffu), Packed(0xffffffffu), false, 0.0f, 0.0f, 1.0f, false);
	}
	// Stands outside the font check, so the reset key works even when no handle can be drawn.
	if (!CtrlChord(SDL_SCANCODE_R))
		return;
	if (NMenuMgr* menus = NMenuMgr::GetInstance())
	{
		// Closing comes first, since the other order would close the new prompt as well.
		menus->CloseAll(MenuNav_Back);
		menus->OpenMenu(new DemoIdleMenu(true, 5.99f), MenuNav_Forward);
	}
}

void TavrinOverlays::DrawPlayTimeOverlay()
{
	if (!RootFlag("ShowPlayTime"))
		return;
	NEntity* session = Game.sessionEntities.GetSessionEventEntity();
	const PlayTimeComponent* playTime = session != nullptr ? session->GetComponent<PlayTimeComponent>() : nullptr;
	NFont* font = Game.GetDefaultFont();
	if (playTime == nullptr || font == nullptr)
		return;
	// Reached only once there is a play time and a font, so the lookup is not spent on a frame
	// that draws nothing. The flag drops before the lookup, so it is not repeated on later frames.
	if (playTimeCaptionPending)
	{
		playTimeCaptionPending = false;
		if (NLocMgr* strings = NLocMgr::GetInstance())
			playTimeCaption =
			    strings->GetString(NHashedString("TavrinGame"), NHashedString("Config"), NHashedString("PlayTime"));
	}
	// The caption holds at most 31 characters; the text draws its own length, never past its end.
	char caption[32] = {};
	const char* looked = playTimeCaption.getString() != nullptr ? playTimeCaption.getString() : "";
	// Stops after 31 characters; the array starts zeroed, so the last byte stays as the
	// terminator.
	for (int i = 0; i < 31 && looked[i] != '\0'; ++i)
		caption[i] = looked[i];
	char text[40];
	const int length = TavrinGame::FormatPlayTime(text, sizeof(text), caption, playTime->PlayTime);
	// The line sits below the top by four times the font's first header word plus 8: a word of 16
	// gives 72.
	font->DrawShadowedText_Legacy(text, length, 8.0f, static_cast<float>(font->HeaderWords[0]) * 4.0f + 8.0f, 1.0f,
	                              1.0f, Packed(0xff00ffffu), Packed(0xffffffffu), false, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}
