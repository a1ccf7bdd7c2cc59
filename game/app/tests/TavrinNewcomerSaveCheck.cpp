// The default save a newcomer's run leaves when it is abandoned (check_newcomer.sh passes its path in
// TAVRIN_NEWCOMER_SAVE; without it the case is skipped): read back by the save store, the live set and
// "set_persistent_metadata" each hold the persistent package and nothing else.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "entity/NSerialResource.h"

namespace
{

// The set's GUIDs in ascending order, as text ("0x80000007 0xc0000001"); "(no set)" when missing.
std::string GUIDsOf(NSerialResource& store, const NHashedString& name)
{
	const NSerialDataSet* set = store.DataSets(name);
	if (set == nullptr)
		return "(no set)";
	std::string text;
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(set->Packages); it.IsValid(); it.next())
	{
		char guid[16];
		std::snprintf(guid, sizeof(guid), "0x%08x", it.GetKey());
		text += (text.empty() ? "" : " ") + std::string(guid);
	}
	return text;
}

} // namespace

TEST(NewcomerSave, TheDefaultSaveHoldsOnlyThePersistentPackage)
{
	const char* path = std::getenv("TAVRIN_NEWCOMER_SAVE");
	if (path == nullptr)
		GTEST_SKIP() << "run by check_newcomer.sh on the save its run leaves";
	NSerialResource::DestroyInstance();
	NSerialResource& store = *NSerialResource::GetInstance();
	NVersionComparison comparison;
	store.LoadFromDisk(path, &comparison);
	EXPECT_EQ(GUIDsOf(store, gNullStr), "0x80000007") << "the live set of " << path;
	EXPECT_EQ(GUIDsOf(store, NHashedString("set_persistent_metadata")), "0x80000007") << path;
	NSerialResource::DestroyInstance();
}
