/*
 * Walks the static handler list from the front and stops at the first material made, so an earlier
 * handler shadows later ones for the same class name; null entries are stepped over.
 */
#include "presentation/NPostMaterialApplicator.h"

#include <cstdint>

NUtilVector<NPostMaterialApplicator::Handler> NPostMaterialApplicator::Handlers;

void NPostMaterialApplicator::AddHandler(Handler handler)
{
	Handlers.push(handler);
}

NPostMaterial* NPostMaterialApplicator::ConstructPostMaterial(NHashedString className, const NDefFileNode& node)
{
	for (uint32_t i = 0; i < Handlers.Count; ++i)
	{
		if (Handlers.Data[i] == nullptr)
			continue;
		if (NPostMaterial* material = Handlers.Data[i](className, node))
			return material;
	}
	return nullptr;
}

void NPostMaterialApplicator::ClearHandlers()
{
	Handlers.free();
}
