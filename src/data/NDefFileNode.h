#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

class NDefFileNodeIterator;

// One node of a definition tree: a hashed name, text values under hashed keys (at most one per key,
// ordered by key id) and an ordered list of children held by value. Copies are deep and copy each node once; moves (as
// when a parent's child list grows) copy no child. Look-ups never fail with null: a missing child is the shared dummy
// node (IsDummy set), a missing key the empty text. A reference to a child stays valid only until its parent's Children
// change.
class NDefFileNode
{
public:
	NDefFileNode() = default;
	NDefFileNode(const NDefFileNode& other);
	// Takes other's children without copying them (other keeps this node's former children).
	NDefFileNode(NDefFileNode&& other) noexcept;
	NDefFileNode& operator=(const NDefFileNode& other);
	NDefFileNode& operator=(NDefFileNode&& other) noexcept;
	~NDefFileNode();

	// The value under key, or the shared empty text when absent (an empty value reads the same).
	const NString& GetKeyValue(const NHashedString& key) const;
	// Stores the value's text under key, replacing any earlier value. bool as "true"/"false", int as "%d",
	// float as "%f" (six digits after the point).
	void SetKeyValue(const NHashedString& key, const char* value);
	void SetKeyValue(const NHashedString& key, const NString& value);
	void SetKeyValue(const NHashedString& key, const NHashedString& value);
	void SetKeyValue(const NHashedString& key, bool value);
	void SetKeyValue(const NHashedString& key, int value);
	void SetKeyValue(const NHashedString& key, float value);

	// Whether the node holds key (an empty value counts).
	bool HasKey(const NHashedString& key) const { return KeyValues.exists(key); }
	// Optional keys of a definition block: when the node holds key, out takes its value (read by the
	// text's GetFloat, GetBool, GetInt, GetHashed or as it is) and the reader returns true; otherwise out
	// keeps what it held, the caller's default, and the reader returns false.
	bool ReadKey(const NHashedString& key, float& out) const;
	bool ReadKey(const NHashedString& key, bool& out) const;
	bool ReadKey(const NHashedString& key, int32_t& out) const;
	bool ReadKey(const NHashedString& key, NHashedString& out) const;
	bool ReadKey(const NHashedString& key, NString& out) const;

	// The occurrence-th child (0: the first) named name, in Children order; the dummy node when none.
	const NDefFileNode& GetChildByName(const NHashedString& name, int occurrence = 0) const;
	// The first child named name; a new empty child of that name is appended when there is none.
	NDefFileNode& GetChildForOutput(const NHashedString& name);
	// Appends a deep copy of child (taken first, so a node's own descendant may be passed).
	void AddChild(const NDefFileNode& child);
	// An iterator over the children named name, from the first.
	NDefFileNodeIterator IterBegin(const NHashedString& name) const;

	// The shared dummy node, marked IsDummy each time it is handed out; read-only for callers.
	static const NDefFileNode& GetDummyNode();
	// A shared empty node that is never marked dummy.
	static const NDefFileNode& GetEmptyNode();

	bool IsDummy = false;
	NHashedString Name;
	NUtilMap<NString, NHashedString> KeyValues;
	NUtilVector<NDefFileNode> Children;
};

// Walks the children of a node that carry one name, in order:
//   for (NDefFileNodeIterator it = node.IterBegin(name); it; it.Advance()) use(it.Get());
class NDefFileNodeIterator
{
public:
	// The first child at Index or later named Name, or the dummy node; does not move.
	const NDefFileNode& Get() const;
	// True while Get() returns a real child.
	explicit operator bool() const { return !Get().IsDummy; }
	bool operator()() const { return !Get().IsDummy; }
	// Moves past the next matching child; past the end Index becomes the child count plus one.
	NDefFileNodeIterator& Advance();

	NHashedString Name;
	int Index = 0;
	const NDefFileNode* Node = nullptr;
};
