#pragma once

#include <cstddef>
#include <cstdint>

#include "core/NUtilKeyOrder.h"

// The AVL machinery shared by NUtilMapNode and NUtilSetNode. Node is a type with the fields Key, Left,
// Right, Parent, LeftHeight and RightHeight; KeyT is its key type.
struct NUtilTreeMarkers
{
	// Iterator positions that are not nodes; never dereferenced.
	alignas(std::max_align_t) static inline char BeforeFirst = 0;
	alignas(std::max_align_t) static inline char PastEnd = 0;
};

template <typename Node, typename KeyT> struct NUtilTree
{
	typedef NUtilKeyOrder<KeyT> Order;

	static Node* BeforeFirstMarker() { return reinterpret_cast<Node*>(&NUtilTreeMarkers::BeforeFirst); }
	static Node* PastEndMarker() { return reinterpret_cast<Node*>(&NUtilTreeMarkers::PastEnd); }
	static bool IsNode(const Node* node)
	{
		return node != nullptr && node != BeforeFirstMarker() && node != PastEndMarker();
	}

	static Node* Find(Node* node, const KeyT& key)
	{
		while (node != nullptr)
		{
			if (Order::Equal(key, node->Key))
				return node;
			if (Order::Less(key, node->Key))
				node = node->Left;
			else if (Order::Less(node->Key, key))
				node = node->Right;
			else
				return nullptr;
		}
		return nullptr;
	}

	// Recomputes the heights of node's whole subtree; returns node's height.
	static int32_t CalcHeights(Node* node)
	{
		node->LeftHeight = node->Left != nullptr ? CalcHeights(node->Left) + 1 : 0;
		node->RightHeight = node->Right != nullptr ? CalcHeights(node->Right) + 1 : 0;
		return node->LeftHeight > node->RightHeight ? node->LeftHeight : node->RightHeight;
	}

	// Makes child's parent link that pointed to from point to to.
	static void Relink(Node* parent, Node* from, Node* to)
	{
		if (parent == nullptr)
			return;
		if (parent->Left == from)
			parent->Left = to;
		else if (parent->Right == from)
			parent->Right = to;
	}

	static Node* RotateRight(Node* n)
	{
		Node* p = n->Left;
		if (p == nullptr)
			return n;
		Node* g = n->Parent;
		p->Parent = g;
		n->Parent = p;
		n->Left = p->Right;
		if (n->Left != nullptr)
			n->Left->Parent = n;
		p->Right = n;
		Relink(g, n, p);
		return p;
	}

	static Node* RotateLeft(Node* n)
	{
		Node* p = n->Right;
		if (p == nullptr)
			return n;
		Node* g = n->Parent;
		p->Parent = g;
		n->Parent = p;
		n->Right = p->Left;
		if (n->Right != nullptr)
			n->Right->Parent = n;
		p->Left = n;
		Relink(g, n, p);
		return p;
	}

	// Sets node's two height fields from its children's (which must be exact).
	static void UpdateHeights(Node* node)
	{
		node->LeftHeight = node->Left != nullptr ? Height(node->Left) + 1 : 0;
		node->RightHeight = node->Right != nullptr ? Height(node->Right) + 1 : 0;
	}

	static int32_t Height(const Node* node)
	{
		return node->LeftHeight > node->RightHeight ? node->LeftHeight : node->RightHeight;
	}

	// Rotates n when it leans by two; returns the node now in n's place.
	// Heights are kept exact incrementally: callers balance bottom-up, so n's children are exact when
	// n is balanced, and a rotation refreshes the two or three nodes it moves (lowest first). The
	// decisions only read n's and its child's heights, so the shapes equal those of recomputing every
	// height of the tree before each step, at a fraction of the cost.
	static Node* Balance(Node* n)
	{
		UpdateHeights(n);
		const int32_t d = n->RightHeight - n->LeftHeight;
		if (d == -2)
		{
			Node* l = n->Left;
			if (l->LeftHeight == l->RightHeight + 1 || l->LeftHeight == l->RightHeight)
				return RotateRightUpdating(n);
			if (l->RightHeight == l->LeftHeight + 1)
			{
				n->Left = RotateLeftUpdating(l);
				UpdateHeights(n);
				return RotateRightUpdating(n);
			}
		}
		else if (d == 2)
		{
			Node* r = n->Right;
			if (r->RightHeight == r->LeftHeight + 1 || r->LeftHeight == r->RightHeight)
				return RotateLeftUpdating(n);
			if (r->LeftHeight == r->RightHeight + 1)
			{
				n->Right = RotateRightUpdating(r);
				UpdateHeights(n);
				return RotateLeftUpdating(n);
			}
		}
		return n;
	}

	static Node* RotateRightUpdating(Node* n)
	{
		Node* p = RotateRight(n);
		UpdateHeights(n);
		UpdateHeights(p);
		return p;
	}

	static Node* RotateLeftUpdating(Node* n)
	{
		Node* p = RotateLeft(n);
		UpdateHeights(n);
		UpdateHeights(p);
		return p;
	}

	static Node* Leftmost(Node* node)
	{
		if (node == nullptr)
			return nullptr;
		while (node->Left != nullptr)
			node = node->Left;
		return node;
	}

	static Node* Rightmost(Node* node)
	{
		if (node == nullptr)
			return nullptr;
		while (node->Right != nullptr)
			node = node->Right;
		return node;
	}

	static Node* Next(Node* n)
	{
		if (n->Right != nullptr)
			return Leftmost(n->Right);
		for (Node* a = n->Parent; a != nullptr; a = a->Parent)
		{
			if (Order::Less(n->Key, a->Key))
				return a;
		}
		return PastEndMarker();
	}

	static Node* Prev(Node* n)
	{
		if (n->Left != nullptr)
			return Rightmost(n->Left);
		for (Node* a = n->Parent; a != nullptr; a = a->Parent)
		{
			if (Order::Less(a->Key, n->Key))
				return a;
		}
		return BeforeFirstMarker();
	}

	// The node that replaces n on removal: the in-order predecessor when n has a left child, else the
	// in-order successor within its right subtree, else null.
	static Node* FindSwapNode(Node* n)
	{
		if (n->Left != nullptr)
			return Rightmost(n->Left);
		if (n->Right != nullptr)
			return Leftmost(n->Right);
		return nullptr;
	}

	// Unlinks and deletes the node of key under root; returns false when the key is absent. The
	// tree's root is updated through root; count is decremented on removal.
	static bool Remove(Node*& root, uint32_t& count, const KeyT& key)
	{
		Node* n = Find(root, key);
		if (n == nullptr)
			return false;
		--count;
		Node* s = FindSwapNode(n);
		Node* start;
		if (s == nullptr)
		{
			Relink(n->Parent, n, nullptr);
			start = n->Parent;
			if (n == root)
				root = nullptr;
		}
		else
		{
			Node* sp = s->Parent;
			Node* child = s->Left != nullptr ? s->Left : s->Right;
			if (sp != n)
			{
				Relink(sp, s, child);
				if (child != nullptr)
					child->Parent = sp;
			}
			s->Parent = n->Parent;
			Relink(n->Parent, n, s);
			if (n == root)
				root = s;
			if (n->Left != s)
			{
				s->Left = n->Left;
				if (s->Left != nullptr)
					s->Left->Parent = s;
			}
			if (n->Right != s)
			{
				s->Right = n->Right;
				if (s->Right != nullptr)
					s->Right->Parent = s;
			}
			start = sp == n ? s : sp;
		}
		n->Left = nullptr;
		n->Right = nullptr;
		n->Parent = nullptr;
		delete n;

		for (Node* f = start; f != nullptr;)
		{
			Node* g = Balance(f);
			root = g;
			f = g->Parent;
		}
		if (count == 0)
			root = nullptr;
		return true;
	}
};
