#pragma once

// The economy's tests: items, templates and vendors as cooked definitions in a temporary folder
// (with the rows of combat and the tiers below it), string tables written beside them, entities
// assembled from components (a customer with equipment and coins, a vendor with its dialog provider),
// the dialog builders' live trees printed as text, and the game's questions answered by the shared fake
// (Host), which keeps the entities handed to the game's dynamic list (Host.Added).
#include <memory>
#include <string>
#include <vector>

#include "CombatTestRows.h"
#include "RowsTestSupport.h"
#include "base/tests/FakeGameHost.h"
#include "combat/EquipmentComponent.h"
#include "combat/VendorComponent.h"
#include "entity/NDataComponent.h"
#include "support/TestSupport.h"
#include "ui/NDialogComponent.h"
#include "ui/NDialogProviderComponent.h"

class EconomyTest : public RowsFixture
{
public:
	EconomyTest() : RowsFixture(CombatTestRows()) {}

	// Every byte of text, image codes included.
	static std::string Bytes(const NString& text);

protected:
	void SetUp() override;
	void TearDown() override;

	// Cooks name + ".ndd" from the XML text and maps the item name to it.
	void Item(const std::string& name, const std::string& xml);
	// An item with "Salable" keys (salable, base value, location, equippable), a "Title" whose
	// "Strings" text is the name itself and a description "<name> desc".
	void SimpleItem(const std::string& name, float base, const char* location = "", bool equippable = false,
	                bool salable = true);

	// A new entity (owned by the fixture) with a data component.
	NEntity* NewEntity();
	// The customer: equipment and a data component whose "Coins" is coins.
	NEntity* NewCustomer(int coins);
	// A vendor with a dialog provider, its "Vendor" block given as XML text (the Vendor element's
	// content) and its PostLoad run.
	NEntity* NewVendor(const std::string& vendorXml);
	static void SetInt(NEntity* entity, const char* name, int value);
	static void SetFloat(NEntity* entity, const char* name, float value);
	static int GetInt(NEntity* entity, const char* name);

	// The tree a builder returns, one line per top-level node: "Option <text>" with its description
	// ("| desc <text>") and children in braces; "Dialog <text>", "Action <text>", "Query".
	static std::vector<std::string> Print(BaseNode* built);
	// Runs the "VendorInventory" builder of vendor for customer with the list name; prints it.
	std::vector<std::string> VendorList(NEntity* vendor, NEntity* customer, const char* list);
	// The texts of the top-level options only.
	std::vector<std::string> VendorLines(NEntity* vendor, NEntity* customer, const char* list);

	// Writes the string tables and loads them again.
	void ReloadStrings();
	// Destroys the entities handed to the game's dynamic list, as the game's clearing does.
	void ClearDynamicEntities();

	testsupport::TempDir Strings;
	std::string StringsBody;
	std::vector<std::unique_ptr<NEntity>> Entities;
	FakeGameHost Host;
};
