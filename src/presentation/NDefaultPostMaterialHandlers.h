#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"

class NDefFileNode;
class NPostMaterial;

// The engine's post-material handler: makes the classes "NPreHUDPassMaterial" and
// "NFinalPassMaterial" for render-path "postmaterial" nodes. Registered in the applicator's chain
// before the game's handler. Static members only.
class NDefaultPostMaterialHandlers
{
public:
	using Constructor = NPostMaterial* (*)(const NDefFileNode& node);

	// Fills ClassMap with the engine's two classes when it is empty.
	static void TryInitMap();
	// The material of a known class, owned by the caller; null for any other class name (so the
	// next handler is asked).
	static NPostMaterial* DefaultHandler(NHashedString className, const NDefFileNode& node);
	// The game view's new final-pass material (an NFinalPassMaterial unless the game answers its own)
	// and its new pre-HUD material, when they are post materials; null when the game gives none. A
	// material of another kind is deleted and null returned. The node is not read.
	static NPostMaterial* Handle_FinalPassMaterial(const NDefFileNode& node);
	static NPostMaterial* Handle_PreHUDPassMaterial(const NDefFileNode& node);

	// Class name -> constructor; filled on first use, kept to the end of the program.
	static NUtilMap<Constructor, NHashedString> ClassMap;
};
