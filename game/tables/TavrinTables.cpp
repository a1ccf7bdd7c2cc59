#include "tables/TavrinTables.h"

#include "core/NString.h"

NEntity* TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString)
{
	return nullptr;
}

NDefinedComponent* TavrinCreationCallbacks::ExtendedCreation(NEntity*, NHashedString)
{
	return nullptr;
}

bool TavrinActionCallbacks::ExtendedAction(const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

bool TavrinQueryCallbacks::ExtendedQuery(bool&, const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

NRenderPathAsset* TavrinRenderPathHandlers::ExtendedHandler(NHashedString, const NDefFileNode&,
                                                            const NRenderPathApplicator::AssetList&)
{
	return nullptr;
}

NPostMaterial* TavrinPostMaterialHandlers::ExtendedHandler(NHashedString, const NDefFileNode&)
{
	return nullptr;
}

void TavrinDamageModifiers::ModifyDamage(DamageInstance&) {}
