/*
 * Passes a parameter request along a chain of informants and refuses links that would close a
 * loop.
 */
#include "render/NShaderParamInformant.h"

bool NShaderParamInformant::SetParam(NShaderParamMapping* mapping, NHashedString passName,
                                     NShaderParamInformant* requester)
{
	if (DeferredSPI == nullptr)
		return false;
	return DeferredSPI->SetParam(mapping, passName, requester);
}

void NShaderParamInformant::SetDeferredSPI(NShaderParamInformant* informant)
{
	if (informant == nullptr)
	{
		DeferredSPI = nullptr;
		return;
	}
	// The chain from informant may neither reach this object nor exceed ten members.
	int members = 0;
	for (NShaderParamInformant* link = informant; link != nullptr; link = link->DeferredSPI)
	{
		if (link == this)
			return;
		// Ten members pass and an eleventh refuses the link; the limit also ends the walk if the
		// chain already loops elsewhere.
		if (++members > 10)
			return;
	}
	DeferredSPI = informant;
}
