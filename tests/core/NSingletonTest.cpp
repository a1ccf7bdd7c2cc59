// Every singleton of the core has the same lifetime: GetInstance creates on first use,
// DestroyInstance deletes and clears it, is safe when none exists, and the next GetInstance starts anew.
#include <gtest/gtest.h>

#include "core/NCore.h"
#include "core/NHandleTable.h"
#include "core/NSteamworks.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NTickableManager.h"

namespace
{

template <typename T> void ExpectOneLifetime(const char* name)
{
	T::DestroyInstance();
	EXPECT_EQ(T::Instance, nullptr) << name << ": nothing left after destroying";
	T::DestroyInstance();
	EXPECT_EQ(T::Instance, nullptr) << name << ": destroying with none is safe";
	T* first = T::GetInstance();
	ASSERT_NE(first, nullptr) << name;
	EXPECT_EQ(T::GetInstance(), first) << name << ": one instance while it lives";
	T::DestroyInstance();
	EXPECT_EQ(T::Instance, nullptr) << name;
	EXPECT_NE(T::GetInstance(), nullptr) << name << ": made again on the next use";
	T::DestroyInstance();
}

} // namespace

TEST(Singletons, CreateGetAndDestroyTheSameWay)
{
	ExpectOneLifetime<NCore>("NCore");
	ExpectOneLifetime<NHandleTable>("NHandleTable");
	ExpectOneLifetime<NSteamworks>("NSteamworks");
	ExpectOneLifetime<NThreadTagger>("NThreadTagger");
	ExpectOneLifetime<NTickableManager>("NTickableManager");
	ExpectOneLifetime<NStringMgr>("NStringMgr");
}

TEST(Singletons, TheSettingsStayGoneAfterQuit)
{
	NCore::GetInstance();
	NCore::WantsToQuit = true;
	NCore::DestroyInstance();
	EXPECT_EQ(NCore::GetInstance(), nullptr);
	NCore::WantsToQuit = false;
}
