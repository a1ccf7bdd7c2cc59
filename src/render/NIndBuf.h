#pragma once

#include <cstdint>

// An index buffer of unsigned 16-bit indices kept in a GL buffer object; no CPU copy.
class NIndBuf
{
public:
	// A placeholder with no buffer and count 0.
	NIndBuf() = default;
	// A buffer of count indices copied from indices (the caller keeps them), for dynamic or static use.
	NIndBuf(unsigned short* indices, int count, bool dynamic);
	// free().
	~NIndBuf();
	NIndBuf(const NIndBuf&) = delete;
	NIndBuf& operator=(const NIndBuf&) = delete;

	// Deletes the GL buffer and clears the handle, so a later free or the destructor does nothing.
	void free();
	// Read-write mapping of the whole buffer, valid until unlock; null without a buffer or on failure.
	void* lock();
	void unlock();
	bool Ready() const { return true; }

	// The renderer's NGLObjectIndexBuffer handle, or null.
	void* Handle = nullptr;
	// Number of 16-bit indices.
	int32_t Count = 0;
};
