// A shop's buy list of 24 lines built by the vendor's list builder (the shipped "Vendor.ndd" copied,
// rewritten and priced per line, then turned into live dialog nodes), against copying the same template
// 24 times. Items and their names are written into a temporary folder; the template and the shop's
// texts come from the built "Tavrin.npk".
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "combat/EquipmentComponent.h"
#include "combat/VendorComponent.h"
#include "core/NEntity.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "support/TestSupport.h"
#include "ui/NDialogComponent.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
// Sets both the number of items stocked and the template copies per iteration, so the two timings
// compare like with like.
constexpr int Lines = 24;

struct Shop
{
	// Order matters here: the file sources come first, then each item is cooked and mapped to its
	// name, and only then does the vendor take a stock list that refers to those names.
	Shop()
	{
		NStreamMgr::GetInstance()->AddSourceFolder(Items.Path().c_str());
		NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
		NLocMgr::GetInstance()->AddStringFile("Vendors.txt");
		std::string stock;
		std::string strings = "[Items]\n";
		for (int i = 0; i < Lines; ++i)
			strings += "Item" + std::to_string(i) + " = Item " + std::to_string(i) + "\n";
		Items.Write("Strings.txt", strings);
		NLocMgr::GetInstance()->AddStringFile("Strings.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		for (int i = 0; i < Lines; ++i)
		{
			const std::string name = "Item" + std::to_string(i);
			// Item4, for example, gets a base value of 5 + 4 = 9.
			const std::string xml = "<Title Section=\"Items\" Text=\"" + name +
			                        "\"/><Salable Salable=\"true\" "
			                        "BaseValue=\"" +
			                        std::to_string(5 + i) +
			                        "\"><Icon Name=\"hud:coin\"/><Class "
			                        "Name=\"Goods\"/></Salable>";
			NDefFile def;
			NDefFile::BuildFromXMLText(def, xml.c_str(), static_cast<int>(xml.size()));
			(void)def.SaveCooked(Items.File(name + ".ndd").c_str());
			// Ties the bare name used by the stock's Entity attribute to the file just cooked.
			NDefMgr::GetInstance()->MapNameToFilename(NHashedString(name.c_str(), false),
			                                          NHashedString((name + ".ndd").c_str(), false));
			// Stock cycles through 1, 2, 3, so Item4 has 4 % 3 + 1 = 2 and no line starts out of
			// stock.
			stock += "<Item Entity=\"" + name + "\" Stock=\"" + std::to_string(i % 3 + 1) + "\"/>";
		}
		Vendor.reset(new NEntity(EEnforcement_None));
		Provider = Vendor->AddComponent<NDialogProviderComponent>();
		VendorComponent* vendor = Vendor->AddComponent<VendorComponent>();
		// Each item above is of class Goods, so the class rate applies to the same items as the
		// global one.
		const std::string block = "<Traits><Rate Type=\"Global\" BuyRate=\"1.5\" SellRate=\"0.5\"/><Rate "
		                          "Type=\"Class\" Specifier=\"Goods\" BuyRate=\"0.9\" SellRate=\"1\"/></Traits>"
		                          "<Inventory>" +
		                          stock + "</Inventory>";
		NDefFileNode node;
		NDefFile::BuildFromXMLText(node, block.c_str(), static_cast<int>(block.size()));
		vendor->ApplyDefinitionData(node, NUtilVector<NString>(), false);
		Customer.reset(new NEntity(EEnforcement_None));
		Customer->AddComponent<EquipmentComponent>();
		NDataComponent* data = Customer->AddComponent<NDataComponent>();
		data->CreateMappedValue(NHashedString("Coins", false));
		GenericData coins;
		coins.Type = GenDataType_Int;
		coins.Data.Int = 100;
		(void)data->SetValue(NHashedString("Coins", false), coins);
		// The callback node carries a List child named "buy", the argument the list builder is
		// later called with.
		NDefFileNode list;
		list.Name = NHashedString("List", false);
		list.SetKeyValue(NHashedString("Name", false), "buy");
		Callback.Name = NHashedString("Callback", false);
		Callback.AddChild(list);
	}
	// The entities go before the managers they were built with. Items is a member, so its folder
	// outlives this body and the stream manager that has it as a source.
	~Shop()
	{
		Vendor.reset();
		Customer.reset();
		NLocMgr::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Items;
	std::unique_ptr<NEntity> Vendor;
	std::unique_ptr<NEntity> Customer;
	// Borrowed from Vendor's component, so it must not be deleted or used after Vendor is reset.
	NDialogProviderComponent* Provider = nullptr;
	NDefFileNode Callback;
};

// The shop is built outside the loop and so is not timed.
void BM_VendorBuyList(benchmark::State& state)
{
	Shop shop;
	BaseNode parent;
	for (auto _ : state)
	{
		BaseNode* built =
		    VendorComponent::OutputDialogTree(shop.Provider, shop.Customer->GetHandle(), shop.Callback, &parent);
		benchmark::DoNotOptimize(built);
		// The caller owns the returned tree. Freeing it here keeps memory flat and counts its
		// teardown in the time.
		delete built;
	}
}

void BM_CopyVendorTemplate24(benchmark::State& state)
{
	Shop shop;
	// Looked up once, so the loop times the copies and not the search.
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Vendor.ndd", false));
	for (auto _ : state)
	{
		for (int i = 0; i < Lines; ++i)
		{
			// Each copy dies at the end of its pass, so teardown is timed here too, as in the list
			// benchmark.
			NDefFileNode copy = root;
			benchmark::DoNotOptimize(copy);
		}
	}
}

} // namespace

BENCHMARK(BM_VendorBuyList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyVendorTemplate24)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
