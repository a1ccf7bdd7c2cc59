/*
 * Passes attachment calls straight to the entity factory; Build fills in the last two arguments, a
 * default handle and 0xFFFFFFFF, so callers choose just definitions and class.
 */
#include "components/NAnimAttachmentSpawner.h"

#include "components/NEntityFactory.h"
#include "core/NHandle.h"

NEntity* NAnimAttachmentSpawner::Build(const NUtilVector<NHashedString>& definitions, NHashedString className)
{
	return NEntityFactory::BuildEntity(definitions, className, NHandle(), 0xFFFFFFFFu);
}

bool NAnimAttachmentSpawner::HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag)
{
	return NEntityFactory::HasTag(definitions, tag);
}

void NAnimAttachmentSpawner::Destroy(NEntity* entity)
{
	NEntityFactory::DestroyEntity(entity);
}
