#pragma once

// The game's rows for tests that link only some areas: RegisterRows() puts the engine's tables and the
// given areas' lists (CombatRows(), …) behind the engine's entity, component, verb and question lists,
// as the game's start-up does with every area; RowsFixture does it for a case and serves cooked
// definitions from a temporary folder, so a case builds entities from definitions with only its
// area's classes. Everything is reset when a case ends.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "FactoryTestSupport.h"
#include "base/AreaRows.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "world/RowTables.h"

namespace rowstest
{
// Empties the row tables and the engine's entity, component, verb and question lists, then registers
// in each the engine's table and after it the row tables, holding the areas' lists added in order.
void RegisterRows(std::span<const AreaRows> areas);
inline void RegisterRows(const AreaRows& area)
{
	RegisterRows(std::span<const AreaRows>(&area, 1));
}
// Empties the row tables and the four engine lists, and ends the subroutines and saved resources a
// case left.
void UnregisterRows();
} // namespace rowstest

class RowsFixture : public ::testing::Test
{
protected:
	explicit RowsFixture(std::span<const AreaRows> areas) : Areas(areas) {}
	explicit RowsFixture(const AreaRows& area) : Areas(&area, 1) {}

	void SetUp() override { rowstest::RegisterRows(Areas); }
	void TearDown() override { rowstest::UnregisterRows(); }

	// A built entity of the cooked definition name (the class its "Class" block names, else NEntity).
	static NEntity* Build(const std::string& definition)
	{
		NUtilVector<NHashedString> names;
		names.push(NHashedString(definition.c_str(), false));
		return NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
	}

	entitytest::CookedDefs Defs;

private:
	std::span<const AreaRows> Areas;
};
