/*
 * Implements a tree node that holds a name, a map of text values under hashed keys, and its
 * children by value. Typed setters format into text and the ReadKey overloads parse that text
 * again on each call, so the map has one value type. Failed child lookups return one shared dummy
 * node instead of null, and callers recognise it by IsDummy. A named walk starts at IterBegin,
 * then alternates Get and Advance until Get yields that dummy.
 */
#include "data/NDefFileNode.h"

#include <cstdio>
#include <utility>

namespace
{

NDefFileNode& DummyNode()
{
	static NDefFileNode node;
	return node;
}

const NString& DummyString()
{
	static const NString text;
	return text;
}

} // namespace

NDefFileNode::NDefFileNode(const NDefFileNode& other)
    : IsDummy(other.IsDummy), Name(other.Name), KeyValues(other.KeyValues), Children(other.Children)
{
}

// Only the children are taken over; the name and keys are copied, so other keeps those and is left
// without children.
NDefFileNode::NDefFileNode(NDefFileNode&& other) noexcept
    : IsDummy(other.IsDummy), Name(other.Name), KeyValues(other.KeyValues)
{
	Children.swap(other.Children);
}

NDefFileNode& NDefFileNode::operator=(const NDefFileNode& other)
{
	if (&other == this)
		return *this;
	// other may live inside this node's subtree: copy it out before this node's children go. The copy
	// is the only one made; its children then move in, so a subtree costs its size, not 2^depth.
	NDefFileNode copy(other);
	*this = std::move(copy);
	return *this;
}

// other must not lie inside this node's own subtree, since the swap would hand it the very
// children that contain it. The copying assignment meets this by passing a local copy.
NDefFileNode& NDefFileNode::operator=(NDefFileNode&& other) noexcept
{
	if (&other == this)
		return *this;
	IsDummy = other.IsDummy;
	Name = other.Name;
	KeyValues = other.KeyValues;
	// other receives this node's former children and frees them when it goes.
	Children.swap(other.Children);
	return *this;
}

NDefFileNode::~NDefFileNode()
{
	// Array deletion destroys the children last first; then the keys go.
	Children.free();
	KeyValues.clear();
}

const NString& NDefFileNode::GetKeyValue(const NHashedString& key) const
{
	// An absent key reads the same as a stored empty text; ReadKey tells the two apart.
	const NString* value = KeyValues(key);
	return value != nullptr ? *value : DummyString();
}

void NDefFileNode::SetKeyValue(const NHashedString& key, const char* value)
{
	KeyValues.insert(NString(value), key);
}

void NDefFileNode::SetKeyValue(const NHashedString& key, const NString& value)
{
	KeyValues.insert(value, key);
}

void NDefFileNode::SetKeyValue(const NHashedString& key, const NHashedString& value)
{
	KeyValues.insert(NString(value), key);
}

void NDefFileNode::SetKeyValue(const NHashedString& key, bool value)
{
	KeyValues.insert(NString(value ? "true" : "false"), key);
}

void NDefFileNode::SetKeyValue(const NHashedString& key, int value)
{
	// The longest int, -2147483648, takes 11 characters and the terminator.
	char text[16];
	snprintf(text, sizeof(text), "%d", value);
	KeyValues.insert(NString(text), key);
}

void NDefFileNode::SetKeyValue(const NHashedString& key, float value)
{
	// "%f" of the largest floats needs 47 characters.
	char text[64];
	// Six decimals are kept: 1.5 is stored as "1.500000", while 0.0000001 becomes "0.000000" and
	// loses its value.
	snprintf(text, sizeof(text), "%f", static_cast<double>(value));
	KeyValues.insert(NString(text), key);
}

// out stays untouched when the key is absent, so a caller can preset its default. The result
// reports presence, not whether the text was a valid number.
bool NDefFileNode::ReadKey(const NHashedString& key, float& out) const
{
	const NString* value = KeyValues(key);
	if (value != nullptr)
		out = value->GetFloat();
	return value != nullptr;
}

bool NDefFileNode::ReadKey(const NHashedString& key, bool& out) const
{
	const NString* value = KeyValues(key);
	if (value != nullptr)
		out = value->GetBool();
	return value != nullptr;
}

bool NDefFileNode::ReadKey(const NHashedString& key, int32_t& out) const
{
	const NString* value = KeyValues(key);
	if (value != nullptr)
		out = value->GetInt();
	return value != nullptr;
}

bool NDefFileNode::ReadKey(const NHashedString& key, NHashedString& out) const
{
	const NString* value = KeyValues(key);
	if (value != nullptr)
		out = value->GetHashed();
	return value != nullptr;
}

bool NDefFileNode::ReadKey(const NHashedString& key, NString& out) const
{
	const NString* value = KeyValues(key);
	if (value != nullptr)
		out = *value;
	return value != nullptr;
}

// occurrence counts from 0 among equal names: with children a, b, a, asking for a with 1 gives the
// third child. A negative occurrence gives the first match.
const NDefFileNode& NDefFileNode::GetChildByName(const NHashedString& name, int occurrence) const
{
	int seen = 0;
	for (uint32_t i = 0; i < Children.Count; ++i)
	{
		if (Children.Data[i].Name == name)
		{
			if (seen >= occurrence)
				return Children.Data[i];
			++seen;
		}
	}
	return GetDummyNode();
}

NDefFileNode& NDefFileNode::GetChildForOutput(const NHashedString& name)
{
	for (uint32_t i = 0; i < Children.Count; ++i)
	{
		if (Children.Data[i].Name == name)
			return Children.Data[i];
	}
	NDefFileNode child;
	child.Name = name;
	Children.push(child);
	// push stored a copy, so the stored element is returned, not the local. The reference points
	// into the array and may not survive a later push.
	return Children.Data[Children.Count - 1];
}

void NDefFileNode::AddChild(const NDefFileNode& child)
{
	// NUtilVector::push copies its argument before it grows.
	Children.push(child);
}

NDefFileNodeIterator NDefFileNode::IterBegin(const NHashedString& name) const
{
	NDefFileNodeIterator it;
	it.Name = name;
	it.Index = 0;
	// The iterator keeps a plain pointer, so this node must outlive it.
	it.Node = this;
	return it;
}

const NDefFileNode& NDefFileNode::GetDummyNode()
{
	NDefFileNode& node = DummyNode();
	// Set on every hand-out, so a caller that wrote into it cannot clear the mark for the next caller.
	node.IsDummy = true;
	return node;
}

const NDefFileNode& NDefFileNode::GetEmptyNode()
{
	static const NDefFileNode node;
	return node;
}

// Searches from Index without moving it, so repeated calls give the same child.
const NDefFileNode& NDefFileNodeIterator::Get() const
{
	if (Node != nullptr && Index >= 0)
	{
		for (uint32_t i = static_cast<uint32_t>(Index); i < Node->Children.Count; ++i)
		{
			if (Node->Children.Data[i].Name == Name)
				return Node->Children.Data[i];
		}
	}
	return NDefFileNode::GetDummyNode();
}

NDefFileNodeIterator& NDefFileNodeIterator::Advance()
{
	const int count = Node != nullptr ? static_cast<int>(Node->Children.Count) : 0;
	if (Node != nullptr && Index >= 0)
	{
		for (int i = Index; i < count; ++i)
		{
			if (Node->Children.Data[i].Name == Name)
			{
				// Continues after the match, not after the old Index: for a, b, a and name a,
				// Index goes 0, 1, 3.
				Index = i + 1;
				return *this;
			}
		}
	}
	// Past the last child, so Get finds nothing more.
	Index = count + 1;
	return *this;
}
