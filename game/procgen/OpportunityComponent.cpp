#include "procgen/OpportunityComponent.h"

void OpportunityComponent::TrySpawning(NMersenne*, const NUtilVector<AssignedOpportunity>&, const NUtilVector<NPoint>&)
{
}
