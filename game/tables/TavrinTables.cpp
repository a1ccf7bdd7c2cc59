#include "tables/TavrinTables.h"

#include "core/NEntity.h"
#include "core/NString.h"
#include "entity/NDefinitionApplicator.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "world/TavrinEntity.h"

namespace
{
const NEntityTableRow* const EntityRows[] = {
    &TavrinEntity::CreationRow,
    &Player::CreationRow,
    &MapPlayer::CreationRow,
};
} // namespace

NEntity* TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString className)
{
	for (const NEntityTableRow* row : EntityRows)
	{
		if (NHashedString(row->ClassName, false) == className)
			return row->Make();
	}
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
