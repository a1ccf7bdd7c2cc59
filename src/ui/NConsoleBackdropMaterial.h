#pragma once

#include "render/NMaterial.h"

class NShaderParamMapping;

// The material of the console and menu backdrops: the shader set "__Vorn_Console_Backdrop.fxo"
// (technique "Backdrop"), loaded as "__Console_Backdrop Shader" and unloaded with the material. The
// menu backdrop's material follows the menu manager's fade; the console's stays opaque (its
// translucency is the vertex alphas').
class NConsoleBackdropMaterial : public NMaterial
{
	NRTTI_DECLARE(NConsoleBackdropMaterial, NMaterial)

public:
	// Loads the shader and makes "Backdrop" the default technique; needs a current GL context.
	NConsoleBackdropMaterial(EEnforcement, bool followsMenuOpacity);
	// Unloads the shader.
	~NConsoleBackdropMaterial() override;

	// "invHalfScreenHeight": 2 / the render height in pixels; "BackdropOpacity": the menu
	// manager's backdrop opacity when following the menus, else 1; true for these. Any other name
	// goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	bool FollowsMenuOpacity = false;
};
