#pragma once

#include "render/NMaterial.h"

// The material of full-screen post passes: answers one named source parameter with a texture
// name itself and passes every other parameter on to its informant chain.
class NPostMaterial : public NMaterial
{
	NRTTI_DECLARE(NPostMaterial, NMaterial)

public:
	explicit NPostMaterial(EEnforcement) : NMaterial(EEnforcement_None) {}
	~NPostMaterial() override = default;

	// True after binding SourceTexture when the mapping's own name is SourceParam; otherwise
	// the informant base's answer (the deferred informant's, or false).
	bool SetParam(NShaderParamMapping* mapping, NHashedString renderPass, NShaderParamInformant* informant) override;

	// The parameter this material answers; gNullStr answers none.
	NHashedString SourceParam;
	// The texture name given to that parameter.
	NHashedString SourceTexture;
};
