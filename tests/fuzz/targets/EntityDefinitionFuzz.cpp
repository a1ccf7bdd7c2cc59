// An entity built from a definition file through the entity factory: the input is the cooked
// definition "input.ndd" found through the stream manager, built with the engine's creation tables
// (every component its blocks name, each block applied, the saved state and the post-build stages),
// then destroyed as the game destroys its entities.
//
// The tables are registered once per process; per input the definition manager starts empty.
#include <cstdint>

#include "FuzzSupport.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "data/NDefMgr.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialResource.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool bTables = []
	{
		fuzzsupport::UseFolderAsStreamSource();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		return true;
	}();
	(void)bTables;
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NEntity* entity =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString("input.ndd"), NHandle(), NGUIDComponent::NoGUID);
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
	NTickableManager::DestroyInstance();
	NSerialResource::DestroyInstance();
	NDefMgr::DestroyInstance();
	return 0;
}
