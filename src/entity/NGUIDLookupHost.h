#pragma once

#include <cstdint>

class NRTTIBase;

// What the saved components ask of the GUID components above them: the GUID an object stands for.
// Each GUID component installs the host as it is made, since no object has a GUID before the first
// one exists. Without a host the static call answers that no object has a GUID. Main thread only.
class NGUIDLookupHost
{
public:
	virtual ~NGUIDLookupHost() = default;

	// The GUID of the GUID component that stands for object (the object itself, its entity's, or
	// its owner entity's); false when there is none. object is non-null.
	virtual bool FindGUID(NRTTIBase* object, uint32_t& guid) = 0;

	// The installed host (not owned), or null.
	static NGUIDLookupHost* Installed();
	// Installs host (null removes it).
	static void Install(NGUIDLookupHost* host);
	// Removes host when it is the one installed; another installed since stays.
	static void Remove(NGUIDLookupHost* host);

	// The installed host's answer; false for a null object or without a host.
	static bool CallFindGUID(NRTTIBase* object, uint32_t& guid);
};
