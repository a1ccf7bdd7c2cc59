#pragma once

class NCamera;
class NFont;
class NEntity;

// What the camera, animation, spawn and pickup components ask of the running game, which lives in
// the layer above: the base game installs its host while its engine hooks are in place. Without a
// host each static call answers the default named beside it. Main thread only.
class NComponentGameHost
{
public:
	virtual ~NComponentGameHost() = default;

	// The camera components draw with, or null.
	virtual NCamera* GetDefaultCameraForComponents() = 0;
	// Hands a freshly built entity to the game's dynamic entity list, which then owns it.
	virtual void AddDynamicEntity(NEntity* entity) = 0;
	// Takes the entity's first entry out of the game's dynamic entity list (later ones move down),
	// so clearing the dynamic entities no longer destroys it.
	virtual void RemoveDynamicEntity(NEntity* entity) = 0;
	// The game's default in-game font; null before it has one.
	virtual NFont* GetDefaultInGameFont() = 0;
	// Whether the game runs in fixed steps.
	virtual bool IsFixedGameStep() = 0;
	// The current render surface in pixels (the back buffer or the target last set) and the
	// viewport's size as fractions of it. Each value starts at 1 when called.
	virtual void GetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight) = 0;

	// The installed host (not owned), or null.
	static NComponentGameHost* Installed();
	// Installs host (null removes it).
	static void Install(NComponentGameHost* host);

	// The installed host's answers; without one: no camera, the entity stays where it is (its
	// builder's concern), nothing, no font, not fixed, and a surface of 1 x 1 pixels with the
	// viewport the whole of it.
	static NCamera* CallGetDefaultCameraForComponents();
	static void CallAddDynamicEntity(NEntity* entity);
	static void CallRemoveDynamicEntity(NEntity* entity);
	static NFont* CallGetDefaultInGameFont();
	static bool CallIsFixedGameStep();
	static void CallGetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight);
};
