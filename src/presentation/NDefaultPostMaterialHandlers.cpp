#include "presentation/NDefaultPostMaterialHandlers.h"

#include "core/NLog.h"
#include "presentation/NFinalPassMaterial.h"
#include "presentation/NGameView.h"
#include "render/NPostMaterial.h"

NUtilMap<NDefaultPostMaterialHandlers::Constructor, NHashedString> NDefaultPostMaterialHandlers::ClassMap;

namespace
{

struct NPostMaterialRow
{
	const char* ClassName;
	NDefaultPostMaterialHandlers::Constructor Make;
};

const NPostMaterialRow Rows[] = {
    {"NPreHUDPassMaterial", &NDefaultPostMaterialHandlers::Handle_PreHUDPassMaterial},
    {"NFinalPassMaterial", &NDefaultPostMaterialHandlers::Handle_FinalPassMaterial},
};

} // namespace

void NDefaultPostMaterialHandlers::TryInitMap()
{
	if (ClassMap.Count != 0)
		return;
	for (const NPostMaterialRow& row : Rows)
	{
		const NHashedString name(row.ClassName);
		if (ClassMap.exists(name))
		{
			NLogDevErrorf("post-material class '%s' is listed twice; the first entry is kept", row.ClassName);
			continue;
		}
		ClassMap.insert(row.Make, name);
	}
}

NPostMaterial* NDefaultPostMaterialHandlers::DefaultHandler(NHashedString className, const NDefFileNode& node)
{
	TryInitMap();
	Constructor* make = ClassMap(className);
	if (make == nullptr || *make == nullptr)
		return nullptr;
	return (*make)(node);
}

NPostMaterial* NDefaultPostMaterialHandlers::Handle_FinalPassMaterial(const NDefFileNode&)
{
	return new NFinalPassMaterial(EEnforcement_None);
}

NPostMaterial* NDefaultPostMaterialHandlers::Handle_PreHUDPassMaterial(const NDefFileNode&)
{
	NMaterialInterface* material = NGameView::Get().GetNewPreHUDPassMaterial();
	if (material == nullptr)
		return nullptr;
	if (!material->IsA(NPostMaterial::StaticGetClassName()))
	{
		// Only a post material can shade a post quad. Nothing else holds the refused material, so it
		// is deleted here rather than leaked.
		NLogDevErrorf("the game's pre-HUD material '%s' is not a post material", material->GetClassName().getString());
		delete material;
		return nullptr;
	}
	return static_cast<NPostMaterial*>(material);
}
