#pragma once

#include "core/NHashedString.h"

class NShaderParamMapping;

// The supplier of shader parameter values by name. A derived informant compares the mapping's
// name with the names it serves, writes the value through the fitting typed setter of the mapping
// and returns true; for any other name it calls this base version, which hands the request on to
// the deferred informant.
class NShaderParamInformant
{
public:
	NShaderParamInformant() = default;
	// Does not unlink the informant from chains that point to it.
	virtual ~NShaderParamInformant() = default;

	// False when there is no deferred informant, else the deferred informant's answer (the
	// requester is passed on unchanged).
	virtual bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester);

	// Makes informant the deferred one. Null is always accepted. Refused silently (nothing
	// changes) when the chain from informant reaches this object or has more than ten members
	// counting informant itself.
	void SetDeferredSPI(NShaderParamInformant* informant);
	NShaderParamInformant* GetDeferredSPI() const { return DeferredSPI; }

	// Requests this informant does not answer go here; null at construction.
	NShaderParamInformant* DeferredSPI = nullptr;
};
