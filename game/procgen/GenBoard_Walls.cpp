// The two passes over a board's flow graph: walls that close redundant horizontal links, and the cutting
// back of dead-end passages.
#include "procgen/GenBoard.h"

#include <cmath>

#include "core/NMersenne.h"
#include "procgen/TavrinProcGen.h"

namespace
{

// Which links of a quarter's bits become edges.
enum class GraphKind
{
	// Only quarters standing on a floor walk: sideways and along climb links.
	Walking,
	// Every open or climbable link, and a door makes the quarter an exit.
	Movement,
};

// One node per stored quarter cell of a board, in map order (x, then y), owned by the graph and freed
// with it. Edges point into the same array.
class FlowGraph
{
public:
	FlowGraph(const GenBoard& board, const NMersenne& rng, const NUtilVector<GenBoard>& boards, GraphKind kind)
	{
		for (NUtilMapIter<NUtilMap<unsigned int, int>, int> column(board.cells); column.IsValid(); column.next())
			Count += column.GetValue().Count;
		Nodes = new FlowDigraphNode[Count > 0 ? Count : 1];
		uint32_t n = 0;
		for (NUtilMapIter<NUtilMap<unsigned int, int>, int> column(board.cells); column.IsValid(); column.next())
			for (NUtilMapIter<unsigned int, int> cell(column.GetValue()); cell.IsValid(); cell.next())
			{
				FlowDigraphNode& node = Nodes[n++];
				node.x = column.GetKey();
				node.y = cell.GetKey();
				Grid[node.x][node.y] = &node;
			}
		for (uint32_t i = 0; i < Count; ++i)
		{
			FlowDigraphNode& node = Nodes[i];
			const uint32_t value = TavrinProcGen::SampleLayout(NPoint(node.x, node.y), board, rng, boards);
			if (kind == GraphKind::Walking)
			{
				if ((value & LayoutBit_Down) != 0)
					continue;
				Link(node, value, LayoutBit_Left, -1, 0);
				Link(node, value, LayoutBit_Right, 1, 0);
				Link(node, value, LayoutBit_ClimbUp, 0, -1);
				Link(node, value, LayoutBit_ClimbDown, 0, 1);
			}
			else
			{
				Link(node, value, LayoutBit_Left, -1, 0);
				Link(node, value, LayoutBit_Right, 1, 0);
				Link(node, value, LayoutBit_Up, 0, -1);
				Link(node, value, LayoutBit_ClimbUp, 0, -1);
				Link(node, value, LayoutBit_Down, 0, 1);
				Link(node, value, LayoutBit_ClimbDown, 0, 1);
				if ((value & LayoutBit_Door) != 0)
					node.isExit = true;
			}
		}
	}
	~FlowGraph() { delete[] Nodes; }
	FlowGraph(const FlowGraph&) = delete;
	FlowGraph& operator=(const FlowGraph&) = delete;

	// The node's position in map order.
	uint32_t IndexOf(const FlowDigraphNode* node) const { return static_cast<uint32_t>(node - Nodes); }

	// How many nodes are reachable from the node, counting it, without following its own edge number
	// skip (-1: follow every edge). The same set as the node followed by GetAllConnectedNodes of each of
	// its other edge targets, counted with marks instead of a list.
	uint32_t CountReachable(const FlowDigraphNode& from, int32_t skip, NUtilVector<uint32_t>& marks, uint32_t stamp,
	                        NUtilVector<const FlowDigraphNode*>& stack) const
	{
		uint32_t count = 1;
		marks.Data[IndexOf(&from)] = stamp;
		stack.clear();
		for (uint32_t e = 0; e < from.edges.Count; ++e)
			if (static_cast<int32_t>(e) != skip)
				stack.push(from.edges.Data[e]);
		while (stack.Count > 0)
		{
			const FlowDigraphNode* node = stack.Data[stack.Count - 1];
			stack.setSize(stack.Count - 1);
			if (marks.Data[IndexOf(node)] == stamp)
				continue;
			marks.Data[IndexOf(node)] = stamp;
			++count;
			for (uint32_t e = 0; e < node->edges.Count; ++e)
				stack.push(node->edges.Data[e]);
		}
		return count;
	}

