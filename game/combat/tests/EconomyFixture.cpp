/*
 * Sets up a small economy for a test and turns what the dialog builders make into text that can be
 * compared. SetUp adds the string folder and loads the tables; SimpleItem extends StringsBody and
 * reloads them before it cooks the item's definition. Entities made here sit in Entities, those
 * handed to the game's list sit in Host.Added, and TearDown empties both before NLocMgr goes.
 * VendorList calls the shop's builder directly, Print walks the returned tree, and VendorLines
 * cuts its lines down to the option texts.
 */
#include "EconomyFixture.h"

#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/GenericData.h"

namespace
{
// The shared texts: item names under [Items], the templates' texts under [Shop].
const char* StringsText = "[Items]\n"
                          "Article = the\n";
const char* VendorsText = "[Shop]\n"
                          "Ask = Buy %artitem for %costcmpt?\n"
                          "Leave = Leave\n"
                          "Empty = Nothing\n";

// Every byte, image codes (which may hold zero bytes) included.
std::string Text(const NString& text)
{
	// A std::string may not be built from a null pointer, so a null text becomes an empty one. The
	// explicit length keeps the bytes behind a zero, where a plain C string would end.
	return text.getString() != nullptr ? std::string(text.getString(), text.GetLength()) : "";
}

std::string PrintNode(BaseNode* node)
{
	std::string out;
	// The type number decides the cast below, so a number paired with the wrong class would read
	// another class's fields.
	switch (node->GetType())
	{
	case 1:
		out = "Action " + Text(static_cast<ActionNode*>(node)->action);
		break;
	case 2:
	{
		OptionNode* option = static_cast<OptionNode*>(node);
		out = "Option " + Text(option->text);
		for (NDefFileNodeIterator it = option->optDescs.IterBegin(NHashedString("OptDesc")); it; it.Advance())
			out += " | desc " + Text(it.Get().GetKeyValue(NHashedString("Text")));
		break;
	}
	case 3:
		out = "Query";
		break;
	case 4:
		out = "Dialog " + Text(static_cast<DialogNode*>(node)->text);
		break;
	default:
		out = "Node";
		break;
	}
	if (node->children.Count > 0)
	{
		out += " {";
		for (uint32_t i = 0; i < node->children.Count; ++i)
			out += (i > 0 ? ", " : "") + PrintNode(node->children.Data[i]);
		out += "}";
	}
	return out;
}
} // namespace

void EconomyTest::SetUp()
{
	RowsFixture::SetUp();
	NStreamMgr::GetInstance()->AddSourceFolder(Strings.Path().c_str());
	StringsBody = StringsText;
	ReloadStrings();
}

void EconomyTest::ReloadStrings()
{
	Strings.Write("Strings.txt", StringsBody);
	Strings.Write("Vendors.txt", VendorsText);
	// Both files are on disk before the manager is destroyed and made again, so the new one starts
	// without old entries and reads the current text.
	NLocMgr::DestroyInstance();
	NLocMgr::GetInstance()->AddStringFile("Strings.txt");
	NLocMgr::GetInstance()->AddStringFile("Vendors.txt");
	NLocMgr::GetInstance()->SetDefaultPath("", false);
}

void EconomyTest::ClearDynamicEntities()
{
	for (NEntity* entity : Host.Added)
		NEntityFactory::DestroyEntity(entity);
	// The pointers are dangling by now, so the list is emptied before anything can read it.
	Host.Added.clear();
}

void EconomyTest::TearDown()
{
	Entities.clear();
	ClearDynamicEntities();
	NLocMgr::DestroyInstance();
	RowsFixture::TearDown();
}

void EconomyTest::Item(const std::string& name, const std::string& xml)
{
	Defs.Add(name + ".ndd", xml);
	NDefMgr::GetInstance()->MapNameToFilename(NHashedString(name.c_str(), false),
	                                          NHashedString((name + ".ndd").c_str(), false));
}

void EconomyTest::SimpleItem(const std::string& name, float base, const char* location, bool equippable, bool salable)
{
	// Names and descriptions are "Strings" entries under [Items]: the name, and "<name> desc".
	StringsBody += name + " = " + name + "\n" + name + "Desc = " + name + " desc\n";
	ReloadStrings();
	// std::to_string writes six decimals, so a base of 7 reaches the definition as 7.000000.
	Item(name, "<Title Section=\"Items\" Text=\"" + name + "\"><Article Section=\"Items\" Text=\"Article\"/></Title>" +
	               "<Salable Salable=\"" + (salable ? "true" : "false") + "\" BaseValue=\"" + std::to_string(base) +
	               "\" Location=\"" + location + "\" Equippable=\"" + (equippable ? "true" : "false") +
	               "\"><Icon Name=\"icon_" + name + "\"/><Desc Section=\"Items\" Text=\"" + name +
	               "Desc\"/></Salable>");
}

