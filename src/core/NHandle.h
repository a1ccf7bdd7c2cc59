#pragma once

#include <cstdint>

class NRTTIBase;

// A reference to an object of the model by its 32-bit key in the global handle table.
// Key 0 is the null handle and no object ever has it. A handle owns nothing: copying copies
// the key, and a handle whose object is gone resolves to null instead of a stale pointer.
class NHandle
{
public:
	// The null handle; does not touch the table.
	NHandle() = default;
	// A handle for key; creates the table when there is none.
	explicit NHandle(uint32_t key);
	NHandle(const NHandle& other) = default;
	NHandle& operator=(const NHandle& other) = default;
	// Tells the table the handle is gone, unless the table is being shut down.
	~NHandle();

	// The object registered under the key, or null; creates the table when there is none.
	operator NRTTIBase*() const;
	NRTTIBase* operator->() const;
	NRTTIBase* Get() const;

	// True when both handles resolve to the same object (two dead handles are equal).
	bool operator==(const NHandle& other) const;
	bool operator!=(const NHandle& other) const { return !(*this == other); }

	uint32_t Key = 0;
};
