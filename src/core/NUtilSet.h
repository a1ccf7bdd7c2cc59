#pragma once

#include <cstdint>

#include "core/NUtilTree.h"

// One key of an NUtilSet: NUtilMapNode without a value.
template <typename K> class NUtilSetNode
{
public:
	typedef NUtilTree<NUtilSetNode, K> Tree;

	NUtilSetNode() : Key() {}
	NUtilSetNode(const K& key, NUtilSetNode* parent) : Key(key), Parent(parent) {}
	NUtilSetNode(const NUtilSetNode&) = delete;
	NUtilSetNode& operator=(const NUtilSetNode&) = delete;
	// Deletes the left subtree, then the right one.
	~NUtilSetNode()
	{
		delete Left;
		Left = nullptr;
		delete Right;
		Right = nullptr;
	}

	NUtilSetNode* find(const K& key) { return Tree::Find(this, key); }
	bool contains(const K& key) { return Tree::Find(this, key) != nullptr; }

	// Adds key to this subtree (no change when present); returns the subtree's root after balancing.
	NUtilSetNode* insert(const K& key)
	{
		// A present key changes nothing, but the node is still balanced as on every insert.
		if (Tree::Order::Equal(key, Key))
			return balance();
		if (Tree::Order::Less(key, Key))
		{
			if (Left != nullptr)
				Left = Left->insert(key);
			else
				Left = new NUtilSetNode(key, this);
		}
		else if (Tree::Order::Less(Key, key))
		{
			if (Right != nullptr)
				Right = Right->insert(key);
			else
				Right = new NUtilSetNode(key, this);
		}
		return balance();
	}

	NUtilSetNode* balance() { return Tree::Balance(this); }
	int32_t HACK_calcheights() { return Tree::CalcHeights(this); }
	NUtilSetNode* rotateleft() { return Tree::RotateLeft(this); }
	NUtilSetNode* rotateright() { return Tree::RotateRight(this); }
	// The in-order successor, or the past-end marker.
	NUtilSetNode* next() { return Tree::Next(this); }
	// The in-order predecessor, or the before-first marker.
	NUtilSetNode* prev() { return Tree::Prev(this); }

	K Key;
	NUtilSetNode* Left = nullptr;
	NUtilSetNode* Right = nullptr;
	NUtilSetNode* Parent = nullptr;
	int32_t LeftHeight = 0;
	int32_t RightHeight = 0;
};

// The ordered set: an AVL tree of keys, iterated in ascending order; each key is held once.
template <typename K> class NUtilSet
{
public:
	typedef NUtilSetNode<K> Node;
	typedef NUtilTree<Node, K> Tree;

	NUtilSet() {}
	NUtilSet(const NUtilSet& other) { CopyDataFrom(other); }
	~NUtilSet() { clear(); }

	NUtilSet& operator=(const NUtilSet& other)
	{
		if (&other == this)
			return *this;
		clear();
		CopyDataFrom(other);
		return *this;
	}

	// Adds key; no change when it is present.
	void insert(const K& key)
	{
		if (Root == nullptr)
		{
			Root = new Node(key, nullptr);
			Count = 1;
			return;
		}
		if (Root->find(key) == nullptr)
			++Count;
		Root = Root->insert(key);
	}

	void remove(const K& key) { Tree::Remove(Root, Count, key); }
	bool contains(const K& key) const { return Tree::Find(Root, key) != nullptr; }
	Node* findSwapNode(Node* node) const { return Tree::FindSwapNode(node); }

	void clear()
	{
		delete Root;
		Root = nullptr;
		Count = 0;
	}

	// Inserts every key of other in ascending order without clearing first.
	void CopyDataFrom(const NUtilSet& other)
	{
		if (&other == this || other.Root == nullptr)
			return;
		for (Node* n = Tree::Leftmost(other.Root); Tree::IsNode(n); n = n->next())
			insert(n->Key);
	}

	uint32_t Count = 0;
	Node* Root = nullptr;
};

// Walks a set in ascending order:
//   for (NUtilSetIter<K> it(set); it.IsValid(); it.next()) use(it.GetKey());
template <typename K> class NUtilSetIter
{
public:
	typedef NUtilSetNode<K> Node;
	typedef NUtilTree<Node, K> Tree;

	explicit NUtilSetIter(const NUtilSet<K>& set) : Position(Tree::Leftmost(set.Root)), Set(&set) {}

	void next()
	{
		if (Tree::IsNode(Position))
			Position = Position->next();
		else if (Position == Tree::BeforeFirstMarker() && Set->Root != nullptr)
			Position = Tree::Leftmost(Set->Root);
	}

	bool IsValid() const { return Tree::IsNode(Position); }
	const K& GetKey() const { return Position->Key; }

	Node* Position;
	const NUtilSet<K>* Set;
};
