/*
 * Builds post materials by class name through a table of constructors that is filled on the first
 * request. DefaultHandler looks the name up and runs the constructor, which asks the game view for
 * a new material and passes it on only if it is a post material. A null result therefore means an
 * unknown class, no material, or one of the wrong kind.
 */
#include "presentation/NDefaultPostMaterialHandlers.h"

#include "core/NLog.h"
#include "presentation/NGameView.h"
#include "render/NPostMaterial.h"

// The value type comes first and the key second, which is why insert takes the constructor before
// the name.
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
	// A filled map is left as it is, so DefaultHandler can call this before each lookup.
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

namespace
{
// The view's material as a post material: only a post material can shade a post quad. Nothing else
// holds a refused material, so it is deleted here rather than leaked.
NPostMaterial* AsPostMaterial(NMaterialInterface* material, const char* pass)
{
	if (material == nullptr)
		return nullptr;
	if (!material->IsA(NPostMaterial::StaticGetClassName()))
	{
		NLogDevErrorf("the game's %s material '%s' is not a post material", pass, material->GetClassName().getString());
		// Deleted only after the log line above, which still reads its class name.
		delete material;
		return nullptr;
	}
	return static_cast<NPostMaterial*>(material);
}
} // namespace

NPostMaterial* NDefaultPostMaterialHandlers::Handle_FinalPassMaterial(const NDefFileNode&)
{
	return AsPostMaterial(NGameView::Get().GetNewFinalPassMaterial(), "final pass");
}

NPostMaterial* NDefaultPostMaterialHandlers::Handle_PreHUDPassMaterial(const NDefFileNode&)
{
	return AsPostMaterial(NGameView::Get().GetNewPreHUDPassMaterial(), "pre-HUD");
}
