#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "render/NShaderParamInformant.h"

class NImage;
class NSprite;

// Three colour keys of the master palette that stand in for a sprite sheet's red, green and blue
// marker colours (palette entries 0, 16 and 32). The defaults are white, light grey and dark grey.
struct NSubpalette
{
	uint32_t ColorR = 0xFF000001u;
	uint32_t ColorG = 0xFF000002u;
	uint32_t ColorB = 0xFF000003u;
};

// Draws the entity as one quad cut from a palette-indexed sprite sheet, placed by the entity's
// animation, spatial and camera components and recoloured through a sub-palette. Made by the tag
// "Sprite"; its block in definitions and saves is "Sprite", and it saves its two sub-palette names.
// The informant behind its sprite: every parameter the sprite does not answer comes here.
//
// Ownership: once registered with the entity's renderable component the sprite belongs to it. A sprite
// made on an entity without a renderable component belongs to this component, which takes it out of
// its groups and deletes it on destruction. Main thread only.
class NSpriteComponent : public NSerialComponent, public NShaderParamInformant
{
	NRTTI_DECLARE(NSpriteComponent, NSerialComponent)

public:
	explicit NSpriteComponent(EEnforcement);
	~NSpriteComponent() override;

	// "NoPalette", "Name", "Sheet", "SpriteMaterial", "SpriteTemplate"; the sprite is (re)made when both
	// "Name" and "Sheet" are given, grouped in "Group" or the game's sprite group. Then "Subpalette"
	// and the saved names of "EZNode".
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& args, bool fromSave) override;
	// The base, then TrySubpaletteLookup.
	void PostLoad(NHandle handle, bool fromSave) override;
	// "Sprite".
	NHashedString GetSerialDataTag() override;
	// "MySubpaletteName" and "MySubpaletteOverrideName" in "EZNode", always (unset: "NULL").
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
	// "SubPalColorR/G/B", "bMirror", "wvpMat", "uvMat"; anything else goes to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator) override;

	// Copies the keys of the override name (when set and not empty) or else of MySubpaletteName from
	// the atlas; a name the atlas lacks leaves the keys as they are.
	void TrySubpaletteLookup();
	// The sprite's texture size in texels; (0, 0) without a sprite or texture.
	NVec2 GetTextureDimensions() const;

	// Rebuilds the atlas from the first "Subpalettes" block: each "Subpalette" with "Name", "X" and "Y"
	// takes the atlas pixels (X, Y), (X + 1, Y), (X + 2, Y) as its three keys.
	static void UploadSubPalAtlas(const NDefFileNode& definitions, const NImage& atlas);
	// Palette entries 0, 16 and 32 become pure red, green and blue; entries the image lacks are left
	// alone (an image without a palette is not touched).
	static void PrepareTextureForSubpalette(NImage& image);

	// The engine's creation-table row: "Sprite".
	static const NComponentTableRow CreationRow;
	// The action rows of "setpal" and "setsubpal" name ["override"].
	static void AddActionRows();

	NSprite* MySprite = nullptr;
	NSubpalette MySubpalette;
	NHashedString MySubpaletteName;
	NHashedString MySubpaletteOverrideName;
	bool NoPalette = false;
	NHashedString SpriteTemplate;
	NHashedString SpriteMaterial;

	// The sub-palette atlas shared by every sprite.
	static NUtilMap<NSubpalette, NHashedString> SubPalMap;

private:
	// Takes the sprite out of every group and deletes it, unless the renderable component owns it.
	void DropOwnSprite();
	// True while the sprite is registered with the entity's renderable component.
	bool bSpriteOwnedByRenderables = false;
};
