#include "presentation/NPlainEntity.h"

const NEntityTableRow NPlainEntity::CreationRow{"NPlainEntity", &NEntityTableRow::Construct<NPlainEntity>};
