#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

class NDefFileNode;
class NPostMaterial;

// Turns the class name of a render path's "postmaterial" node into a material, through an ordered
// chain of handlers: the engine's first, then the game's. Static members only.
class NPostMaterialApplicator
{
public:
	using Handler = NPostMaterial* (*)(NHashedString className, const NDefFileNode& node);

	// Appends a handler; no check for duplicates.
	static void AddHandler(Handler handler);
	// The first non-null answer of the handlers in registration order; null when none answers.
	static NPostMaterial* ConstructPostMaterial(NHashedString className, const NDefFileNode& node);
	// Forgets every handler (for tests and the end of the program).
	static void ClearHandlers();

	static NUtilVector<Handler> Handlers;
};
