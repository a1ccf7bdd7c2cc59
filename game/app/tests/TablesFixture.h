#pragma once

// The game's tables on their own: cooked definitions served from a temporary folder, the engine's
// callbacks first and the game's after them in every list, as the game's start-up joins them, and a
// game object without a window. Everything is reset when a case ends.
#include <gtest/gtest.h>

#include <string>

#include "FactoryTestSupport.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "tables/TavrinTables.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"
#include "ui/NSubroutineMgr.h"

class TablesFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NEntityFactory::AddEntityCreationCallback(&TavrinEntityCreationCallbacks::ExtendedEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		NDefinitionApplicator::AddCreationCallback(&TavrinCreationCallbacks::ExtendedCreation);
		NLogicApplicator::ActionCallbacks.clear();
		NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
		NLogicApplicator::AddActionCallback(&TavrinActionCallbacks::ExtendedAction);
	}
	void TearDown() override
	{
		NSubroutineMgr::DestroyInstance();
		NLogicApplicator::ActionCallbacks.clear();
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}

	// A built entity of the cooked definition name (the class its "Class" block names, else NEntity).
	static NEntity* Build(const std::string& definition)
	{
		NUtilVector<NHashedString> names;
		names.push(NHashedString(definition.c_str(), false));
		return NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
	}

	entitytest::CookedDefs Defs;
	TavrinGame Game;
};
