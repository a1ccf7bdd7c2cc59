#include "ui/NMenuButton.h"

#include <vector>

#include "core/NMat4.h"
#include "presentation/NGameView.h"
#include "render/NFont.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuQuad.h"

NMenuQuad* NMenuButton::BackgroundMeshTemplate = nullptr;
int32_t NMenuButton::BackgroundMeshRefCt = 0;

namespace
{

// The size text is drawn at for a scale of 1, in menu units.
constexpr float NominalTextHeight = 56.0f;

} // namespace

NMenuButton::NMenuButton()
{
	++BackgroundMeshRefCt;
	NRenderer* renderer = NRenderer::Instance;
	// The quad is a GL mesh; without a renderer widgets simply have no background.
	if (renderer == nullptr || !renderer->bInitialised)
		return;
	if (BackgroundMeshTemplate == nullptr)
	{
		BackgroundMeshTemplate = new NMenuQuad(EEnforcement_None);
		BackgroundMeshTemplate->Material = NHUDMaterialFactory::BuildHUDMaterial<NMenuQuadMaterial>();
	}
	Background = BackgroundMeshTemplate->CreateInstance();
	Background->SetDeferredSPI(this);
	Background->bVisible = false;
	renderer->AddRenderableToRenderGroup(Background, NGameView::Get().GetDefaultTitleScreenGroupName());
}

NMenuButton::~NMenuButton()
{
	if (Background != nullptr)
	{
		if (NRenderer::Instance != nullptr)
			NRenderer::Instance->RemoveRenderableFromRenderGroup(Background,
			                                                     NGameView::Get().GetDefaultTitleScreenGroupName());
		// The instance releases its template binding itself.
		delete Background;
		Background = nullptr;
	}
	if (--BackgroundMeshRefCt == 0)
	{
		NMesh::DeleteWithResources(BackgroundMeshTemplate);
		BackgroundMeshTemplate = nullptr;
	}
}

void NMenuButton::Handle(const EMenuMessage& message, void* data)
{
	if (message.Code > MenuMsg_Mouse && OwnerHandler != nullptr)
		OwnerHandler->Handle(message, data);
}

void NMenuButton::SetText(const NString& text)
{
	Text = text;
	const char* bytes = text.getString();
	const int length = text.GetLength();
	if (WrapWidth > 0.0f && Font != nullptr && bytes != nullptr && length > 0)
	{
		// The font's measure turns the blank before each word that would pass the width into a line
		// feed. Its box is as tall as one line per byte, so a word wider than the width alone (which
		// makes the measure add lines without moving on) ends the measure instead of holding it; the
		// copy's zero tail covers the bytes an image code may step over.
		std::vector<char> copy(bytes, bytes + length);
		copy.resize(static_cast<size_t>(length) + NString::ImageCodeBytes, '\0');
		float width = 0.0f;
		float height = 0.0f;
		const float lineHeight = Font->HeaderWords[0] * Scale;
		Font->MeasureText_Legacy(copy.data(), length, width, height, Scale, Scale, WrapWidth,
		                         lineHeight * static_cast<float>(length + 1), 1.0f, true);
		Text = NString(copy.data(), length);
	}
	UpdateInternal();
}

void NMenuButton::AdjustBounds(NVec2& min, NVec2& max)
{
	min.x = Left < min.x ? Left : min.x;
	min.y = Top < min.y ? Top : min.y;
	max.x = Left + Width > max.x ? Left + Width : max.x;
	max.y = Top + Height > max.y ? Top + Height : max.y;
}

void NMenuButton::Draw(NColor8 colour, NColor8 colour2, bool flag)
{
	if (Font == nullptr)
		return;
	Font->DrawShadowedText_Legacy(Text.getString(), Text.GetLength(), Left, Top, Scale, Scale, colour, colour2, flag,
	                              0.0f, 0.0f, 1.0f, 2.0f, 2.0f);
}

void NMenuButton::SetEditing(bool editing)
{
	bEditing = editing;
	UpdateInternal();
}

void NMenuButton::UpdateInternal()
{
	UpdateMeasure();
	GetPinnedCorner(Pin, AnchorX, AnchorY, Width, Height, Left, Top);
}

void NMenuButton::UpdateMeasure()
{
	MeasureAtScale(Width, Height, Scale);
}

void NMenuButton::MeasureAtScale(float& width, float& height, float s)
{
	if (Font == nullptr)
		return;
	Font->MeasureText_Legacy(Text.getString(), Text.GetLength(), width, height, s, s, 0.0f, 0.0f, 1.0f, false);
}

bool NMenuButton::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat"), ElemTex("elemTex"), SelectionColor("SelectionColor"),
	    QuadTexture("MENU_QUAD_TEXTURE");
	const NHashedString name = mapping->Name;
	if (name == WvpMat)
	{
		// The background reaches a quarter of the widget's size beyond each edge, but sideways never
		// more than MaxBackgroundOverhang: a wide text's band would pass its menu's underlay (whose
		// margin is 80 units) and stick out of the box.
		const float sideways = 0.25f * Width < MaxBackgroundOverhang ? 0.25f * Width : MaxBackgroundOverhang;
		mapping->SetMatrixValue(CreateScaleMatrix(NVec3(Width + 2.0f * sideways, 1.5f * Height, 0.0f)) *
		                        CreateTranslationMatrix(NVec3(Left - sideways, Top - 0.25f * Height, 0.0f)));
	}
	else if (name == ElemTex)
		mapping->SetStringValue(QuadTexture);
	else if (name == SelectionColor)
	{
		const NGameMenu* menu = dynamic_cast<const NGameMenu*>(OwnerHandler);
		const NColor32f c(menu != nullptr ? menu->GetDrawColorForButton(this) : COLOR_Static);
		mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	}
	else
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	return true;
}

void NMenuButton::SetLocation(EPinLocation pin, float x, float y)
{
	Pin = pin;
	AnchorX = x;
	AnchorY = y;
	UpdateInternal();
}

void NMenuButton::SetFont(NFont* font)
{
	Font = font;
	UpdateInternal();
}

void NMenuButton::SetScale(float s)
{
	// A widget without a font, or a font whose glyph file gave no line height, keeps its scale:
	// there is nothing to divide by.
	if (Font != nullptr && Font->HeaderWords[0] > 0)
		Scale = s * NominalTextHeight / (float)Font->HeaderWords[0];
	UpdateInternal();
}

bool NMenuButton::IsInRegion(NVec2 point) const
{
	return Left <= point.x && point.x <= Left + Width && Top <= point.y && point.y <= Top + Height;
}

void NMenuButton::SetBackgroundVisible(bool visible)
{
	if (Background != nullptr)
		Background->bVisible = visible;
}

NOmniButton::NOmniButton()
{
	Width = 10000.0f;
	Height = 10000.0f;
	SetLocation(Pin_Center, 512.0f, 384.0f);
}
