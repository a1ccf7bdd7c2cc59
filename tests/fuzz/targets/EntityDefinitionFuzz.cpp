// An entity built from a definition file through the entity factory: the input is the cooked
// definition "input.ndd" found through the stream manager, built with the tables the program has at
// the end of start-up (the engine's entity, component, action and query tables, the game's joined
// behind them, with the game object standing as the program's), so a definition may name the game's
// entity classes and components as well as the engine's: every component its blocks name, each block
// applied, the saved state and the post-build stages; then it is destroyed as the game destroys its
// entities.
//
// The game object and the tables are set up once per process; per input the definition manager, the
// tick list and the save store start empty.
#include <cstdint>

#include "FuzzSupport.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "core/NTickableManager.h"
#include "data/NDefMgr.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

namespace
{

struct Setup
{
	Setup()
	{
		fuzzsupport::UseFolderAsStreamSource();
		// The engine's tables first, then the game's behind them, as start-up joins them.
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
		NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
		TavrinGame::AddGameCallbacks();
	}

	TavrinGame Game;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static Setup setup;
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NEntity* entity =
	    NEntityFactory::BuildEntity<NEntity>(NHashedString("input.ndd"), NHandle(), NGUIDComponent::NoGUID);
	if (entity != nullptr)
		NEntityFactory::DestroyEntity(entity);
	NTickableManager::DestroyInstance();
	// The frame's texts, freed as the frame upkeep frees them.
	NStringMgr::GetInstance()->update();
	NSerialResource::DestroyInstance();
	NDefMgr::DestroyInstance();
	return 0;
}
