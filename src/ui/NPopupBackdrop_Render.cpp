/*
 * Builds the screen quad that popup text is drawn over and keeps it on the entity's renderable
 * component. The constructor adds it hidden, under the null name, and GetQuad finds it again by
 * that name. NPopupComponent then writes the material's scales and the quad's visibility, and
 * SetParam turns the scales into a matrix when the shader's parameters are requested.
 */
#include "ui/NPopupBackdrop.h"

#include "core/NVector.h"
#include "presentation/NRenderableComponent.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"
#include "ui/NPopupBackdropQuad.h"

PopupBackdropQuad::PopupBackdropQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 1.0f);
	Material = new PopupBackdropMaterial(EEnforcement_None);
}

PopupBackdropQuad::~PopupBackdropQuad()
{
	// The mesh deletes its material here, so the material must not be shared with another mesh.
	delete Material;
	Material = nullptr;
	DeleteBuffers();
}

PopupBackdropMaterial::PopupBackdropMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader("popupbackdrop.fxo", NHashedString("Popup Backdrop Shader"));
	SetDefaultTechnique(shader, NHashedString("BackdropTech"));
	// SetParam answers BackdropTexture with this same name and the destructor unloads by it, so
	// the three must stay equal.
	renderer->loadTexture("dialog_backdrop.dds", NHashedString("Popup Backdrop Texture"), nullptr);
}

PopupBackdropMaterial::~PopupBackdropMaterial()
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString("Popup Backdrop Shader"));
	renderer->unloadTexture(NHashedString("Popup Backdrop Texture"));
}

NMat4 PopupBackdropMaterial::StripMatrix(float widthScale, float heightScale)
{
	// Scaling first and shifting second pins the strip's lower edge: a quad spanning y -1 to 1
	// with heightScale 0.25 shrinks to -0.25 to 0.25, then moves by -0.75 to -1 to -0.5.
	return CreateScaleMatrix(NVec3(widthScale, heightScale, 1.0f)) *
	       CreateTranslationMatrix(NVec3(0.0f, heightScale - 1.0f, 0.0f));
}

bool PopupBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString passName,
                                     NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat");
	static const NHashedString BackdropTexture("BackdropTexture");
	if (mapping->Name == WvpMat)
	{
		mapping->SetMatrixValue(StripMatrix(WidthScale, HeightScale));
		return true;
	}
	if (mapping->Name == BackdropTexture)
	{
		mapping->SetStringValue(NHashedString("Popup Backdrop Texture"));
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, passName, requester);
}

NPopupBackdrop::NPopupBackdrop(EEnforcement) : NEntity(EEnforcement_None)
{
	NRenderableComponent* component = AddComponent<NRenderableComponent>();
	// The quad's buffers, shader and texture need a running renderer; without one the strip is absent.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	PopupBackdropQuad* quad = new PopupBackdropQuad(EEnforcement_None);
	component->AddRenderable(quad, gNullStr);
	// Stays hidden until a popup component shows it.
	quad->bVisible = false;
}

NPopupBackdrop::~NPopupBackdrop()
{
	if (NRenderableComponent* component = GetComponent<NRenderableComponent>())
		component->DeleteRenderables();
}

NRenderableInterface* NPopupBackdrop::GetQuad()
{
	NRenderableComponent* component = GetComponent<NRenderableComponent>();
	return component != nullptr ? component->GetRenderableByName(gNullStr) : nullptr;
}
