// The interaction prompt: the build with the renderer.
#include <cmath>

#include "components/NCameraComponent.h"
#include "components/NComponentGameHost.h"
#include "components/NFrobComponent.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "input/NCachedControlString.h"
#include "physics/NSpatialComponent.h"
#include "render/NFont.h"

void NFrobComponent::ReleasePrompt()
{
	// Deleting null is harmless, so this may be called repeatedly; clearing the pointer lets
	// Render make a new string.
	delete PromptString;
	PromptString = nullptr;
}

void NFrobComponent::Render()
{
	NEntity* target = Resolve<NEntity>(BestFrobbable.Get());
	if (target == nullptr)
		return;
	NFrobComponent* targetFrob = target->GetComponent<NFrobComponent>();
	NSpatialComponent* targetSpatial = target->GetComponent<NSpatialComponent>();
	// The camera belongs to this component's owner, while position and offset come from the
	// target.
	NCameraComponent* cameraComponent = Owner != nullptr ? Owner->GetComponent<NCameraComponent>() : nullptr;
	NCamera* camera = cameraComponent != nullptr ? cameraComponent->GetCamera() : nullptr;
	if (targetFrob == nullptr || targetSpatial == nullptr || camera == nullptr)
		return;
	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	if (font == nullptr)
		return;

	const NVec3& p = targetSpatial->Render_Curr.Position;
	const NVec3& c = camera->Pos;
	// Adding 0.5 before the floor rounds to whole pixels. With the target at x 300 and the camera
	// at 200, 100 + 128 + 0.5 gives 228.
	const float x0 = std::floor(p.x - c.x + 128.0f + 0.5f);
	const float y0 = std::floor(p.y - c.y + 104.0f + (targetFrob->Offset - 16.0f) + 0.5f);

	static const NHashedString Gameplay("Gameplay", false);
	static const NHashedString Interact("Interact", false);
	// Made on first use and kept between frames until ReleasePrompt.
	if (PromptString == nullptr)
		PromptString = new NCachedControlString();
	PromptString->group = Gameplay;
	PromptString->control = Interact;
	const NString* text = PromptString->GetString(nullptr);
	if (text == nullptr)
		return;
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(text->getString(), text->GetLength(), width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	// The text is centred on the point, then moved 32 down: a width of 41 at x0 228 starts at 207,
	// and a height of 10 at y0 138 gives 133 + 32 = 165.
	const NColor8 colour(248, 248, 248, 255);
	font->DrawShadowedText_Legacy(text->getString(), text->GetLength(), std::floor(x0 - width * 0.5f),
	                              std::floor(y0 - height * 0.5f) + 32.0f, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f,
	                              1.0f, 1.0f, 1.0f);
}
