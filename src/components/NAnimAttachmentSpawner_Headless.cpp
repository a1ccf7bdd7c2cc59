#include "components/NAnimAttachmentSpawner.h"

NEntity* NAnimAttachmentSpawner::Build(const NUtilVector<NHashedString>&, NHashedString)
{
	return nullptr;
}

bool NAnimAttachmentSpawner::HasTag(const NUtilVector<NHashedString>&, NHashedString)
{
	return false;
}

// Nothing is built headless, so no attachment entity exists to destroy.
void NAnimAttachmentSpawner::Destroy(NEntity*) {}
