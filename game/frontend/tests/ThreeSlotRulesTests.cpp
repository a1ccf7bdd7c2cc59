// The save screen's slots as the store's profiles: "slot1" to "slot3" taken by name, never "etc".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entity/NSerialResource.h"
#include "frontend/ThreeSlot.h"

TEST(ThreeSlotRules, TheSlotsAreTheStoresProfilesSlot1ToSlot3ByName)
{
	NSerialResource::DestroyInstance();
	NUtilVector<NPlayerProfile> profiles;
	NSerialResource::GetInstance()->GetProfiles(profiles);
	std::vector<std::string> names;
	for (uint32_t i = 0; i < profiles.Count; ++i)
		names.push_back(NString(profiles.Data[i].Name.getString()).GetLower().getString());
	std::sort(names.begin(), names.end());
	const std::vector<std::string> expected = {"etc", "slot1", "slot2", "slot3"};
	EXPECT_EQ(names, expected) << "the store's profiles";
	// Whatever order the store lists them in, the slots are taken by name: "etc" (the title's and the
	// demo's profile) is never a slot.
	for (int i = 0; i < ThreeSlot::SlotCount; ++i)
		EXPECT_EQ(ThreeSlot::SlotProfile(i), NHashedString(expected[static_cast<size_t>(i) + 1].c_str())) << i;
	NSerialResource::DestroyInstance();
}
