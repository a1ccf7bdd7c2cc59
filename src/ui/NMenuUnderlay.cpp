/*
 * Places a textured panel and gives the shader its rectangle. The panels draw instances of one
 * shared mesh, built by the first panel that finds an initialised renderer and deleted with the
 * last panel, as counted by MeshRefCt. Moving or resizing changes only the panel's own fields;
 * SetParam reads them when the shader asks, so the shared mesh stays untouched.
 */
#include "ui/NMenuUnderlay.h"

#include "core/NMat4.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuQuad.h"

NMenuUnderlayMesh* NMenuUnderlay::MeshTemplate = nullptr;
int32_t NMenuUnderlay::MeshRefCt = 0;

NMenuUnderlayMesh::NMenuUnderlayMesh(EEnforcement) : NMesh(EEnforcement_None)
{
	NMenuQuad::BuildUnitQuad(*this);
}

NMenuUnderlay::NMenuUnderlay()
{
	// Counted before the early return, because the destructor counts down for panels without an
	// instance too.
	++MeshRefCt;
	NRenderer* renderer = NRenderer::Instance;
	// The template is a GL mesh; without a renderer an underlay is only its rectangle.
	if (renderer == nullptr || !renderer->bInitialised)
		return;
	if (MeshTemplate == nullptr)
	{
		MeshTemplate = new NMenuUnderlayMesh(EEnforcement_None);
		MeshTemplate->Material = NMenuHost::CallGetMeshUnderlayMaterial();
	}
	Instance = MeshTemplate->CreateInstance();
	// The panel answers its own instance's parameters, which is how one mesh can appear at many
	// places and sizes.
	Instance->SetDeferredSPI(this);
	Instance->bVisible = false;
	renderer->AddRenderableToRenderGroup(Instance, NMenuHost::CallGetMenuUnderlayGroupName());
}

NMenuUnderlay::~NMenuUnderlay()
{
	if (Instance != nullptr)
	{
		// Taken out of the group before the delete, so the renderer is not left with a pointer to
		// a dead instance.
		if (NRenderer::Instance != nullptr)
			NRenderer::Instance->RemoveRenderableFromRenderGroup(Instance, NMenuHost::CallGetMenuUnderlayGroupName());
		// The instance releases its template binding itself.
		delete Instance;
		Instance = nullptr;
	}
	// Comes after the instance is deleted, since that still holds a binding to the template.
	// Clearing the pointer lets a later panel build a new one.
	if (--MeshRefCt == 0)
	{
		NMesh::DeleteWithResources(MeshTemplate);
		MeshTemplate = nullptr;
	}
}

bool NMenuUnderlay::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat"), ElemTex("elemTex"), AspectRatio("AspectRatio"),
	    CornerScale("CornerScale"), UnderlayTexture("MENU_UNDERLAY_TEXTURE");
	const NHashedString name = mapping->Name;
	// Scale comes before translation, or the offset would be scaled too. A 200 by 100 panel at
	// (50, 20) sends the quad's corner (1, 1) to (250, 120); its AspectRatio is 2 and its
	// CornerScale 0.32.
	if (name == WvpMat)
		mapping->SetMatrixValue(CreateScaleMatrix(NVec3(Width, Height, 0.0f)) *
		                        CreateTranslationMatrix(NVec3(Left, Top, 0.0f)));
	else if (name == ElemTex)
		mapping->SetStringValue(UnderlayTexture);
	// A zero-high panel draws a zero-area quad, so what these two answer for it never shows.
	else if (name == AspectRatio)
		mapping->SetFloatValue(Width / Height);
	else if (name == CornerScale)
		mapping->SetFloatValue(32.0f / Height);
	else
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	return true;
}

void NMenuUnderlay::UpdateInternal()
{
	GetPinnedCorner(Pin, AnchorX, AnchorY, Width, Height, Left, Top);
}

void NMenuUnderlay::SetLocation(EPinLocation pin, float x, float y)
{
	Pin = pin;
	AnchorX = x;
	AnchorY = y;
	UpdateInternal();
}

void NMenuUnderlay::SetDimensions(float width, float height)
{
	Width = width;
	Height = height;
	UpdateInternal();
}

bool NMenuUnderlay::IsInRegion(NVec2 point) const
{
	// All four edges count as inside, so panels that touch both claim a point on the shared edge.
	// Visibility plays no part.
	return Left <= point.x && point.x <= Left + Width && Top <= point.y && point.y <= Top + Height;
}

void NMenuUnderlay::SetVisible(bool visible)
{
	if (Instance != nullptr)
		Instance->bVisible = visible;
}
