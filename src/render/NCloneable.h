#pragma once

// An object that copies itself: Clone returns a new copy owned by the caller.
// Base of materials, renderables, shader parameter mappings and parameter sets.
class NCloneable
{
public:
	virtual ~NCloneable() = default;
	// A new copy, owned by the caller.
	virtual NCloneable* Clone() = 0;
};
