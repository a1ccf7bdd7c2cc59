#pragma once

#include <functional>
#include <optional>

#include "components/NComponentGameHost.h"

namespace componenttest
{

// A components' host a test installs for its own lifetime (the host it replaced comes back after it).
// Each answer the test sets is the fake's; every other call goes to the replaced host, or answers as
// the components do without a host when there was none.
class FakeComponentGameHost final : public NComponentGameHost
{
public:
	FakeComponentGameHost() : Previous(Installed()) { Install(this); }
	~FakeComponentGameHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeComponentGameHost(const FakeComponentGameHost&) = delete;
	FakeComponentGameHost& operator=(const FakeComponentGameHost&) = delete;

	std::optional<NCamera*> Camera;
	// Told of each entity handed to the dynamic list, in place of the replaced host, when set.
	std::function<void(NEntity*)> Added;
	std::function<void(NEntity*)> Removed;
	std::optional<NFont*> Font;
	std::optional<bool> FixedStep;
	std::function<void(float&, float&, float&, float&)> Surface;

	NCamera* GetDefaultCameraForComponents() override
	{
		if (Camera)
			return *Camera;
		return Previous != nullptr ? Previous->GetDefaultCameraForComponents() : nullptr;
	}
	void AddDynamicEntity(NEntity* entity) override
	{
		if (Added)
			Added(entity);
		else if (Previous != nullptr)
			Previous->AddDynamicEntity(entity);
	}
	void RemoveDynamicEntity(NEntity* entity) override
	{
		if (Removed)
			Removed(entity);
		else if (Previous != nullptr)
			Previous->RemoveDynamicEntity(entity);
	}
	NFont* GetDefaultInGameFont() override
	{
		if (Font)
			return *Font;
		return Previous != nullptr ? Previous->GetDefaultInGameFont() : nullptr;
	}
	bool IsFixedGameStep() override
	{
		if (FixedStep)
			return *FixedStep;
		return Previous != nullptr && Previous->IsFixedGameStep();
	}
	void GetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight) override
	{
		if (Surface)
			Surface(width, height, viewportWidth, viewportHeight);
		else if (Previous != nullptr)
			Previous->GetRenderSurface(width, height, viewportWidth, viewportHeight);
	}

private:
	NComponentGameHost* Previous = nullptr;
};

} // namespace componenttest
