/*
 * Checks NUtilMap and NUtilSet as AVL trees, by their contents, their links and their exact
 * shapes. CheckTree walks the nodes and collects faults in a string, so an empty string means a
 * sound tree; Keys lists a map in iteration order. The last test sends the same pseudo-random
 * inserts and removals to a map, a set and a plain reference tree made of RefNode, and compares
 * the three as text after each step. The Ref functions therefore fix which node replaces a removed
 * one and which rotation is chosen, and a change to either rule in the containers shows up there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "core/NVector.h"

namespace
{
// The value type comes first and the key type second, in the template as in insert(value, key).
// With int for both, swapped arguments still compile.
typedef NUtilMap<int, int> IntMap;
typedef NUtilMapNode<int, int> IntNode;

// Checks parent links, key order, exact heights and the AVL balance of a subtree; returns its height.
template <typename Node> int CheckSubtree(const Node* n, const Node* parent, std::string& fault)
{
	// An empty subtree returns -1 so that the + 1 below makes a missing side 0. A leaf thus
	// returns 0, and a node with one leaf child returns 1.
	if (n == nullptr)
		return -1;
	if (n->Parent != parent)
		fault += "parent link; ";
	// Order is tested with operator< alone, so the same check serves int and NPoint keys.
	if (n->Left != nullptr && !(n->Left->Key < n->Key))
		fault += "left order; ";
	if (n->Right != nullptr && !(n->Key < n->Right->Key))
		fault += "right order; ";
	const int lh = CheckSubtree(n->Left, n, fault) + 1;
	const int rh = CheckSubtree(n->Right, n, fault) + 1;
	// The balance comes from heights computed here from the links, so it does not depend on the
	// heights stored in the nodes.
	if (lh - rh > 1 || rh - lh > 1)
		fault += "balance; ";
	return lh > rh ? lh : rh;
}

template <typename Node> std::string CheckTree(const Node* root)
{
	std::string fault;
	// A bare nullptr has no pointer type from which Node could be deduced, hence the cast.
	CheckSubtree(root, static_cast<const Node*>(nullptr), fault);
	return fault;
}

std::vector<int> Keys(const IntMap& map)
{
	std::vector<int> keys;
	for (NUtilMapIter<int, int> it(map); it.IsValid(); it.next())
		keys.push_back(it.GetKey());
	return keys;
}

IntMap MapOf(std::initializer_list<int> keys)
{
	// Each value is ten times its key, which lets later checks tell a value that stayed with its
	// key from one that moved.
	IntMap map;
	for (int k : keys)
		map.insert(k * 10, k);
	return map;
}
} // namespace

TEST(NUtilMap, AscendingInsertsRotateIntoABalancedTree)
{
	IntMap map = MapOf({1, 2, 3, 4, 5, 6, 7});
	ASSERT_NE(map.Root, nullptr);
	// The inserts rotate as they come: 3 lifts 2 to the root, 5 lifts 4 above 3, 6 lifts 4 to the
	// root, and 7 lifts 6 above 5.
	EXPECT_EQ(map.Root->Key, 4);
	EXPECT_EQ(map.Root->Left->Key, 2);
	EXPECT_EQ(map.Root->Right->Key, 6);
	// A stored height is the child's own height plus one: node 2 has height 1 above its leaves, so
	// the root holds 2.
	EXPECT_EQ(map.Root->LeftHeight, 2);
	EXPECT_EQ(map.Root->RightHeight, 2);
	EXPECT_EQ(CheckTree(map.Root), "");
	EXPECT_EQ(map.Count, 7u);
}

TEST(NUtilMap, DoubleRotationsKeepTheTreeValid)
{
	// Zig-zag orders force left-right and right-left rotations.
	IntMap lr = MapOf({3, 1, 2});
	// Node 1 hangs left of 3 but leans right to 2, so 1 turns left first and then 3 turns right,
	// which leaves 2 on top.
	EXPECT_EQ(lr.Root->Key, 2);
	IntMap rl = MapOf({1, 3, 2});
	EXPECT_EQ(rl.Root->Key, 2);

	IntMap big;
	// 211 is prime and does not divide 7919, so 200 consecutive values of i give 200 different
	// keys in a scattered order. That is why Count must be exactly 200.
	for (int i = 0; i < 200; ++i)
		big.insert(i, (i * 7919) % 211);
	EXPECT_EQ(CheckTree(big.Root), "");
	EXPECT_EQ(big.Count, 200u);
	// This removes 67 of the keys, spread over the whole tree, and leaves 133.
	for (int i = 0; i < 200; i += 3)
		big.remove((i * 7919) % 211);
	EXPECT_EQ(CheckTree(big.Root), "");
	std::vector<int> keys = Keys(big);
	EXPECT_EQ(keys.size(), big.Count);
	for (size_t i = 1; i < keys.size(); ++i)
		EXPECT_LT(keys[i - 1], keys[i]);
}

TEST(NUtilMap, InsertReplacesAndLookupsReportMissingKeys)
{
	IntMap map = MapOf({5, 3, 8});
	// Value 99 goes under the present key 3, replacing 30 without adding an entry.
	map.insert(99, 3);
	EXPECT_EQ(map.Count, 3u);
	// The call operator returns a pointer to the stored value, or null for a missing key, and adds
	// nothing.
	EXPECT_EQ(*map(3), 99);
	EXPECT_EQ(map(4), nullptr);
	EXPECT_TRUE(map.exists(8));
	EXPECT_FALSE(map.exists(9));

	IntMap empty;
	EXPECT_FALSE(empty.exists(1));
	EXPECT_EQ(empty(1), nullptr);
}

TEST(NUtilMap, IndexAddsADefaultButTheConstFormAddsNothing)
{
	IntMap map;
	// Indexing a map that is not const inserts a missing key with a default value, here 0, so even
	// a plain read raises Count.
	EXPECT_EQ(map[7], 0);
	EXPECT_EQ(map.Count, 1u);
	map[7] = 3;
	EXPECT_EQ(*map(7), 3);

	const IntMap& view = map;
	const int& missing = view[8];
	EXPECT_EQ(missing, 0);
	// Comparing addresses shows that the const form hands out one shared object and not a new
	// entry.
	EXPECT_EQ(&missing, &IntMap::DummyConst()) << "the shared default";
	EXPECT_EQ(map.Count, 1u);

	const IntMap empty;
	EXPECT_EQ(&empty[1], &IntMap::DummyConst());
}

TEST(NUtilMap, RemovalSplicesTheInOrderNeighbour)
{
	IntMap three = MapOf({2, 1, 3});
	three.remove(2);
	ASSERT_NE(three.Root, nullptr);
	EXPECT_EQ(three.Root->Key, 1) << "the left child (in-order predecessor) takes the root's place";
	EXPECT_EQ(three.Root->Right->Key, 3);
	// Node 1 used to hang below the removed node 2, so a parent link left unchanged would still
	// name that node.
	EXPECT_EQ(three.Root->Parent, nullptr);
	EXPECT_EQ(CheckTree(three.Root), "");

	// 2 has only a right subtree {3}; 3 is its leftmost node.
	IntMap rightOnly = MapOf({4, 2, 6, 3, 5, 7});
	IntNode* two = rightOnly.Root->find(2);
	ASSERT_EQ(rightOnly.findSwapNode(two)->Key, 3);
	rightOnly.remove(2);
	EXPECT_EQ(rightOnly.Root->Left->Key, 3);
	EXPECT_EQ(CheckTree(rightOnly.Root), "");
	EXPECT_EQ(Keys(rightOnly), (std::vector<int>{3, 4, 5, 6, 7}));

	// A swap node deeper than the removed node's child hands its own child to its parent.
	IntMap deep = MapOf({8, 4, 12, 2, 6, 10, 14, 5});
	deep.remove(8); // predecessor 6 has a left child 5
	// Node 6 stood below 4, so its child 5 becomes the right child of 4 before 6 moves up to the
	// root.
	EXPECT_EQ(deep.Root->Key, 6);
	EXPECT_EQ(CheckTree(deep.Root), "");
	EXPECT_EQ(Keys(deep), (std::vector<int>{2, 4, 5, 6, 10, 12, 14}));
	EXPECT_EQ(*deep(5), 50) << "values travel with their nodes";
}

TEST(NUtilMap, RemovingTheLastOrAMissingKey)
{
	IntMap map = MapOf({1});
	// Key 2 was never inserted, so the call must leave the tree as it is; the same holds further
	// down for a map already empty.
	map.remove(2);
	EXPECT_EQ(map.Count, 1u);
	map.remove(1);
	EXPECT_EQ(map.Count, 0u);
	EXPECT_EQ(map.Root, nullptr);
	map.remove(1);
	EXPECT_EQ(map.Count, 0u);
}

TEST(NUtilMap, IteratorMarkersAndPrev)
{
	IntMap map = MapOf({2, 1, 3});
	NUtilMapIter<int, int> it(map);
	ASSERT_TRUE(it.IsValid());
	EXPECT_EQ(it.GetKey(), 1);
	// Both ends of a walk are marker positions and not null. IsValid has to be asked before GetKey
	// or GetValue, since a marker is no entry.
	EXPECT_EQ(it.Position->prev(), IntMap::Tree::BeforeFirstMarker());
	it.next();
	it.next();
	EXPECT_EQ(it.GetKey(), 3);
	it.next();
	EXPECT_FALSE(it.IsValid());
	EXPECT_EQ(it.Position, IntMap::Tree::PastEndMarker());
	it.next();
	EXPECT_EQ(it.Position, IntMap::Tree::PastEndMarker()) << "past-end stays";

	it.Position = IntMap::Tree::BeforeFirstMarker();
	it.next();
	EXPECT_EQ(it.GetKey(), 1) << "before-first moves to the first entry";

	IntMap empty;
	NUtilMapIter<int, int> none(empty);
	EXPECT_FALSE(none.IsValid());
}

TEST(NUtilMap, CopiesAndAssignment)
{
	IntMap dst = MapOf({1, 2});
	// Key 2 gets the odd value -1 so that the copy, which brings 20, visibly overwrites it.
	dst.insert(-1, 2);
	IntMap src = MapOf({2, 3});
	// CopyDataFrom merges: key 1, which only the target has, stays. The assignment further down
	// replaces everything, so key 9 disappears.
	dst.CopyDataFrom(src);
	EXPECT_EQ(Keys(dst), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(*dst(2), 20) << "keys in both take the source's value";

	IntMap assigned = MapOf({9});
	assigned = src;
	EXPECT_EQ(Keys(assigned), (std::vector<int>{2, 3}));
	// An assignment that emptied its target first would lose the entries here, as source and
	// target are one map.
	assigned = assigned;
	EXPECT_EQ(Keys(assigned), (std::vector<int>{2, 3})) << "self-assignment keeps the entries";

	IntMap copy(src);
	// Emptying the source shows that the copy has nodes of its own.
	src.clear();
	EXPECT_EQ(Keys(copy), (std::vector<int>{2, 3}));
	EXPECT_EQ(CheckTree(copy.Root), "");
}

TEST(NUtilMap, ClearingKeepsNodesForTheNextInserts)
{
	IntMap map = MapOf({1, 2, 3, 4, 5});
	// The address of a value identifies its node, which makes reuse of a node visible later.
	std::vector<const int*> kept;
	for (NUtilMapIter<int, int> it(map); it.IsValid(); it.next())
		kept.push_back(&it.GetValue());
	map.clearKeepingNodes();
	EXPECT_EQ(map.Root, nullptr);
	EXPECT_EQ(map.Count, 0u);
	EXPECT_EQ(Keys(map), std::vector<int>{});

	// Other keys land on the kept nodes, in a valid tree with fresh values.
	for (int k : {9, 7, 8, 6, 5})
		map.insert(k, k);
	EXPECT_EQ(Keys(map), (std::vector<int>{5, 6, 7, 8, 9}));
	EXPECT_EQ(CheckTree(map.Root), "");
	EXPECT_EQ(map.Count, 5u);
	for (NUtilMapIter<int, int> it(map); it.IsValid(); it.next())
	{
		EXPECT_EQ(it.GetValue(), it.GetKey());
		// Five inserts meet five kept nodes, so each value must sit at one of the old addresses.
		EXPECT_NE(std::find(kept.begin(), kept.end(), &it.GetValue()), kept.end()) << "key " << it.GetKey();
	}
	// Beyond the kept nodes inserts allocate; operator[] takes kept nodes too.
	map.clearKeepingNodes();
	// Eight keys are more than the five kept nodes, so this loop uses both kept and newly
	// allocated ones.
	for (int k = 0; k < 8; ++k)
		map[k] = -k;
	EXPECT_EQ(Keys(map), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
	EXPECT_EQ(map[3], -3);
	EXPECT_EQ(CheckTree(map.Root), "");

	// Kept nodes move between maps; the map that holds them frees them (the leak checker watches).
	IntMap other;
	map.clearKeepingNodes();
	other.takeSpareNodes(map);
	// Taking spare nodes from itself must leave the list whole, or the next insert could not find
	// a kept node.
	other.takeSpareNodes(other);
	other.insert(40, 4);
	EXPECT_NE(std::find(kept.begin(), kept.end(), &other[4]), kept.end());
	// The spare nodes of this map now belong to the other one, so this insert must manage without
	// them.
	map.insert(1, 1);
	EXPECT_EQ(Keys(map), std::vector<int>{1});
	IntMap third = MapOf({1, 2});
	third.clearKeepingNodes();
	// The third map already has two spare nodes, so the incoming ones must join them and not
	// replace them.
	third.takeSpareNodes(other);
	third.clear();
	EXPECT_EQ(third.Count, 0u);
}

TEST(NUtilMap, HashedStringKeysOrderBySignedId)
{
	NUtilMap<int, NHashedString> map;
	const char* names[] = {"Zebra", "apple", "Mango", "kiwi", "banana", "Cherry"};
	for (int i = 0; i < 6; ++i)
		map.insert(i, NHashedString(names[i]));
	// The smallest int32_t lets the first strict comparison pass, as long as no name has that very
	// id.
	int32_t last = INT32_MIN;
	int visited = 0;
	for (NUtilMapIter<int, NHashedString> it(map); it.IsValid(); it.next())
	{
		EXPECT_LT(last, it.GetKey().getID());
		last = it.GetKey().getID();
		++visited;
	}
	// Without this count, an iterator that stopped at once would pass the loop unnoticed.
	EXPECT_EQ(visited, 6);

	// Ids with the top bit set sort before positive ones.
	NUtilMap<int, NHashedString> signedIds;
	signedIds.insert(1, NHashedString::FromID(5));
	// As a signed number 0x80000005 is -2147483643 and sorts before 5; an unsigned comparison
	// would put it last.
	signedIds.insert(2, NHashedString::FromID(static_cast<int32_t>(0x80000005u)));
	NUtilMapIter<int, NHashedString> first(signedIds);
	EXPECT_EQ(first.GetValue(), 2);
}

TEST(NUtilMap, StringKeysOrderByBytes)
{
	NUtilMap<int, NString> map;
	map.insert(1, NString("beta"));
	map.insert(2, NString("Alpha"));
	map.insert(3, NString("alpha"));
	std::vector<int> order;
	for (NUtilMapIter<int, NString> it(map); it.IsValid(); it.next())
		order.push_back(it.GetValue());
	// The byte for "A" is 65, for "a" 97 and for "b" 98, which gives Alpha, alpha, beta.
	EXPECT_EQ(order, (std::vector<int>{2, 3, 1})) << "case-sensitive byte order";
}

TEST(NUtilSet, InsertContainsRemoveAndWalk)
{
	NUtilSet<NPoint> set;
	set.insert(NPoint(5, 1));
	set.insert(NPoint(0, 2));
	set.insert(NPoint(3, 1));
	set.insert(NPoint(5, 1));
	EXPECT_EQ(set.Count, 3u) << "a present key leaves the set unchanged";
	EXPECT_TRUE(set.contains(NPoint(0, 2)));
	// The mirrored point has to be missing, which catches a comparison that mixes up x and y.
	EXPECT_FALSE(set.contains(NPoint(2, 0)));

	std::vector<std::pair<int, int>> walk;
	for (NUtilSetIter<NPoint> it(set); it.IsValid(); it.next())
		walk.push_back({it.GetKey().x, it.GetKey().y});
	EXPECT_EQ(walk, (std::vector<std::pair<int, int>>{{3, 1}, {5, 1}, {0, 2}})) << "by y, then x";

	set.remove(NPoint(5, 1));
	EXPECT_EQ(set.Count, 2u);
	EXPECT_EQ(CheckTree(set.Root), "");

	NUtilSet<NPoint> copy;
	copy.insert(NPoint(9, 9));
	copy.CopyDataFrom(set);
	// The point (9, 9) stays and the two points of the source join it, so copying data into a set
	// merges as it does for maps.
	EXPECT_EQ(copy.Count, 3u);

	NUtilMap<NUtilSet<NPoint>, NHashedString> groups;
	// Indexing first adds an empty set under the name, then the assignment fills it with a copy.
	groups[NHashedString("FarCanopy")] = set;
	EXPECT_EQ(groups[NHashedString("FarCanopy")].Count, 2u) << "sets copy as map values";
}

namespace
{
// A plain AVL tree that recomputes every height of the whole tree before each balancing step; the
// container must produce exactly its shapes.
struct RefNode
{
	int Key;
	RefNode* Left = nullptr;
	RefNode* Right = nullptr;
	RefNode* Parent = nullptr;
	// LH and RH are 0 for a missing side and otherwise the child's height plus one, so a leaf has
	// 0 and 0. Rotations do not update them; they hold good only until the links change after a
	// RefHeights pass.
	int LH = 0;
	int RH = 0;
};

// Fills in the heights from the leaves up and returns the larger side. The node must not be null.
int RefHeights(RefNode* n)
{
	n->LH = n->Left ? RefHeights(n->Left) + 1 : 0;
	n->RH = n->Right ? RefHeights(n->Right) + 1 : 0;
	return n->LH > n->RH ? n->LH : n->RH;
}

// Redirects the child link of the parent from one node to another and does nothing without a
// parent, so the caller has to update the root. The parent link of the new child is left to the
// caller too.
void RefRelink(RefNode* parent, RefNode* from, RefNode* to)
{
	if (parent && parent->Left == from)
		parent->Left = to;
	else if (parent && parent->Right == from)
		parent->Right = to;
}

// Lifts the left child, which must exist, above n and returns it as the new top. The child's right
// subtree lies between the two keys and moves under n before its link is overwritten. For example
// 3 above 2 above 1 becomes 2 with the children 1 and 3.
RefNode* RefRotateRight(RefNode* n)
{
	RefNode* p = n->Left;
	RefNode* g = n->Parent;
	p->Parent = g;
	n->Parent = p;
	n->Left = p->Right;
	if (n->Left)
		n->Left->Parent = n;
	p->Right = n;
	RefRelink(g, n, p);
	return p;
}

// Mirror image of RefRotateRight: the right child must exist, and its left subtree moves under n.
RefNode* RefRotateLeft(RefNode* n)
{
	RefNode* p = n->Right;
	RefNode* g = n->Parent;
	p->Parent = g;
	n->Parent = p;
	n->Right = p->Left;
	if (n->Right)
		n->Right->Parent = n;
	p->Left = n;
	RefRelink(g, n, p);
	return p;
}

// Restores the balance at n and returns the node that now stands in its place, which callers must
// store or follow. It climbs to the top and recomputes all heights first, so parent links have to
// be right before the call.
RefNode* RefBalance(RefNode* n)
{
	RefNode* top = n;
	while (top->Parent)
		top = top->Parent;
	RefHeights(top);
	const int d = n->RH - n->LH;
	if (d == -2)
	{
		RefNode* l = n->Left;
		// On a tie the single rotation wins. A double one would balance as well but give another
		// shape, and shapes are what the test compares. With 3 above 1 and 2 right of 1, the left
		// child has heights 0 and 1, so it turns left before 3 turns right.
		if (l->LH >= l->RH)
			return RefRotateRight(n);
		n->Left = RefRotateLeft(l);
		return RefRotateRight(n);
	}
	if (d == 2)
	{
		RefNode* r = n->Right;
		if (r->RH >= r->LH)
			return RefRotateLeft(n);
		n->Right = RefRotateRight(r);
		return RefRotateLeft(n);
	}
	return n;
}

// Adds a key below n, which must not be null, and balances each level as the recursion returns.
// The new top is the return value. An equal key adds no node.
RefNode* RefInsert(RefNode* n, int key)
{
	if (key < n->Key)
	{
		if (n->Left)
			n->Left = RefInsert(n->Left, key);
		else
			n->Left = new RefNode{key, nullptr, nullptr, n};
	}
	else if (n->Key < key)
	{
		if (n->Right)
			n->Right = RefInsert(n->Right, key);
		else
			n->Right = new RefNode{key, nullptr, nullptr, n};
	}
	return RefBalance(n);
}

void RefRemove(RefNode*& root, int key)
{
	RefNode* n = root;
	while (n && n->Key != key)
		n = key < n->Key ? n->Left : n->Right;
	if (!n)
		return;
	// The replacement is the in-order predecessor, the rightmost node on the left. Only without a
	// left subtree is it the successor, the leftmost node on the right.
	RefNode* s = nullptr;
	if (n->Left)
	{
		s = n->Left;
		while (s->Right)
			s = s->Right;
	}
	else if (n->Right)
	{
		s = n->Right;
		while (s->Left)
			s = s->Left;
	}
	RefNode* start;
	if (!s)
	{
		RefRelink(n->Parent, n, nullptr);
		start = n->Parent;
		if (n == root)
			root = nullptr;
	}
	else
	{
		RefNode* sp = s->Parent;
		// The replacement ended a walk to one side, so it has at most one child.
		RefNode* child = s->Left ? s->Left : s->Right;
		// When the replacement is a direct child of n, it keeps its own subtree; otherwise its
		// child takes its old place.
		if (sp != n)
		{
			RefRelink(sp, s, child);
			if (child)
				child->Parent = sp;
		}
		s->Parent = n->Parent;
		RefRelink(n->Parent, n, s);
		if (n == root)
			root = s;
		// A direct child must not be linked to itself, so each side is taken over only if it is
		// not the replacement.
		if (n->Left != s)
		{
			s->Left = n->Left;
			if (s->Left)
				s->Left->Parent = s;
		}
		if (n->Right != s)
		{
			s->Right = n->Right;
			if (s->Right)
				s->Right->Parent = s;
		}
		// Heights can change from the replacement's old parent upward, or from the replacement
		// itself if it stood directly below n. Balancing has to start at that lowest place.
		start = sp == n ? s : sp;
	}
	delete n;
	for (RefNode* f = start; f;)
	{
		RefNode* g = RefBalance(f);
		// Each round stores the node it ends on, and the last round ends at the top, so root is
		// right when the loop is done.
		root = g;
		f = g->Parent;
	}
}

// Frees the children before their node, as the links are gone once the node is deleted.
void RefFree(RefNode* n)
{
	if (!n)
		return;
	RefFree(n->Left);
	RefFree(n->Right);
	delete n;
}

// Writes the key, then the left and right subtrees, with a dot for a missing child. A node 2 over
// 1 and 3 gives "(2 (1 ..)(3 ..))". The dots make the text unique to one shape, and both node
// types fit since only Key, Left and Right are used.
template <typename Node> void Shape(const Node* n, std::string& out)
{
	if (!n)
	{
		out += ".";
		return;
	}
	out += "(" + std::to_string(n->Key) + " ";
	Shape(n->Left, out);
	Shape(n->Right, out);
	out += ")";
}
} // namespace

TEST(NUtilMap, ShapesEqualThoseOfFullHeightRecomputation)
{
	IntMap map;
	NUtilSet<int> set;
	RefNode* ref = nullptr;
	// The fixed start value repeats the same sequence in each run, so a failing step number can be
	// reached again.
	uint32_t state = 12345;
	auto nextRandom = [&state]()
	{
		state = state * 1103515245u + 12345u;
		// Only 97 different keys occur in 3000 steps, so inserts often meet a present key and
		// removals often find one.
		return static_cast<int>((state >> 16) % 97);
	};
	for (int step = 0; step < 3000; ++step)
	{
		const int key = nextRandom();
		// Every third step removes, which gives 2000 inserts and 1000 removals.
		if (step % 3 == 2)
		{
			map.remove(key);
			set.remove(key);
			RefRemove(ref, key);
		}
		else
		{
			map.insert(step, key);
			set.insert(key);
			// RefInsert cannot start from an empty tree, so the first node is made here, also
			// after removals have emptied it.
			if (ref)
				ref = RefInsert(ref, key);
			else
				ref = new RefNode{key};
		}
		std::string expected, gotMap, gotSet;
		Shape(ref, expected);
		Shape(map.Root, gotMap);
		Shape(set.Root, gotSet);
		ASSERT_EQ(gotMap, expected) << "map, step " << step;
		ASSERT_EQ(gotSet, expected) << "set, step " << step;
		if (step % 100 == 0)
		{
			// The stored heights are exact.
			IntMap::Node* root = map.Root;
			if (root)
			{
				// The stored heights are saved before the recalculation runs, since its result and
				// the fields afterwards are compared with them.
				const int32_t lh = root->LeftHeight;
				const int32_t rh = root->RightHeight;
				EXPECT_EQ(root->HACK_calcheights(), lh > rh ? lh : rh);
				EXPECT_EQ(root->LeftHeight, lh);
				EXPECT_EQ(root->RightHeight, rh);
			}
		}
	}
	RefFree(ref);
}
