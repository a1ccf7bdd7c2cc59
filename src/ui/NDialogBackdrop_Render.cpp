/*
 * Builds the dialog box's background pieces and answers their shader parameters. The pieces share
 * one quad and its material and differ only in what is answered for the requesting piece: the
 * material gives the fixed look, and the backdrop gives the matrix and ratios from Placements,
 * found through PieceNames. InitializeForRenderGroup creates the pieces only when the renderer is
 * already initialised.
 */
#include "ui/NDialogBackdrop.h"

#include "data/NConfigFile.h"
#include "presentation/NRenderableComponent.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"
#include "ui/NDialogBackdropQuad.h"

DialogBackdropQuad::DialogBackdropQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 0.0f);
	Material = new DialogBackdropMaterial(EEnforcement_None);
}

DialogBackdropQuad::~DialogBackdropQuad()
{
	// The mesh owns its material, so it goes here; the pointer is cleared so that later steps of
	// the destruction do not meet a deleted object.
	delete Material;
	Material = nullptr;
	DeleteBuffers();
}

DialogBackdropMaterial::DialogBackdropMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("BackdropTech"));
	renderer->loadTexture(TextureFile, NHashedString(TextureName), nullptr);
}

DialogBackdropMaterial::~DialogBackdropMaterial()
{
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(NHashedString(ShaderName));
	renderer->unloadTexture(NHashedString(TextureName));
}

bool DialogBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString passName,
                                      NShaderParamInformant* requester)
{
	// Static, so that the names are hashed once and not again for each parameter asked for.
	static const NHashedString MaskColor("MaskColor");
	static const NHashedString BackdropOpacity("BackdropOpacity");
	static const NHashedString BackdropTexture("BackdropTexture");
	static const NHashedString TexSize("TexSize");
	static const NHashedString TexSplit("TexSplit");
	const NHashedString name = mapping->Name;
	if (name == MaskColor)
		mapping->SetVectorValue(NVec4(1.0f, 0.0f, 1.0f, 1.0f));
	else if (name == BackdropOpacity)
		mapping->SetFloatValue(
		    NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("OpaqueDialogBoxes")) ? 1.0f
		                                                                                                    : 0.0f);
	else if (name == BackdropTexture)
		mapping->SetStringValue(NHashedString(TextureName));
	else if (name == TexSize)
		mapping->SetFloatValue(32.0f);
	else if (name == TexSplit)
		mapping->SetFloatValue(0.25f);
	else
		return NMaterial::SetParam(mapping, passName, requester);
	return true;
}

NDialogBackdrop::NDialogBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}

NDialogBackdrop::~NDialogBackdrop()
{
	// The pieces use Quad as their template, so they must be gone before it is deleted.
	if (NRenderableComponent* component = GetComponent<NRenderableComponent>())
		component->DeleteRenderables();
	delete Quad;
	Quad = nullptr;
}

void NDialogBackdrop::InitializeForRenderGroup(NHashedString group)
{
	AddComponent<NRenderableComponent>();
	// The quad's buffers, shader and texture need a running renderer; without one there are no pieces.
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	// A further call reuses the quad; replacing it would leave the earlier pieces with a template
	// nobody deletes.
	if (Quad == nullptr)
		Quad = new DialogBackdropQuad(EEnforcement_None);
	CreateInstance(group, NHashedString("Dialog"));
	CreateInstance(group, NHashedString("Portrait"));
	CreateInstance(group, NHashedString("ItemDesc"));
}

void NDialogBackdrop::CreateInstance(NHashedString group, NHashedString name)
{
	NRenderableComponent* component = AddComponent<NRenderableComponent>();
	NRenderableInst* piece = new NRenderableInst(EEnforcement_None);
	piece->SetTemplate(Quad);
	// Parameters that the shared material does not answer come to this object's SetParam, with the
	// piece as requester.
	piece->SetDeferredSPI(this);
	piece->bVisible = false;
	NRenderer::GetInstance()->AddRenderableToRenderGroup(piece, group);
	component->AddRenderable(piece, name);
	// The piece's address is the key by which PlacementFor later recognises the requester.
	PieceNames[piece] = name;
	Placements[name] = DialogPlacement();
}

bool NDialogBackdrop::SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester)
{
	static const NHashedString WvpMat("wvpMat");
	static const NHashedString AspectRatio("AspectRatio");
	static const NHashedString CornerScale("CornerScale");
	static const NHashedString CenterScale("CenterScale");
	const NHashedString name = mapping->Name;
	if (name != WvpMat && name != AspectRatio && name != CornerScale && name != CenterScale)
		return NShaderParamInformant::SetParam(mapping, passName, requester);
	// The fractions are turned back into units of the 256 x 208 panel. At w 1 and h 0.25 the piece
	// is 256 by 52: AspectRatio is about 4.92 and CornerScale 8 / 52, about 0.15, so a corner
	// stays 8 units however high the piece is.
	const DialogPlacement p = PlacementFor(requester);
	// A collapsed piece (zero height) gives infinite ratios; it draws nothing, so they are left as they are.
	if (name == WvpMat)
		mapping->SetMatrixValue(PlacementMatrix(p));
	else if (name == AspectRatio)
		mapping->SetFloatValue((p.w * 256.0f) / (p.h * 208.0f));
	else if (name == CornerScale)
		mapping->SetFloatValue(8.0f / (p.h * 208.0f));
	else
		mapping->SetFloatValue(3.0f);
	return true;
}
