#pragma once

#include <cstdint>

#include "render/NVertStr.h"

// A vertex buffer: one GL buffer per stream, streams found by their StreamUsage.
class NVertBuf
{
public:
	static constexpr int MaxStreams = 16;

	// Only the dynamic flag is set; the buffer has no streams.
	NVertBuf();
	// Builds count streams of vertexCount vertices each from the descriptions (the data is copied).
	// More than MaxStreams descriptions are refused: the buffer is then left without streams.
	NVertBuf(NVertStr* streams, int count, int vertexCount, bool flag);
	// free().
	~NVertBuf();
	NVertBuf(const NVertBuf&) = delete;
	NVertBuf& operator=(const NVertBuf&) = delete;

	// Makes one GL vertex buffer of size bytes filled from data; out receives its handle.
	// A buffer that cannot be mapped stays unfilled (logged).
	void CreateVertexStream(unsigned size, void* data, void*& out, bool dynamic, bool flag);
	// Maps stream index (vertex count x element size bytes); null for an index outside the streams
	// or a failed map. Write-only only when the buffer is dynamic and writeOnly is set.
	void* lockStream(int index, bool writeOnly, bool second);
	// lockStream of the first stream with that usage; null when none has it.
	void* lockStreamByUsage(StreamUsage usage, bool writeOnly, bool second);
	void unlockStream(int index);
	void unlockStreamByUsage(StreamUsage usage);
	// Index of the first stream with that usage; -1 when none.
	int getStreamNumByUsage(StreamUsage usage) const;
	// Frees every stream's GL buffer in stream order, then the declaration. Safe to call again.
	void free();
	bool Ready() const { return true; }

	// Vertex-buffer handles, in the order of the streams given at construction.
	void* Buffers[MaxStreams] = {};
	int32_t ElementSizes[MaxStreams] = {};
	StreamUsage Usages[MaxStreams] = {};
	int32_t VertexCount = 0;
	int32_t StreamCount = 0;
	// The vertex declaration made from the stream descriptions.
	void* Declaration = nullptr;
	// True when any stream was created dynamic.
	bool bDynamic = false;
};
