/*
 * Keeps each vertex stream in its own renderer buffer and describes them together with one
 * declaration. The constructor creates and fills the buffers in the caller's order, and that order
 * is the index used by Buffers, ElementSizes and Usages alike. Lookups by usage resolve to such an
 * index first, then share the checks of the index versions. Each successful lock needs its
 * matching unlock.
 */
#include "render/NVertBuf.h"

#include <cstring>

#include "core/NLog.h"
#include "render/NRenderer.h"

NVertBuf::NVertBuf()
{
	bDynamic = false;
}

NVertBuf::NVertBuf(NVertStr* streams, int count, int vertexCount, bool flag)
{
	bDynamic = false;
	VertexCount = vertexCount;
	if (count < 0 || count > MaxStreams)
	{
		// The stream arrays hold MaxStreams entries; more would be written past them.
		NLogDevErrorf("NVertBuf refused %d streams (at most %d)", count, MaxStreams);
		// With a count of 0, free() and the lock calls touch no entry of the arrays.
		StreamCount = 0;
		return;
	}
	StreamCount = count;
	for (int i = 0; i < count; ++i)
	{
		// Four vertices of 12 bytes make a 48-byte stream.
		CreateVertexStream(static_cast<unsigned>(vertexCount) * streams[i].ElementSize, streams[i].Data, Buffers[i],
		                   streams[i].bDynamic, flag);
		ElementSizes[i] = static_cast<int32_t>(streams[i].ElementSize);
		Usages[i] = streams[i].Usage;
	}
	NRenderer::GetInstance()->CreateVertexDeclaration(streams, count, Declaration);
}

NVertBuf::~NVertBuf()
{
	free();
}

void NVertBuf::CreateVertexStream(unsigned size, void* data, void*& out, bool dynamic, bool flag)
{
	// Set but never cleared here, so one dynamic stream changes the lock flags for all streams of
	// this buffer.
	if (dynamic)
		bDynamic = true;
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->CreateVertexBuffer(size, dynamic, flag, out);
	// An empty stream still has its handle, but there is no range to map.
	if (size == 0)
		return;
	void* memory = renderer->LockVertexBuffer(out, 0, size, false, false);
	if (memory != nullptr && data != nullptr)
		memcpy(memory, data, size);
	renderer->UnlockVertexBuffer(out);
}

void* NVertBuf::lockStream(int index, bool writeOnly, bool second)
{
	// This also catches the -1 that getStreamNumByUsage returns for a missing usage.
	if (index < 0 || index >= StreamCount || Buffers[index] == nullptr)
		return nullptr;
	// At most one of the two flags is true, and both are false for a buffer without dynamic
	// streams.
	const bool first = bDynamic && writeOnly;
	const bool last = bDynamic && !writeOnly && !second;
	return NRenderer::GetInstance()->LockVertexBuffer(
	    Buffers[index], 0, static_cast<unsigned>(VertexCount * ElementSizes[index]), first, last);
}

void* NVertBuf::lockStreamByUsage(StreamUsage usage, bool writeOnly, bool second)
{
	return lockStream(getStreamNumByUsage(usage), writeOnly, second);
}

void NVertBuf::unlockStream(int index)
{
	if (index < 0 || index >= StreamCount || Buffers[index] == nullptr)
		return;
	NRenderer::GetInstance()->UnlockVertexBuffer(Buffers[index]);
}

void NVertBuf::unlockStreamByUsage(StreamUsage usage)
{
	unlockStream(getStreamNumByUsage(usage));
}

int NVertBuf::getStreamNumByUsage(StreamUsage usage) const
{
	for (int i = 0; i < StreamCount; ++i)
		if (Usages[i] == usage)
			return i;
	return -1;
}

void NVertBuf::free()
{
	NRenderer* renderer = NRenderer::GetInstance();
	for (int i = 0; i < StreamCount; ++i)
	{
		if (Buffers[i] != nullptr)
			renderer->FreeVertexBuffer(Buffers[i]);
		Buffers[i] = nullptr;
	}
	if (Declaration != nullptr)
		renderer->FreeVertexDeclaration(Declaration);
	Declaration = nullptr;
	// With no streams counted and no declaration left, a second call releases nothing.
	StreamCount = 0;
}
