#pragma once

#include <functional>

#include "components/NEntityFactoryHost.h"

namespace componenttest
{

// An entity factory host a test installs for its own lifetime (the host it replaced comes back after
// it): each step runs the function the test set, else does nothing; the save order compares by
// Compare when set, else everything equal.
class FakeEntityFactoryHost final : public NEntityFactoryHost
{
public:
	FakeEntityFactoryHost() : Previous(Installed()) { Install(this); }
	~FakeEntityFactoryHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeEntityFactoryHost(const FakeEntityFactoryHost&) = delete;
	FakeEntityFactoryHost& operator=(const FakeEntityFactoryHost&) = delete;

	std::function<void(NEntity*)> PostBuild;
	std::function<void(NEntity*, bool)> PreDestroy;
	std::function<void(NEntity*, NSerialDataPackage&)> HotLoad;
	std::function<int(NEntity* const*, NEntity* const*)> Compare;

	void PostBuildEntity(NEntity* entity) override
	{
		if (PostBuild)
			PostBuild(entity);
	}
	void PreDestroyEntity(NEntity* entity, bool bSaving) override
	{
		if (PreDestroy)
			PreDestroy(entity, bSaving);
	}
	void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) override
	{
		if (HotLoad)
			HotLoad(entity, package);
	}
	int CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b) override
	{
		return Compare ? Compare(a, b) : 0;
	}

private:
	NEntityFactoryHost* Previous = nullptr;
};

} // namespace componenttest
