#include "render/NIndBuf.h"

#include <cstring>

#include "render/NRenderer.h"

NIndBuf::NIndBuf(unsigned short* indices, int count, bool dynamic)
{
	Count = count > 0 ? count : 0;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->CreateIndexBuffer(static_cast<unsigned>(Count) * 2u, false, dynamic, Handle);
	if (Count == 0 || indices == nullptr)
		return;
	void* memory = renderer->LockIndexBuffer(Handle, 0, 0);
	// A failed map has been logged; the buffer then keeps undefined contents rather than the copy
	// being written through a null pointer.
	if (memory != nullptr)
		memcpy(memory, indices, static_cast<size_t>(Count) * 2u);
	renderer->UnlockIndexBuffer(Handle);
}

NIndBuf::~NIndBuf()
{
	free();
}

void NIndBuf::free()
{
	// Cleared after the release so that a second free, or the destructor after free, does nothing.
	if (Handle == nullptr)
		return;
	NRenderer::GetInstance()->FreeIndexBuffer(Handle);
	Handle = nullptr;
}

void* NIndBuf::lock()
{
	if (Handle == nullptr)
		return nullptr;
	return NRenderer::GetInstance()->LockIndexBuffer(Handle, 0, 0);
}

void NIndBuf::unlock()
{
	if (Handle != nullptr)
		NRenderer::GetInstance()->UnlockIndexBuffer(Handle);
}
