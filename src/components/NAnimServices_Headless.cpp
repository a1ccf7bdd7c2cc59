#include "components/NAnimServices.h"

bool NAnimServices::SpriteTextureSize(NEntity*, NVec2&)
{
	return false;
}

NEntity* NAnimServices::Build(const NUtilVector<NHashedString>&, NHashedString)
{
	return nullptr;
}

bool NAnimServices::HasTag(const NUtilVector<NHashedString>&, NHashedString)
{
	return false;
}

// Nothing is built headless, so no attachment entity exists to destroy.
void NAnimServices::Destroy(NEntity*) {}

// Nothing is spawned headless.
void NAnimServices::TryTrapping(NEntity*, NEntity*, const NHashedString&) {}
