// The logic core's collection rule. It reads the collect and delete components, which sit above the
// logic core, so it is compiled here, with the delete component.
#include "entity/NLogicCore.h"

#include "components/NCollectComponent.h"
#include "components/NDeleteComponent.h"
#include "core/NEntity.h"

void NLogicCore::TryCollection(NEntity* collectable, NEntity* collector)
{
	if (collectable == nullptr || collector == nullptr)
		return;
	NCollectComponent* collected = collectable->GetComponent<NCollectComponent>();
	const NCollectComponent* collecting = collector->GetComponent<NCollectComponent>();
	if (collected == nullptr || collecting == nullptr || !collected->IsCollectable || !collecting->IsCollector)
		return;
	if (NDeleteComponent* deleter = Resolve<NDeleteComponent>(collected))
		deleter->TryDelete(true);
}

void NLogicCore::GlobalCollisionHandler(NEntity* a, NEntity* b)
{
	TryCollection(a, b);
	TryCollection(b, a);
}
