#pragma once

// The card the intro and the ending show their page pictures on: the entity IntroCard holds one
// full-screen quad, IntroCardQuad, drawn in "Intro Card Group" with IntroCardMaterial, which samples
// the texture "Texture_Intro". The sequences make and release that texture; the card never loads a
// picture. The quad and material need a running renderer.
#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"

class NShaderParamMapping;

class IntroCardMaterial : public NMaterial
{
	NRTTI_DECLARE(IntroCardMaterial, NMaterial)

public:
	static constexpr const char* ShaderFile = "introcard.fxo";
	static constexpr const char* ShaderName = "Intro Card Shader";
	static constexpr const char* TextureName = "Texture_Intro";

	// Loads "introcard.fxo" as "Intro Card Shader" (counted by name) with technique "IntroCardTech".
	explicit IntroCardMaterial(EEnforcement);
	// Releases "Intro Card Shader" once (the renderer unloads it with its last user).
	~IntroCardMaterial() override;

	// "IntroCardTex": the texture name "Texture_Intro"; "Scroll": 0; any other name as the informant
	// chain answers it. True when the parameter was set.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;
	// Lets go of "Texture_Intro" before a sequence releases or replaces it: every parameter bound to it
	// is cleared, so the texture leaves no parameter pointing at it; the card's next draw binds the
	// picture that then holds the name. Nothing without a texture of that name.
	static void ReleasePicture();
};

class IntroCardQuad : public NMesh
{
	NRTTI_DECLARE(IntroCardQuad, NMesh)

public:
	// Four vertices over the whole clip space, v 0 along the top edge and 1 along the bottom, indices 0,
	// 1, 2, 0, 2, 3, and a new IntroCardMaterial.
	explicit IntroCardQuad(EEnforcement);
	// Deletes its material and buffers.
	~IntroCardQuad() override;
};

class IntroCard : public NEntity
{
	NRTTI_DECLARE(IntroCard, NEntity)

public:
	// The render group the card draws in.
	static constexpr const char* GroupName = "Intro Card Group";

	// A renderable component holding a new IntroCardQuad under the empty name, in "Intro Card Group".
	explicit IntroCard(EEnforcement);
	// The component's renderables deleted (and so taken out of every render group).
	~IntroCard() override;

	// The game's entity-table row: "IntroCard".
	static const NEntityTableRow CreationRow;
};
