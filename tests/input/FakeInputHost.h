#pragma once

#include <functional>

#include "input/NEngineControls.h"
#include "input/NInputHost.h"

namespace inputtest
{

// An input host a test installs for its own lifetime (the host it replaced comes back after it):
// each answer is a field the test sets, and each default is what the input layer answers without a
// host.
class FakeInputHost final : public NInputHost
{
public:
	FakeInputHost() : Previous(Installed()) { Install(this); }
	~FakeInputHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeInputHost(const FakeInputHost&) = delete;
	FakeInputHost& operator=(const FakeInputHost&) = delete;

	// Run in place of the engine's default bindings when set.
	std::function<void()> Bindings;
	// Told of each change of the primary device family when set.
	std::function<void(EHighLevelDevice, EHighLevelDevice)> DeviceChanged;
	bool Paused = false;
	int DemoDevice = 0;

	void SetUpDefaultControlBindings() override
	{
		if (Bindings)
			Bindings();
		else
			NEngineControls::SetUpDefaultControlBindings();
	}
	void OnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current) override
	{
		if (DeviceChanged)
			DeviceChanged(previous, current);
	}
	bool GamePaused() override { return Paused; }
	int DemoModeDevice() override { return DemoDevice; }

private:
	NInputHost* Previous = nullptr;
};

} // namespace inputtest
