// Level generation's rows: the opportunity and seed components.
#include "procgen/ProcgenRows.h"

#include "procgen/OpportunityComponent.h"
#include "procgen/SeedComponent.h"

namespace
{
const NComponentTableRow* const Components[] = {
    &SeedComponent::CreationRow,
    &OpportunityComponent::CreationRow,
};

} // namespace

const AreaRows& ProcgenRows()
{
	static const AreaRows rows{{}, Components, {}, {}};
	return rows;
}
