#pragma once

class NCamera;
class NFont;
class NEntity;

// What the camera and animation components need from the running game, installed by the
// application layer; a null hook answers as documented. Main thread only.
struct NComponentGameHooks
{
	// The camera components draw with; null without a game.
	static NCamera* (*GetDefaultCameraForComponents)();
	// Hands a freshly built entity to the game's dynamic entity list, which then owns it; without a
	// game the entity stays where it is (its builder's concern).
	static void (*AddDynamicEntity)(NEntity* entity);
	// Takes the entity's first entry out of the game's dynamic entity list (later ones move down),
	// so clearing the dynamic entities no longer destroys it; nothing without a game.
	static void (*RemoveDynamicEntity)(NEntity* entity);
	// The game's default in-game font; null without a game or before it has one.
	static NFont* (*GetDefaultInGameFont)();
	// Whether the game runs in fixed steps; false without a game.
	static bool (*IsFixedGameStep)();
	// The current render surface in pixels (the back buffer or the target last set) and the
	// viewport's size as fractions of it; without a game 1 x 1 pixels and the whole surface.
	static void (*GetRenderSurface)(float& width, float& height, float& viewportWidth, float& viewportHeight);

	// The answers with the defaults above applied.
	static NCamera* DefaultCamera();
	static NFont* DefaultInGameFont();
	static bool FixedGameStep();
	static void RenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight);
};
