#pragma once

#include "core/NHashedString.h"

class NEntity;

// The engine's entity-creation callback: "NEntity", "NPlainEntity", "NDialogBackdrop",
// "NPopupBackdrop" and "NDepthBackdrop", in any letter case. Main thread only.
class NDefaultEntityCreationCallbacks
{
public:
	// A new entity of the named class, or null for any other name (the factory's default class
	// "Entity" included).
	static NEntity* DefaultEntityCreation(NHashedString className);
};
