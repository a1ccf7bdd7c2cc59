#pragma once

// The game's assets made once at the end of init: the picture chain's cameras, textures, screen,
// monitor and tuner, the sprite tables, the world entities, the menu sounds and the multi-synth; and
// the switches of the render path's passes and groups.
#include "core/NString.h"
#include "core/NUtilMap.h"

class NCamera;
class NEntity;
class NMaterialInterface;
class NMesh;
class NRenderable;
class ScreenLookupMesh;
class TavrinGame;

class TavrinAssets
{
public:
	explicit TavrinAssets(TavrinGame& game) : Game(game) {}

	// Made once at the end of init: cameras, placeholder and look-up textures, the CRT screen and
	// monitor, the tuner and HUD-clear quads, the sprite tables, the world entities, the menu sound and
	// the multi-synth. Entities whose built class is not the expected one leave their member null.
	void CreateAssets();
	// Releases everything CreateAssets made, each only when present; every member ends null. A mesh
	// leaves every render group and its entity's renderable component before it is deleted.
	void DeleteAssets();
	// Menu hooks: the camera effects and the shaky camera follow every menu change.
	static void PreOpenMenu();
	static void PostMenuMessages();
	// Shows or hides the world meshes, the player's default renderable and the dynamic entities.
	void ToggleGameAssetVisibility(bool visible);
	// Both orthographic cameras back to the room's centre (128, 104, -17).
	void ResetGameCameras();
	// Sets up one of the two orthographic game cameras: 208 units high, pixel-snapped, at the room's
	// centre looking along +z with y down, clipping 1 to 33.
	static void SetUpGameCamera(NCamera& camera);
	// Writes the enabled flag of a render pass or group by name; a missing one logs a "Dev Error: ".
	static void SetPassEnabled(const char* name, bool enabled);
	static void SetGroupEnabled(const char* name, bool enabled);

	// The CRT tuner's two quads, the HUD's clearing quad, the CRT screen and their entities.
	NMesh* tunerBackMesh = nullptr;
	NEntity* tunerBackEntity = nullptr;
	NMesh* tunerBallMesh = nullptr;
	NEntity* tunerBallEntity = nullptr;
	NMesh* hudClearMesh = nullptr;
	NMesh* screenMesh = nullptr;
	NEntity* screenEntity = nullptr;
	// The glass's look-up: a second copy of the glass, shown by the same entity.
	ScreenLookupMesh* screenLookupMesh = nullptr;
	// Sprite templates and materials by name (owned; null entries are names asked for and not known).
	NUtilMap<NRenderable*, NHashedString> spriteTemplates;
	NUtilMap<NMaterialInterface*, NHashedString> spriteMaterials;

private:
	TavrinGame& Game;
};
