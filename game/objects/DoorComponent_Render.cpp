// The door prompt: the build with the renderer.
#include <cmath>

#include "components/NCameraComponent.h"
#include "components/NComponentGameHost.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "input/NCachedControlString.h"
#include "objects/DoorComponent.h"
#include "physics/NSpatialComponent.h"
#include "render/NFont.h"

void DoorComponent::ReleasePrompt()
{
	// Cleared after the delete, so a repeated call does nothing and a later Render makes a new
	// text.
	delete EnterPrompt;
	EnterPrompt = nullptr;
}

void DoorComponent::Render()
{
	NEntity* door = Resolve<NEntity>(BestFrobbable.Get());
	if (door == nullptr)
		return;
	NSpatialComponent* doorSpatial = door->GetComponent<NSpatialComponent>();
	NCameraComponent* cameraComponent = Owner != nullptr ? Owner->GetComponent<NCameraComponent>() : nullptr;
	NCamera* camera = cameraComponent != nullptr ? cameraComponent->GetCamera() : nullptr;
	if (doorSpatial == nullptr || camera == nullptr)
		return;
	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	if (font == nullptr)
		return;

	// The camera's position maps to the centre of the 256 x 208 view.
	const NVec3& p = doorSpatial->Render_Curr.Position;
	const NVec3& c = camera->Pos;
	// Adding 0.5 before floor rounds to the nearest unit: a door at x 300.3 with the camera at 200
	// gives floor(228.8) = 228.
	const float x0 = std::floor(p.x - c.x + 128.0f + 0.5f);
	// The -24 here and the +32 in the draw call add up to 8: a door level with the camera gives y0
	// = 80, and the text is centred near 112.
	const float y0 = std::floor(p.y - c.y + 104.0f - 24.0f + 0.5f);

	static const NHashedString Gameplay("Gameplay", false);
	static const NHashedString Enter("Enter", false);
	if (EnterPrompt == nullptr)
		EnterPrompt = new NCachedControlString();
	// Group and control must be set before GetString, which may still give null; then nothing is
	// drawn.
	EnterPrompt->group = Gameplay;
	EnterPrompt->control = Enter;
	const NString* text = EnterPrompt->GetString(nullptr);
	if (text == nullptr)
		return;
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(text->getString(), text->GetLength(), width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	const NColor8 colour(248, 248, 248, 255);
	// Half of an odd size is fractional, so floor puts the text's origin back on whole units: x0
	// 228 and width 33 give 211.
	font->DrawShadowedText_Legacy(text->getString(), text->GetLength(), std::floor(x0 - width * 0.5f),
	                              std::floor(y0 - height * 0.5f) + 32.0f, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f,
	                              1.0f, 1.0f, 1.0f);
}
