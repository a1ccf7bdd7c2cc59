#pragma once

#include "core/NHandle.h"
#include "core/NString.h"

class NEntity;

// What the staging cards share: their fade curves, hiding and showing the scene behind them, the
// player they act on and their centred lines of text. Main thread only.
namespace StagingFrame
{
// Seconds of every card fade.
constexpr float FadeSeconds = 0.65f;
// The colour of every card text: (248, 248, 248), opaque.
constexpr unsigned char TextShade = 248;

// The fade-in: 1 - clamp(t / 0.65, 0, 1).
float FadeIn(float t);
// The fade-out from start: clamp((t - start) / 0.65, 0, 1).
float FadeOut(float t, float start);
// The palette fade of the sub-palette manager (0 the full picture, 1 black).
void SetFade(float fade);

// Hiding the scene: the pass "Scene View (Inner)" off and "StagingSuppression" in the player's HUD
// suppression set; showing it undoes both. Each step is skipped when its pass, player or HUD is missing.
void HideScene();
void ShowScene();

// The game's player entity (its player handle resolved), or null.
NEntity* GetPlayer();

// Draws text with the game's in-game font, centred on the 256-unit screen at y, scale 1: x is (256 -
// its measured width) x 0.5 truncated toward zero. Nothing without the font or for empty text.
void DrawCentredLine(const NString& text, float y);
} // namespace StagingFrame
