/*
 * Lays out panels for the settings pages and manages the calibration picture shown behind them.
 * The preview's mesh exists only if a renderer was initialised at construction, so its methods
 * allow for a null mesh and the panel can still be added. AddUnderlay reads the game view's scale
 * and offset at the time of the call.
 */
#include "ui/NSettingsMenuParts.h"

#include <cmath>

#include "presentation/NGameView.h"
#include "render/NMesh.h"
#include "render/NRenderer.h"
#include "ui/NDefaultTitleScreenMaterial.h"
#include "ui/NDrellwickMaterial.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuQuad.h"
#include "ui/NMenuUnderlay.h"

NMenuUnderlay* AddCentredSettingsUnderlay(NGameMenu& menu)
{
	NMenuUnderlay* underlay = menu.AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	// Must be read before SetLocation moves the panel.
	const float formerX = underlay->AnchorX;
	underlay->SetLocation(Pin_Center, 512.0f, underlay->AnchorY);
	// Re-centring moves the panel by |512 - x|; widening by as much keeps every widget inside it.
	const float widened = underlay->Width + std::fabs(512.0f - formerX);
	// From x = 400 and width 900 the panel becomes 900 + 112 = 1012; from width 700 the sum is
	// 812, so 960 applies.
	underlay->SetDimensions(widened > 960.0f ? widened : 960.0f, underlay->Height);
	return underlay;
}

NString SpinnerText(const NString& label, const NString& value)
{
	return NString("< ") + label + ": " + value + " >";
}

NCalibrationPreview::NCalibrationPreview()
{
	NRenderer* renderer = NRenderer::Instance;
	if (renderer == nullptr || !renderer->bInitialised)
		return;
	Mesh = NDrellwick::BuildLogoQuad();
	Mesh->Material = new NDefaultCalibrationMaterial(EEnforcement_None);
	Mesh->bVisible = false;
	renderer->AddRenderableToRenderGroup(Mesh, NGameView::Get().GetDefaultTitleScreenGroupName());
}

NCalibrationPreview::~NCalibrationPreview()
{
	if (Mesh == nullptr)
		return;
	// The group must let go of the mesh before it is deleted; the renderer may already be gone by
	// now.
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromRenderGroup(Mesh, NGameView::Get().GetDefaultTitleScreenGroupName());
	NMesh::DeleteWithResources(Mesh);
	Mesh = nullptr;
}

NMenuUnderlay* NCalibrationPreview::AddUnderlay(NGameMenu& menu) const
{
	NGameView& view = NGameView::Get();
	const float scale = view.GetDefaultCalibrationScale();
	const float offset = view.GetDefaultCalibrationOffset();
	NMenuUnderlay* underlay = new NMenuUnderlay();
	underlay->SetLocation(Pin_Center, 512.0f, 384.0f - offset * 384.0f);
	// With scale 0.5 and ratio 1.5 this gives 576 + 160 = 736 by 384 + 128 = 512; without a mesh
	// the width is just 160.
	underlay->SetDimensions(scale * 768.0f * GetImageRatio() + 160.0f, scale * 768.0f + 128.0f);
	menu.AddUnderlay(underlay);
	return underlay;
}

void NCalibrationPreview::SetVisible(bool visible)
{
	if (Mesh != nullptr)
		Mesh->bVisible = visible;
}

bool NCalibrationPreview::IsVisible() const
{
	return Mesh != nullptr && Mesh->bVisible;
}

float NCalibrationPreview::GetImageRatio() const
{
	if (Mesh == nullptr)
		return 0.0f;
	NCalibrationImageInterface* material = dynamic_cast<NCalibrationImageInterface*>(Mesh->Material);
	return material != nullptr ? material->GetImageRatio() : 0.0f;
}
