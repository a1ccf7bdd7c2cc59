#pragma once

// The tile world: the prefabs of the current map and the rooms built from them. It holds nothing yet.
class TavrinWorld
{
public:
	TavrinWorld() = default;
	~TavrinWorld() = default;
	TavrinWorld(const TavrinWorld&) = delete;
	TavrinWorld& operator=(const TavrinWorld&) = delete;
};
