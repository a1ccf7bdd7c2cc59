// The headless build has no dialog: the fixture entity gets no provider and no list is built.
#include "EconomyBlocks.h"

namespace economytest
{

void AddListProvider(NEntity&) {}

void BuildLists(NEntity&) {}

} // namespace economytest
