/*
 * Looks a node's tag up in the table and hands the node and its parents to the handler found,
 * answering null when there is none.
 */
#include "tables/TavrinRenderPathHandlers.h"

NUtilMap<TavrinRenderPathHandlers::Handler, NHashedString> TavrinRenderPathHandlers::TagMap;

NRenderPathAsset* TavrinRenderPathHandlers::ExtendedHandler(NHashedString tag, const NDefFileNode& node,
                                                            const NRenderPathApplicator::AssetList& parents)
{
	TryInitMap();
	const Handler* handler = TagMap(tag);
	return handler != nullptr && *handler != nullptr ? (*handler)(node, parents) : nullptr;
}