NEntity* EconomyTest::NewEntity()
{
	Entities.emplace_back(new NEntity(EEnforcement_None));
	NEntity* entity = Entities.back().get();
	entity->AddComponent<NDataComponent>();
	return entity;
}

NEntity* EconomyTest::NewCustomer(int coins)
{
	NEntity* customer = NewEntity();
	customer->AddComponent<EquipmentComponent>();
	SetInt(customer, "Coins", coins);
	return customer;
}

NEntity* EconomyTest::NewVendor(const std::string& vendorXml)
{
	NEntity* vendor = NewEntity();
	vendor->AddComponent<NDialogProviderComponent>();
	VendorComponent* component = vendor->AddComponent<VendorComponent>();
	NDefFileNode block;
	NDefFile::BuildFromXMLText(block, vendorXml.c_str(), static_cast<int>(vendorXml.size()));
	block.Name = NHashedString("Vendor", false);
	const NUtilVector<NString> none;
	component->ApplyDefinitionData(block, none, false);
	// PostLoad registers the shop's builders with the provider, which therefore has to be on the
	// entity by now.
	component->PostLoad(vendor->GetHandle(), false);
	return vendor;
}

void EconomyTest::SetInt(NEntity* entity, const char* name, int value)
{
	NDataComponent* data = entity->GetComponent<NDataComponent>();
	data->CreateMappedValue(NHashedString(name, false));
	GenericData datum;
	datum.Type = GenDataType_Int;
	datum.Data.Int = value;
	// A failed ASSERT leaves this helper but not the test that called it, which runs on with the
	// value unset.
	ASSERT_TRUE(data->SetValue(NHashedString(name, false), datum)) << name;
}

void EconomyTest::SetFloat(NEntity* entity, const char* name, float value)
{
	NDataComponent* data = entity->GetComponent<NDataComponent>();
	data->CreateMappedValue(NHashedString(name, false));
	GenericData datum;
	datum.Type = GenDataType_Float;
	datum.Data.Float = value;
	ASSERT_TRUE(data->SetValue(NHashedString(name, false), datum)) << name;
}

int EconomyTest::GetInt(NEntity* entity, const char* name)
{
	GenericData value;
	// -9999 marks a value that could not be read, so that it differs from a real 0.
	if (!entity->GetComponent<NDataComponent>()->GetValue(NHashedString(name, false), value))
		return -9999;
	return value.GetInt();
}

std::string EconomyTest::Bytes(const NString& text)
{
	return Text(text);
}

std::vector<std::string> EconomyTest::Print(BaseNode* built)
{
	std::vector<std::string> lines;
	// No tree and a tree without children both print as no lines.
	if (built == nullptr)
		return lines;
	for (uint32_t i = 0; i < built->children.Count; ++i)
		lines.push_back(PrintNode(built->children.Data[i]));
	return lines;
}

std::vector<std::string> EconomyTest::VendorList(NEntity* vendor, NEntity* customer, const char* list)
{
	NDefFileNode callback;
	callback.Name = NHashedString("Callback", false);
	NDefFileNode listNode;
	listNode.Name = NHashedString("List", false);
	listNode.SetKeyValue(NHashedString("Name", false), list);
	callback.AddChild(listNode);
	NDialogProviderComponent* provider = vendor->GetComponent<NDialogProviderComponent>();
	BaseNode parent;
	// The returned tree is the caller's to free. It is declared after parent, so it is destroyed
	// before parent is.
	std::unique_ptr<BaseNode> built(
	    VendorComponent::OutputDialogTree(provider, customer->GetHandle(), callback, &parent));
	return Print(built.get());
}

std::vector<std::string> EconomyTest::VendorLines(NEntity* vendor, NEntity* customer, const char* list)
{
	std::vector<std::string> lines;
	for (const std::string& line : VendorList(vendor, customer, list))
	{
		const size_t brace = line.find(" {");
		const size_t desc = line.find(" | desc");
		// An absent mark gives npos, the largest size_t, so the minimum picks whichever mark comes
		// first. "Option Lamp | desc Lamp desc {" is cut at " | desc", while "Option EndOfList"
		// has neither mark and stays whole.
		lines.push_back(line.substr(0, std::min(brace, desc)));
	}
	return lines;
}
