/*
 * Creates an entity from a class name by walking a small table of rows, each pairing a name with a
 * construct function, and calling Make on the first row that matches.
 */
#include "ui/NDefaultEntityCreationCallbacks.h"

#include <cstdint>

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"
#include "presentation/NDepthBackdrop.h"
#include "presentation/NPlainEntity.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NPopupBackdrop.h"

namespace
{
// The bare entity of the core layer, which knows no table rows.
const NEntityTableRow EntityRow{"NEntity", &NEntityTableRow::Construct<NEntity>};

const NEntityTableRow* const Rows[] = {
    &EntityRow,
    &NPlainEntity::CreationRow,
    &NDialogBackdrop::CreationRow,
    &NPopupBackdrop::CreationRow,
    &NDepthBackdrop::CreationRow,
};
} // namespace

NEntity* NDefaultEntityCreationCallbacks::DefaultEntityCreation(NHashedString className)
{
	for (const NEntityTableRow* row : Rows)
	{
		// The row's name is hashed anew for each comparison, so the cost grows with the row's
		// place in the table.
		if (NHashedString(row->ClassName, false) == className)
			return row->Make();
	}
	return nullptr;
}
