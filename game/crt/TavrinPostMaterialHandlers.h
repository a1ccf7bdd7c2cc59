#pragma once

// The game's post-material table: the eight post materials of the picture chain, built by their
// render-path class names ("Class" of a "postmaterial" node). Asked after the engine's handler, which
// keeps its own classes ("NPreHUDPassMaterial", "NFinalPassMaterial"). Main thread only.
#include "core/NHashedString.h"
#include "core/NUtilMap.h"

class NDefFileNode;
class NPostMaterial;
class CameraEffectsMaterial;
class DownsampleMaterial;
class UpsampleMaterial;
class CompositeMaterial;
class FadeMaterial;
class CRTBaseMaterial;
class NoCRTMaterial;
class NTSCMaterial;

class TavrinPostMaterialHandlers
{
public:
	using Handler = NPostMaterial* (*)(const NDefFileNode&);

	// Fills ClassMap with the eight class names when it is empty.
	static void TryInitMap();
	// A new material of the named class (letter case of A to Z aside), or null for a name that is not
	// one of the eight. The caller (the render path) owns it.
	static NPostMaterial* ExtendedHandler(NHashedString className, const NDefFileNode& node);

	// Each makes a new material of its class; the node is not read.
	static CameraEffectsMaterial* Handle_CameraEffectsMaterial(const NDefFileNode& node);
	static DownsampleMaterial* Handle_DownsampleMaterial(const NDefFileNode& node);
	static UpsampleMaterial* Handle_UpsampleMaterial(const NDefFileNode& node);
	static CompositeMaterial* Handle_CompositeMaterial(const NDefFileNode& node);
	static FadeMaterial* Handle_FadeMaterial(const NDefFileNode& node);
	static CRTBaseMaterial* Handle_CRTBaseMaterial(const NDefFileNode& node);
	static NoCRTMaterial* Handle_NoCRTMaterial(const NDefFileNode& node);
	static NTSCMaterial* Handle_NTSCMaterial(const NDefFileNode& node);

	// Class name to handler; empty until the first call of ExtendedHandler.
	static NUtilMap<Handler, NHashedString> ClassMap;
};