	FlowDigraphNode* Nodes = nullptr;
	uint32_t Count = 0;
	NUtilMap<NUtilMap<FlowDigraphNode*, int>, int> Grid;

private:
	// The edge of one bit: to the quarter (dx, dy) away, or an exit when that quarter has no node.
	void Link(FlowDigraphNode& node, uint32_t value, uint32_t bit, int32_t dx, int32_t dy)
	{
		if ((value & bit) == 0)
			return;
		FlowDigraphNode* target = nullptr;
		if (const NUtilMap<FlowDigraphNode*, int>* column = Grid(node.x + dx))
			if (FlowDigraphNode* const* found = (*column)(node.y + dy))
				target = *found;
		if (target == nullptr)
		{
			node.isExit = true;
			return;
		}
		node.edges.pushUniqueElement(target);
	}
};

// Whether another quarter of row b or of column a of the board still has a non-zero value.
bool RowHasOther(const GenBoard& board, int32_t a, int32_t b)
{
	for (int32_t x = 2 * board.x0; x < 2 * board.x1; ++x)
		if (x != a && board.GetCell(x, b) != 0)
			return true;
	return false;
}
bool ColumnHasOther(const GenBoard& board, int32_t a, int32_t b)
{
	for (int32_t y = 2 * board.y0; y < 2 * board.y1; ++y)
		if (y != b && board.GetCell(a, y) != 0)
			return true;
	return false;
}

} // namespace

void GenBoard::GetAllConnectedNodes(NUtilVector<FlowDigraphNode*>& nodes, FlowDigraphNode* node)
{
	if (node == nullptr)
		return;
	for (uint32_t i = 0; i < nodes.Count; ++i)
		if (nodes.Data[i] == node)
			return;
	nodes.push(node);
	for (uint32_t e = 0; e < node->edges.Count; ++e)
		GetAllConnectedNodes(nodes, node->edges.Data[e]);
}

bool GenBoard::InsertWalls(NMersenne* rng, const NUtilVector<GenBoard>& boards)
{
	const FlowGraph graph(*this, *rng, boards, GraphKind::Walking);
	NUtilVector<WallOp> walls;
	NUtilVector<uint32_t> marks;
	marks.setSize(graph.Count);
	for (uint32_t i = 0; i < graph.Count; ++i)
		marks.Data[i] = 0;
	NUtilVector<const FlowDigraphNode*> stack;
	uint32_t stamp = 0;
	NUtilVector<FlowDigraphNode*> candidates;
	for (uint32_t i = 0; i < graph.Count; ++i)
	{
		const FlowDigraphNode& node = graph.Nodes[i];
		if (node.isExit)
			continue;
		const uint32_t all = graph.CountReachable(node, -1, marks, ++stamp, stack);
		candidates.clear();
		for (uint32_t e = 0; e < node.edges.Count; ++e)
		{
			// Closing this link loses nothing reachable from the node; only links within a row are walls.
			if (graph.CountReachable(node, static_cast<int32_t>(e), marks, ++stamp, stack) == all &&
			    node.edges.Data[e]->y == node.y)
				candidates.push(node.edges.Data[e]);
		}
		if (candidates.Count == 0)
			continue;
		const FlowDigraphNode* target = candidates.Data[rng->GetRand(static_cast<int32_t>(candidates.Count), 0)];
		WallOp wall;
		wall.ax = node.x;
		wall.ay = node.y;
		wall.bx = target->x;
		wall.by = target->y;
		walls.pushUniqueElement(wall);
	}

	const int32_t n = static_cast<int32_t>(walls.Count);
	if (n == 0)
		return false;
	// The more redundant links there are, the likelier one is closed: 1/2 with one, 3/4 with two.
	const float chance = static_cast<float>(1.0 - std::ldexp(1.0, -n));
	if (!(rng->GetRand_1Exc() < chance))
		return false;
	WallOp wall = walls.Data[rng->GetRand(n, 0)];
	if (wall.bx < wall.ax)
		wall = WallOp{wall.bx, wall.by, wall.ax, wall.ay};
	cells[wall.ax][wall.ay] &= ~LayoutBit_Right;
	cells[wall.bx][wall.by] &= ~LayoutBit_Left;
	return true;
}

