#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"

// The saved state of one entity: a top node named "KVPs" whose children are the blocks of its
// serial components, one per component that had something to save, each named by that
// component's serial tag and laid out like a definition block. Copies are deep.
class NSerialDataPackage
{
public:
	// An empty top node named "KVPs" and no strings.
	NSerialDataPackage();

	// The shared empty package; the save store hands it out for a GUID it holds nothing for.
	static const NSerialDataPackage& GetEmptyPackage();

	NDefFileNode TopNode;
	// Texts handed to CollateSerialData when saving and to ApplyDefinitionData when loading.
	NUtilVector<NString> Strings;
};
