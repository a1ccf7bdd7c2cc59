/*
 * Turns a class name into a newly built post material. ExtendedHandler has TryInitMap fill the
 * static ClassMap while it is still empty, looks the name up and calls the stored function, which
 * makes the object with new. The map holds functions of one type, returning NPostMaterial*, while
 * the Handle_ functions return their own classes, so AsPost wraps each of them. A further material
 * needs both a Handle_ function and a row in the table.
 */
#include "crt/TavrinPostMaterialHandlers.h"

#include "crt/ChainMaterials.h"
#include "crt/PostEffectMaterials.h"
#include "crt/TavrinCRTMaterials.h"

NUtilMap<TavrinPostMaterialHandlers::Handler, NHashedString> TavrinPostMaterialHandlers::ClassMap;

namespace
{
// Each class's handler as the map's type: the class pointers convert to their post-material base.
template <class T, T* (*Make)(const NDefFileNode&)> NPostMaterial* AsPost(const NDefFileNode& node)
{
	// The conversion to the base pointer happens here and needs the complete class, hence the
	// material headers above. Casting the function pointer itself instead would make the call
	// undefined.
	return Make(node);
}
} // namespace

void TavrinPostMaterialHandlers::TryInitMap()
{
	if (ClassMap.Count > 0)
		return;
	const struct
	{
		const char* Name;
		Handler Make;
	} rows[] = {
	    {"CameraEffectsMaterial", &AsPost<CameraEffectsMaterial, &Handle_CameraEffectsMaterial>},
	    {"DownsampleMaterial", &AsPost<DownsampleMaterial, &Handle_DownsampleMaterial>},
	    {"UpsampleMaterial", &AsPost<UpsampleMaterial, &Handle_UpsampleMaterial>},
	    {"CompositeMaterial", &AsPost<CompositeMaterial, &Handle_CompositeMaterial>},
	    {"FadeMaterial", &AsPost<FadeMaterial, &Handle_FadeMaterial>},
	    {"CRTBaseMaterial", &AsPost<CRTBaseMaterial, &Handle_CRTBaseMaterial>},
	    {"NoCRTMaterial", &AsPost<NoCRTMaterial, &Handle_NoCRTMaterial>},
	    {"NTSCMaterial", &AsPost<NTSCMaterial, &Handle_NTSCMaterial>},
	};
	// insert takes the value first and the key second, the order of the map's template arguments.
	for (const auto& row : rows)
		ClassMap.insert(row.Make, NHashedString(row.Name, false));
}

NPostMaterial* TavrinPostMaterialHandlers::ExtendedHandler(NHashedString className, const NDefFileNode& node)
{
	TryInitMap();
	const Handler* handler = ClassMap(className);
	// An unknown name gives a null pointer to the handler, a row without a function a null
	// handler; both end as a null material.
	return handler != nullptr && *handler != nullptr ? (*handler)(node) : nullptr;
}

CameraEffectsMaterial* TavrinPostMaterialHandlers::Handle_CameraEffectsMaterial(const NDefFileNode&)
{
	return new CameraEffectsMaterial(EEnforcement_None);
}

DownsampleMaterial* TavrinPostMaterialHandlers::Handle_DownsampleMaterial(const NDefFileNode&)
{
	return new DownsampleMaterial(EEnforcement_None);
}

UpsampleMaterial* TavrinPostMaterialHandlers::Handle_UpsampleMaterial(const NDefFileNode&)
{
	return new UpsampleMaterial(EEnforcement_None);
}

CompositeMaterial* TavrinPostMaterialHandlers::Handle_CompositeMaterial(const NDefFileNode&)
{
	return new CompositeMaterial(EEnforcement_None);
}

FadeMaterial* TavrinPostMaterialHandlers::Handle_FadeMaterial(const NDefFileNode&)
{
	return new FadeMaterial(EEnforcement_None);
}

CRTBaseMaterial* TavrinPostMaterialHandlers::Handle_CRTBaseMaterial(const NDefFileNode&)
{
	return new CRTBaseMaterial(EEnforcement_None);
}

NoCRTMaterial* TavrinPostMaterialHandlers::Handle_NoCRTMaterial(const NDefFileNode&)
{
	return new NoCRTMaterial(EEnforcement_None);
}

NTSCMaterial* TavrinPostMaterialHandlers::Handle_NTSCMaterial(const NDefFileNode&)
{
	return new NTSCMaterial(EEnforcement_None);
}
