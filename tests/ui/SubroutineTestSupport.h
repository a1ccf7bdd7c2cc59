#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/NHashedString.h"
#include "ui/NTimedSubroutine.h"

namespace subroutinetest
{

inline NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// A timed subroutine that logs each hook as "<tag>:<hook>" into a shared list and runs an optional
// action from its Update and Deinit.
class CountingSubroutine : public NTimedSubroutine
{
public:
	CountingSubroutine(const char* tag, std::vector<std::string>& events) : Tag(tag), Events(events) {}
	~CountingSubroutine() override { Events.push_back(Tag + ":deleted"); }

	void Init() override
	{
		NTimedSubroutine::Init();
		Events.push_back(Tag + ":init");
	}
	void Deinit(bool endedFromOutside) override
	{
		Events.push_back(Tag + (endedFromOutside ? ":deinit(true)" : ":deinit(false)"));
		if (OnDeinit)
			OnDeinit(endedFromOutside);
	}
	bool Update(float time, float dt) override
	{
		Events.push_back(Tag + ":update");
		if (OnUpdate)
			OnUpdate();
		return NTimedSubroutine::Update(time, dt);
	}

	std::string Tag;
	std::vector<std::string>& Events;
	std::function<void()> OnUpdate;
	std::function<void(bool)> OnDeinit;
};

} // namespace subroutinetest
