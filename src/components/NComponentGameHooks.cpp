/*
 * Holds the function pointers through which components reach the game, with wrappers that supply a
 * default while a pointer is null.
 */
#include "components/NComponentGameHooks.h"

NCamera* (*NComponentGameHooks::GetDefaultCameraForComponents)() = nullptr;
// The two dynamic entity hooks have no wrapper here, so a caller must test them for null before
// calling.
void (*NComponentGameHooks::AddDynamicEntity)(NEntity*) = nullptr;
void (*NComponentGameHooks::RemoveDynamicEntity)(NEntity*) = nullptr;
NFont* (*NComponentGameHooks::GetDefaultInGameFont)() = nullptr;
bool (*NComponentGameHooks::IsFixedGameStep)() = nullptr;
void (*NComponentGameHooks::GetRenderSurface)(float&, float&, float&, float&) = nullptr;

NCamera* NComponentGameHooks::DefaultCamera()
{
	return GetDefaultCameraForComponents != nullptr ? GetDefaultCameraForComponents() : nullptr;
}

bool NComponentGameHooks::FixedGameStep()
{
	return IsFixedGameStep != nullptr && IsFixedGameStep();
}

void NComponentGameHooks::RenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight)
{
	// Set before the hook runs, so a value the hook leaves alone still reads as 1.
	width = height = viewportWidth = viewportHeight = 1.0f;
	if (GetRenderSurface != nullptr)
		GetRenderSurface(width, height, viewportWidth, viewportHeight);
}

NFont* NComponentGameHooks::DefaultInGameFont()
{
	return GetDefaultInGameFont != nullptr ? GetDefaultInGameFont() : nullptr;
}
