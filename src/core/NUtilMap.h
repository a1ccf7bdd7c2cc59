#pragma once

#include <cstdint>

#include "core/NUtilSet.h"
#include "core/NUtilTree.h"

template <typename V, typename K> class NUtilMap;

// One entry of an NUtilMap: owned by the map, never moved while the entry exists.
// Heights: 0 without a child on that side, else that child's height plus 1.
template <typename V, typename K> class NUtilMapNode
{
public:
	typedef NUtilTree<NUtilMapNode, K> Tree;

	NUtilMapNode() : Value(), Key() {}
	NUtilMapNode(const V& value, const K& key, NUtilMapNode* parent) : Value(value), Key(key), Parent(parent) {}
	NUtilMapNode(const NUtilMapNode&) = delete;
	NUtilMapNode& operator=(const NUtilMapNode&) = delete;
	// Deletes the left subtree, then the right one.
	~NUtilMapNode()
	{
		delete Left;
		Left = nullptr;
		delete Right;
		Right = nullptr;
	}

	// The node of key in this subtree, or null.
	NUtilMapNode* find(const K& key) { return Tree::Find(this, key); }
	bool exists(const K& key) { return Tree::Find(this, key) != nullptr; }

	// Adds the entry to this subtree, or assigns value to the entry of key; returns the subtree's
	// root after balancing. A new entry takes the first node of the spare chain (linked through Left)
	// when one is given and not empty, else a new node.
	NUtilMapNode* insert(const V& value, const K& key, NUtilMapNode** spare = nullptr)
	{
		if (Tree::Order::Equal(key, Key))
			Value = value;
		else if (Tree::Order::Less(key, Key))
		{
			if (Left != nullptr)
				Left = Left->insert(value, key, spare);
			else
				Left = Make(value, key, this, spare);
		}
		else if (Tree::Order::Less(Key, key))
		{
			if (Right != nullptr)
				Right = Right->insert(value, key, spare);
			else
				Right = Make(value, key, this, spare);
		}
		return balance();
	}

	// A detached node holding (value, key) under parent: the first spare node when the chain has one,
	// else a new one.
	static NUtilMapNode* Make(const V& value, const K& key, NUtilMapNode* parent, NUtilMapNode** spare)
	{
		if (spare == nullptr || *spare == nullptr)
			return new NUtilMapNode(value, key, parent);
		NUtilMapNode* node = *spare;
		*spare = node->Left;
		node->Value = value;
		node->Key = key;
		node->Left = nullptr;
		node->Right = nullptr;
		node->Parent = parent;
		node->LeftHeight = 0;
		node->RightHeight = 0;
		return node;
	}

	// Refreshes this node's heights from its children's, then rotates it when it leans by two;
	// returns the node now in its place.
	NUtilMapNode* balance() { return Tree::Balance(this); }
	// Recomputes the heights of this subtree; returns this node's height.
	int32_t HACK_calcheights() { return Tree::CalcHeights(this); }
	// Rotations; they return the node now in this one's place and leave heights stale.
	NUtilMapNode* rotateleft() { return Tree::RotateLeft(this); }
	NUtilMapNode* rotateright() { return Tree::RotateRight(this); }
	// The in-order successor, or the past-end marker.
	NUtilMapNode* next() { return Tree::Next(this); }
	// The in-order predecessor, or the before-first marker.
	NUtilMapNode* prev() { return Tree::Prev(this); }

	V Value;
	K Key;
	NUtilMapNode* Left = nullptr;
	NUtilMapNode* Right = nullptr;
	NUtilMapNode* Parent = nullptr;
	int32_t LeftHeight = 0;
	int32_t RightHeight = 0;
};

