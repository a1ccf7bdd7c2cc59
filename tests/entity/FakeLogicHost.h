#pragma once

#include <functional>

#include "entity/NLogicComponentHost.h"
#include "entity/NLogicHost.h"

namespace logictest
{

// A logic host a test installs for its own lifetime (the host it replaced comes back after it). Each
// answer the test sets is the fake's; every other call goes to the replaced host, or answers as the
// logic does without a host when there was none.
class FakeLogicHost final : public NLogicHost
{
public:
	FakeLogicHost() : Previous(Installed()) { Install(this); }
	~FakeLogicHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeLogicHost(const FakeLogicHost&) = delete;
	FakeLogicHost& operator=(const FakeLogicHost&) = delete;

	std::function<NHandle()> Player;
	std::function<NHandle()> Proxy;
	std::function<NHandle()> World;
	std::function<void(const NString&)> Checked;
	std::function<void(NHashedString)> Unlocked;

	NHandle GetPlayerHandle() override
	{
		return Player ? Player() : Previous != nullptr ? Previous->GetPlayerHandle() : NHandle();
	}
	NHandle GetPlayerProxyHandle() override
	{
		return Proxy ? Proxy() : Previous != nullptr ? Previous->GetPlayerProxyHandle() : NHandle();
	}
	NHandle GetWorldHandle() override
	{
		return World ? World() : Previous != nullptr ? Previous->GetWorldHandle() : NHandle();
	}
	void CheckAchievements(const NString& text) override
	{
		if (Checked)
			Checked(text);
		else if (Previous != nullptr)
			Previous->CheckAchievements(text);
	}
	void UnlockAchievement(NHashedString name) override
	{
		if (Unlocked)
			Unlocked(name);
		else if (Previous != nullptr)
			Previous->UnlockAchievement(name);
	}

private:
	NLogicHost* Previous = nullptr;
};

// The same for the logic's questions about components.
class FakeLogicComponentHost final : public NLogicComponentHost
{
public:
	FakeLogicComponentHost() : Previous(Installed()) { Install(this); }
	~FakeLogicComponentHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeLogicComponentHost(const FakeLogicComponentHost&) = delete;
	FakeLogicComponentHost& operator=(const FakeLogicComponentHost&) = delete;

	std::function<NEntity*(const NHashedString&)> Tagged;
	std::function<int(NEntity*, NEntity*, bool)> Allegiance;
	std::function<void(NHandle, NHandle, const NString&, GenericData&)> Variable;

	NEntity* FindTaggedEntity(const NHashedString& tag) override
	{
		return Tagged ? Tagged(tag) : Previous != nullptr ? Previous->FindTaggedEntity(tag) : nullptr;
	}
	int AllegianceTest(NEntity* self, NEntity* other, bool bFriendly) override
	{
		if (Allegiance)
			return Allegiance(self, other, bFriendly);
		return Previous != nullptr ? Previous->AllegianceTest(self, other, bFriendly) : -1;
	}
	void BuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out) override
	{
		if (Variable)
			Variable(self, other, name, out);
		else if (Previous != nullptr)
			Previous->BuiltInVariable(self, other, name, out);
	}

private:
	NLogicComponentHost* Previous = nullptr;
};

} // namespace logictest
