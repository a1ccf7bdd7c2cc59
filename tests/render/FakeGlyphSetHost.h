#pragma once

#include <functional>

#include "render/NGlyphSetHost.h"

namespace rendertest
{

// A glyph sets' host a test installs for its own lifetime (the host it replaced comes back after it):
// names go through Override when set and stay unchanged otherwise.
class FakeGlyphSetHost final : public NGlyphSetHost
{
public:
	FakeGlyphSetHost() : Previous(Installed()) { Install(this); }
	~FakeGlyphSetHost() override
	{
		if (Installed() == this)
			Install(Previous);
	}
	FakeGlyphSetHost(const FakeGlyphSetHost&) = delete;
	FakeGlyphSetHost& operator=(const FakeGlyphSetHost&) = delete;

	std::function<void(NHashedString&)> Override;

	void OverrideInputGlyphSetName(NHashedString& name) override
	{
		if (Override)
			Override(name);
	}

private:
	NGlyphSetHost* Previous = nullptr;
};

} // namespace rendertest
