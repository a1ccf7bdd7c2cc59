#pragma once

#include <vector>

// A record of the indexed draw calls the renderer issues (NRenderer::render, renderLines,
// renderPoints): the index count of each, in order. Diagnostics and tests read and reset it;
// recording is off until Enable.
struct NDrawStats
{
	static void Enable(bool on);
	static void Reset();
	// Called by the renderer for each draw call it issues.
	static void Record(int indexCount);
	static const std::vector<int>& Calls();
};