bool GenBoard::TruncateDeadEnds(NMersenne* rng, const NUtilVector<GenBoard>& boards)
{
	NUtilVector<TruncOp> passages;
	{
		const FlowGraph graph(*this, *rng, boards, GraphKind::Movement);
		for (uint32_t i = 0; i < graph.Count; ++i)
		{
			FlowDigraphNode* deadEnd = &graph.Nodes[i];
			if (deadEnd->isExit || deadEnd->edges.Count != 1)
				continue;
			TruncOp passage;
			passage.path.push(deadEnd);
			const FlowDigraphNode* previous = deadEnd;
			FlowDigraphNode* current = deadEnd->edges.Data[0];
			// A passage visits each node at most once; the bound only guards a graph whose links do not
			// come in pairs.
			bool keep = false;
			while (passage.path.Count <= graph.Count)
			{
				if (current->isExit || current->edges.Count >= 3)
				{
					passage.path.push(current);
					keep = true;
					break;
				}
				if (current->edges.Count != 2)
					break; // a second dead end: the chain reaches nothing
				passage.path.push(current);
				FlowDigraphNode* next =
				    current->edges.Data[0] != previous ? current->edges.Data[0] : current->edges.Data[1];
				if (next == previous)
					break;
				previous = current;
				current = next;
			}
			if (keep)
				passages.push(passage);
		}

		// Shuffle the passages.
		const int32_t n = static_cast<int32_t>(passages.Count);
		for (int32_t i = 0; n >= 2 && i <= n - 2; ++i)
		{
			const int32_t j = i + rng->GetRand(n - i, 0);
			if (j != i)
			{
				TruncOp held = passages.Data[i];
				passages.Data[i] = passages.Data[j];
				passages.Data[j] = held;
			}
		}

		// Cut each back by a random length; the closing node always stays.
		for (uint32_t p = 0; p < passages.Count; ++p)
		{
			const NUtilVector<FlowDigraphNode*>& path = passages.Data[p].path;
			const int32_t k = rng->GetRand(static_cast<int32_t>(path.Count), 0);
			int32_t cut = 0;
			while (cut < k)
			{
				const FlowDigraphNode* entry = path.Data[cut];
				// A quarter that is the last open one of its row or column stays.
				if (!RowHasOther(*this, entry->x, entry->y) || !ColumnHasOther(*this, entry->x, entry->y))
					break;
				cells[entry->x][entry->y] = 0;
				++cut;
			}
			if (cut == 0)
				continue;
			const FlowDigraphNode* survivor = path.Data[cut];
			const FlowDigraphNode* gone = path.Data[cut - 1];
			unsigned int& value = cells[survivor->x][survivor->y];
			if (gone->x < survivor->x)
				value &= ~LayoutBit_Left;
			else if (gone->x > survivor->x)
				value &= ~LayoutBit_Right;
			else if (gone->y < survivor->y)
				value &= (value & LayoutBit_Up) != 0 ? ~LayoutBit_Up : ~LayoutBit_ClimbUp;
			else if (gone->y > survivor->y)
				value &= (value & LayoutBit_Down) != 0 ? ~LayoutBit_Down : ~LayoutBit_ClimbDown;
		}
	}
	return false;
}
