#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "render/NShaderParamInformant.h"

class NRenderableInterface;
class PopupBackdropMaterial;

// One queued popup: its text and the seconds it has left (only the head counts down).
struct PopupMessage
{
	NString MessageText;
	float TimeLeft = 5.0f;
};

// Short messages shown one at a time at the foot of the screen for five seconds each, fading in and
// out over half a second, over the "Popup Backdrop" entity's strip, whose shader reads the opacity
// from this component. Without that entity the text still shows, without a strip. The queue is never
// saved. Main thread only; the player calls Tick then Render once per rendered frame.
class NPopupComponent : public NSerialComponent, public NShaderParamInformant
{
	NRTTI_DECLARE(NPopupComponent, NSerialComponent)

public:
	static constexpr float MessageTime = 5.0f;
	static constexpr float FadeTime = 0.5f;

	// Shows the backdrop's strip and makes this component its material's deferred informant.
	explicit NPopupComponent(EEnforcement);
	// Hides the strip and clears the material's deferred informant.
	~NPopupComponent() override;

	// Only the events.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Popup".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
	// "BackdropOpacity": GetOpacity(); anything else goes to the base informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester) override;

	// Appends text with five seconds at the tail; no limit, no duplicate check.
	void QueueMessage(const NString& text);
	// Ages the head by dt seconds and removes it (only it) once below 0.
	void Tick(float dt);
	// The head message's opacity, 0 to 1; 0 for an empty queue.
	float GetOpacity() const;
	// Draws the head message with the default font and fits the backdrop's strip to it.
	void Render();

	// The width of the centred 4:3 view of a screen, in pixels.
	static float ViewWidth(float screenW, float screenH);
	// The rising and falling edge value x of a message with t seconds left (1 between the fades).
	static float FadeValue(float t);

	// The engine's creation-table row: "Popup".
	static const NComponentTableRow CreationRow;

	NUtilVector<PopupMessage> Messages;
};
