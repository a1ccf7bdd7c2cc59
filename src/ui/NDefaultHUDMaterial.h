#pragma once

#include "core/NHashedString.h"
#include "render/NMaterial.h"

class NShaderParamMapping;

// The material of every screen-space quad the engine draws for text and interface: one shader set
// with one technique, an element texture (the atlas the quads sample) and a modulation texture,
// loaded by name and released by name. It places quads in screen pixels: no offsets and 2 / the
// game's render size (read through NGameView). Made only by NHUDMaterialFactory::BuildHUDMaterial;
// whoever builds one owns it and deletes it.
//
// Every class T of the family declares seven class-level names that the factory copies into the
// fields: ClassShaderFile, ClassShaderName, ClassTechnique, ClassElemTexFile, ClassElemTexName,
// ClassModTexFile, ClassModTexName. The engine's technique and modulation texture are declared here,
// so a class names only its shader set and element texture.
class NDefaultHUDMaterial : public NMaterial
{
	NRTTI_DECLARE(NDefaultHUDMaterial, NMaterial)

public:
	static constexpr const char* ClassTechnique = "HUD";
	static constexpr const char* ClassModTexFile = "mod_white.dds";
	static constexpr const char* ClassModTexName = "__Default_Mod";

	// The names are empty and the files unset until the factory fills them.
	explicit NDefaultHUDMaterial(EEnforcement);
	// Unloads the shader, the element texture and the modulation texture by name (the managers
	// count loads, so a resource another material still uses stays), then the material.
	~NDefaultHUDMaterial() override;

	// Loads the shader under ShaderName and makes Technique its default technique, then loads
	// both textures under their names. Called once, by the factory, after the seven fields are
	// filled. The textures are found by name when drawn, so their pointers are not kept.
	void Init();

	// "elemTex" and "modTex" (the texture names), "modColor" (opaque white), "xOffset" and
	// "yOffset" (0), "invHalfScreenWidth" and "invHalfScreenHeight" (2 / the render size in
	// pixels); true for these. Any other name goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// Not owned: the class's string literals.
	const char* ShaderFile = nullptr;
	NHashedString ShaderName;
	NHashedString Technique;
	const char* ElemTexFile = nullptr;
	NHashedString ElemTexName;
	const char* ModTexFile = nullptr;
	NHashedString ModTexName;
};

// The menu variant: quads are placed in the menu frame (a 1024 x 768 frame fitted, centred, into
// the screen) and slide sideways with the menu manager's fade.
class NDefaultHUDMaterial_Menu : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(NDefaultHUDMaterial_Menu, NDefaultHUDMaterial)

public:
	explicit NDefaultHUDMaterial_Menu(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~NDefaultHUDMaterial_Menu() override = default;

	// "xOffset": the frame's x offset plus the slide (after the top menu's override), the slide
	// narrowed with the frame on screens wider than 4:3; "yOffset": the frame's y offset plus the
	// top menu's override of 0; "invHalfScreenWidth" and "invHalfScreenHeight": the frame's. Every
	// other name as the base answers it.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// Builds the materials of the HUD family.
class NHUDMaterialFactory
{
public:
	// A new T with T's seven class names copied into its fields and Init run; the caller owns it.
	template <typename T> static T* BuildHUDMaterial()
	{
		T* material = new T(EEnforcement_None);
		material->ShaderFile = T::ClassShaderFile;
		material->ShaderName = NHashedString(T::ClassShaderName);
		material->Technique = NHashedString(T::ClassTechnique);
		material->ElemTexFile = T::ClassElemTexFile;
		material->ElemTexName = NHashedString(T::ClassElemTexName);
		material->ModTexFile = T::ClassModTexFile;
		material->ModTexName = NHashedString(T::ClassModTexName);
		material->Init();
		return material;
	}
};
