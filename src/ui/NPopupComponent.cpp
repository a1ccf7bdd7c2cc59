/*
 * Keeps a first-in, first-out queue of messages, draws the one at its head and drives the strip
 * behind it. Tick ages the head, FadeValue turns its remaining time into an edge value, and both
 * Render and GetOpacity use that value, so text and strip fade together. Render also passes the
 * measured text size to the strip's material as fractions of the screen.
 */
#include "ui/NPopupComponent.h"

#include <algorithm>

#include "core/NColor.h"
#include "render/NFont.h"
#include "render/NRenderable.h"
#include "render/NShaderParam.h"
#include "ui/NDialogHost.h"
#include "ui/NPopupBackdrop.h"
#include "ui/NPopupBackdropQuad.h"

const NComponentTableRow NPopupComponent::CreationRow{&NComponentTableRow::Handle<NPopupComponent>, {"Popup"}};

namespace
{
// The strip's quad, or null when the game made no "Popup Backdrop".
NRenderableInterface* FindStrip()
{
	// Looked up on each call and not kept, so this component holds no pointer to a quad the
	// backdrop may delete.
	NPopupBackdrop* backdrop =
	    Resolve<NPopupBackdrop>(NDialogHost::CallGetNamedEntity(NHashedString("Popup Backdrop")));
	return backdrop != nullptr ? backdrop->GetQuad() : nullptr;
}

PopupBackdropMaterial* StripMaterial(NRenderableInterface* strip)
{
	// The class check must pass before the static_cast, since a strip may carry a different
	// material.
	if (strip == nullptr || strip->Material == nullptr ||
	    !strip->Material->IsA(PopupBackdropMaterial::StaticGetClassName()))
		return nullptr;
	return static_cast<PopupBackdropMaterial*>(strip->Material);
}
} // namespace

NPopupComponent::NPopupComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	NRenderableInterface* strip = FindStrip();
	if (strip == nullptr)
		return;
	strip->bVisible = true;
	if (PopupBackdropMaterial* material = StripMaterial(strip))
		material->SetDeferredSPI(this);
}

NPopupComponent::~NPopupComponent()
{
	NRenderableInterface* strip = FindStrip();
	if (strip == nullptr)
		return;
	strip->bVisible = false;
	if (PopupBackdropMaterial* material = StripMaterial(strip))
	{
		// Another popup component may have registered since; its registration is left in place.
		if (material->GetDeferredSPI() == this)
			material->SetDeferredSPI(nullptr);
	}
}

void NPopupComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                          bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
}

NHashedString NPopupComponent::GetSerialDataTag()
{
	static const NHashedString tag("Popup", false);
	return tag;
}

void NPopupComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

bool NPopupComponent::SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester)
{
	if (mapping->Name == NHashedString("BackdropOpacity"))
	{
		mapping->SetFloatValue(GetOpacity());
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, passName, requester);
}

void NPopupComponent::QueueMessage(const NString& text)
{
	PopupMessage message;
	message.MessageText = text;
	message.TimeLeft = MessageTime;
	Messages.push(message);
}

void NPopupComponent::Tick(float dt)
{
	if (Messages.Count == 0)
		return;
	// Time past zero is not carried over: after a long dt one message goes and the next still has
	// its full time.
	Messages.Data[0].TimeLeft -= dt;
	if (Messages.Data[0].TimeLeft < 0.0f)
		Messages.erase(0, 1);
}

float NPopupComponent::FadeValue(float t)
{
	// t counts down, so the fade-in is at the high end: 4.75 gives 0.5, 4.5 down to 0.5 give 1,
	// and 0.25 gives 0.5 on the way out.
	if (t < FadeTime)
		return 2.0f * t;
	if (t > MessageTime - FadeTime)
		return (t - MessageTime) * -2.0f;
	return 1.0f;
}

float NPopupComponent::GetOpacity() const
{
	if (Messages.Count == 0)
		return 0.0f;
	const float x = FadeValue(Messages.Data[0].TimeLeft);
	return x <= 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f);
}

float NPopupComponent::ViewWidth(float screenW, float screenH)
{
	// 1920 x 1080 gives 1440; a 1024 x 1280 screen is narrower than 4:3 and keeps its full 1024.
	return std::min(screenH * 1.3333334f, screenW);
}

void NPopupComponent::Render()
{
	int32_t screenW = 0;
	int32_t screenH = 0;
	NDialogHost::CallGetScreenSize(screenW, screenH);
	const float W = static_cast<float>(screenW);
	const float H = static_cast<float>(screenH);
	NFont* font = NDialogHost::CallGetDefaultFont();
	const float s = H / 768.0f * 0.5f;
	const float lineH = font != nullptr ? s * static_cast<float>(font->HeaderWords[0]) : 0.0f;
	const float viewW = ViewWidth(W, H);
	float textH = 0.0f;
	float x = 0.0f;
	if (Messages.Count != 0)
	{
		const PopupMessage& head = Messages.Data[0];
		x = FadeValue(head.TimeLeft);
		if (font != nullptr)
		{
			// Works out to viewW - 2 * lineH, a margin of lineH on each side.
			const float wrapW = (1.0f - 2.0f * lineH / viewW) * viewW;
			float textW = 0.0f;
			font->MeasureText_Legacy(head.MessageText.getString(), head.MessageText.GetLength(), textW, textH, s, s,
			                         wrapW, H, 1.0f, false);
			// Clamped before the cast, because converting a float outside the range of uint8_t is
			// undefined; 0.5 becomes 127.
			const uint8_t alpha = x <= 0.0f ? 0 : (x >= 1.0f ? 255 : static_cast<uint8_t>(255.0f * x));
			const NColor8 colour(255, 255, 255, alpha);
			font->DrawShadowedText_Legacy(head.MessageText.getString(), head.MessageText.GetLength(),
			                              (W - viewW) * 0.5f + lineH, H - lineH - textH, s, s, colour, colour, false,
			                              wrapW, H, 1.0f, 2.0f, 2.0f);
		}
	}
	NRenderableInterface* strip = FindStrip();
	if (strip == nullptr)
		return;
	strip->bVisible = Messages.Count != 0 && x > 0.0f;
	if (PopupBackdropMaterial* material = StripMaterial(strip))
	{
		material->WidthScale = W > 0.0f ? viewW / W : 0.0f;
		// Text height plus a margin above and below: 40 pixels of text with lineH 20 on a screen
		// 1080 high gives 80 / 1080, about 0.074.
		material->HeightScale = H > 0.0f ? textH / H + 2.0f * lineH / H : 0.0f;
	}
}
