// The front end's rows: the idle component.
#include "frontend/FrontendRows.h"

#include "frontend/IdleComponent.h"

namespace
{
const NComponentTableRow* const Components[] = {
    &IdleComponent::CreationRow,
};

} // namespace

const AreaRows& FrontendRows()
{
	static const AreaRows rows{{}, Components, {}, {}};
	return rows;
}