// The ordered map: value type first, key type second, an AVL tree iterated in ascending key order.
// Keys compare through NUtilKeyOrder (by default the key type's == and <).
template <typename V, typename K> class NUtilMap
{
public:
	typedef NUtilMapNode<V, K> Node;
	typedef NUtilTree<Node, K> Tree;

	NUtilMap() {}
	NUtilMap(const NUtilMap& other) { CopyDataFrom(other); }
	~NUtilMap() { clear(); }

	// Replaces the content with other's entries.
	NUtilMap& operator=(const NUtilMap& other)
	{
		// Clearing first would empty the source too when it is this map.
		if (&other == this)
			return *this;
		clear();
		CopyDataFrom(other);
		return *this;
	}

	// Adds the entry, or assigns value to the entry of key.
	void insert(const V& value, const K& key)
	{
		if (Root == nullptr)
		{
			Root = Node::Make(value, key, nullptr, &Spare);
			Count = 1;
			return;
		}
		if (Root->find(key) == nullptr)
			++Count;
		Root = Root->insert(value, key, &Spare);
	}

	// The value of key, first inserting a default-constructed value when the key is absent.
	V& operator[](const K& key)
	{
		Node* node = Tree::Find(Root, key);
		if (node == nullptr)
		{
			insert(V(), key);
			node = Tree::Find(Root, key);
		}
		return node->Value;
	}

	// The value of key, or a shared default value (DummyConst) when absent; adds nothing.
	const V& operator[](const K& key) const
	{
		Node* node = Tree::Find(Root, key);
		if (node == nullptr)
			return DummyConst();
		return node->Value;
	}

	// Pointer to the value of key, or null.
	V* operator()(const K& key) const
	{
		Node* node = Tree::Find(Root, key);
		return node != nullptr ? &node->Value : nullptr;
	}

	bool exists(const K& key) const { return Tree::Find(Root, key) != nullptr; }

	// Removes the entry of key, if present; the in-order neighbour found by findSwapNode takes the
	// removed node's place.
	void remove(const K& key) { Tree::Remove(Root, Count, key); }

	// The rightmost node of node's left subtree, else the leftmost of its right subtree, else null.
	Node* findSwapNode(Node* node) const { return Tree::FindSwapNode(node); }

	// Deletes every entry and every kept node.
	void clear()
	{
		delete Root;
		Root = nullptr;
		Count = 0;
		while (Spare != nullptr)
		{
			// Freed one by one: the chain runs through Left, which a node's destructor would follow.
			Node* next = Spare->Left;
			Spare->Left = nullptr;
			delete Spare;
			Spare = next;
		}
	}

	// Empties the map but keeps its nodes (values as they were) for the next inserts, so a map that is
	// filled and emptied over and over with large values does not hand its memory back each time.
	void clearKeepingNodes()
	{
		Keep(Root);
		Root = nullptr;
		Count = 0;
	}

	// Moves the nodes that other keeps for reuse to this map.
	void takeSpareNodes(NUtilMap& other)
	{
		if (&other == this || other.Spare == nullptr)
			return;
		Node** tail = &Spare;
		while (*tail != nullptr)
			tail = &(*tail)->Left;
		*tail = other.Spare;
		other.Spare = nullptr;
	}

	// Inserts every entry of other in ascending key order without clearing first.
	void CopyDataFrom(const NUtilMap& other)
	{
		if (&other == this || other.Root == nullptr)
			return;
		for (Node* n = Tree::Leftmost(other.Root); Tree::IsNode(n); n = n->next())
			insert(n->Value, n->Key);
	}

	// The shared default value returned by the const operator[] for a missing key.
	static const V& DummyConst()
	{
		static const V dummy{};
		return dummy;
	}

	uint32_t Count = 0;
	Node* Root = nullptr;

private:
	// Puts node's subtree on the spare chain.
	void Keep(Node* node)
	{
		if (node == nullptr)
			return;
		Keep(node->Left);
		Keep(node->Right);
		node->Left = Spare;
		node->Right = nullptr;
		node->Parent = nullptr;
		Spare = node;
	}

	// Nodes kept by clearKeepingNodes, linked through Left; not entries of the map.
	Node* Spare = nullptr;
};

// Walks a map in ascending key order:
//   for (NUtilMapIter<V, K> it(map); it.IsValid(); it.next()) use(it.GetKey(), it.GetValue());
// The map must not change during the walk except through the values.
template <typename V, typename K> class NUtilMapIter
{
public:
	typedef NUtilMapNode<V, K> Node;
	typedef NUtilTree<Node, K> Tree;

	// Starts at the map's first entry (null for an empty map).
	explicit NUtilMapIter(const NUtilMap<V, K>& map) : Position(Tree::Leftmost(map.Root)), Map(&map) {}

	// Moves to the next entry: from a node its successor (or past-end); from before-first the first
	// entry; from null or past-end nowhere.
	void next()
	{
		if (Tree::IsNode(Position))
			Position = Position->next();
		else if (Position == Tree::BeforeFirstMarker() && Map->Root != nullptr)
			Position = Tree::Leftmost(Map->Root);
	}

	// Whether the position is an entry (neither null nor a marker).
	bool IsValid() const { return Tree::IsNode(Position); }
	// The current entry's key and value; only while IsValid.
	const K& GetKey() const { return Position->Key; }
	V& GetValue() const { return Position->Value; }

	Node* Position;
	const NUtilMap<V, K>* Map;
};
