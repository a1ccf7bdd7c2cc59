#pragma once

#include "core/NUtilVector.h"

#include <cstdint>

// A quarter cell of a board's flow graph. The pass that builds the graph owns every node and frees them
// all before it returns; edges point at nodes of the same graph.
struct FlowDigraphNode
{
	int32_t x = 0;
	int32_t y = 0;
	// The nodes reachable in one step, each once, in the order found.
	NUtilVector<FlowDigraphNode*> edges;
	// The quarter leads out of the board or holds a door.
	bool isExit = false;
};

// A dead-end passage of a flow graph: the dead end first, the node that closes it last.
struct TruncOp
{
	NUtilVector<FlowDigraphNode*> path;
};

// A wall that may close the link between two horizontally adjacent quarter cells a and b. Two ops are
// the same wall when their points agree in either order, so NUtilVector::pushUniqueElement keeps a list
// of distinct walls.
struct WallOp
{
	int32_t ax = 0;
	int32_t ay = 0;
	int32_t bx = 0;
	int32_t by = 0;

	bool operator==(const WallOp& o) const
	{
		return (ax == o.ax && ay == o.ay && bx == o.bx && by == o.by) ||
		       (ax == o.bx && ay == o.by && bx == o.ax && by == o.ay);
	}
};
