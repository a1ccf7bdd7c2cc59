#pragma once

// The CRT reference picture: a debug background that covers the whole game picture with a fixed
// card, to compare the CRT look against. The entity CRTRef holds one full-screen quad, CRTRefQuad,
// drawn in "Debug Background Group" with CRTRefMaterial, which shows "crtref.bmp" or, when a readable
// uncompressed "ntsc.pal" BMP exists, that picture instead. The quad and material need a running
// renderer.
#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"

class NImage;
class NShaderParamMapping;

class CRTRefMaterial : public NMaterial
{
	NRTTI_DECLARE(CRTRefMaterial, NMaterial)

public:
	// Loads "crtref.fxo" as "CRT Reference Shader" (technique "CRTRefTech") and "crtref.bmp" as "CRT
	// Reference Texture" through LoadNTSCPalette.
	explicit CRTRefMaterial(EEnforcement);
	// Unloads the shader and the texture by name.
	~CRTRefMaterial() override;

	// "CRTRefTex": the texture name "CRT Reference Texture"; "Scroll": 0; any other name goes to the
	// informant chain.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The texture loader's image callback: replaces image with "ntsc.pal" read as a BMP when that file
	// opens and is an uncompressed BMP; otherwise image stays as read.
	static void LoadNTSCPalette(NImage& image);
};

class CRTRefQuad : public NMesh
{
	NRTTI_DECLARE(CRTRefQuad, NMesh)

public:
	// Four vertices covering the screen in clip space, texture (0, 1) at (-1, -1), indices 0, 1, 2,
	// 0, 2, 3, and a new CRTRefMaterial.
	explicit CRTRefQuad(EEnforcement);
	// Deletes its material and buffers.
	~CRTRefQuad() override;
};

class CRTRef : public NEntity
{
	NRTTI_DECLARE(CRTRef, NEntity)

public:
	// The entity-table row: the class name "CRTRef".
	static const NEntityTableRow CreationRow;

	// Adds a renderable component holding a new CRTRefQuad under gNullStr, shown in "Debug Background
	// Group"; the quad starts enabled.
	explicit CRTRef(EEnforcement);
	// Deletes the component's renderables.
	~CRTRef() override;
};
