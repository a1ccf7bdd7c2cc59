#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "data/NDefFileNode.h"
#include "entity/GenericData.h"

class NDialogProviderComponent;

// What the dialog box, the player and "initdialog" tell the game's dialog-audio hook.
enum DialogAudioCue : int32_t
{
	DialogCue_Open = 0,
	DialogCue_Close = 1,
	DialogCue_Advance = 2,
	DialogCue_SelectUp = 3,
	DialogCue_SelectDown = 4,
	DialogCue_Reveal = 5,
	DialogCue_RevealDone = 6,
};

// A node of a dialog tree. A node owns its children (and a query node its two branches); parent is
// the node whose children hold it, null for a root. The walk (NDialogProviderComponent) consumes
// nodes: a consumed node has already taken itself out of its parent when OnTraversed returns, and
// the walk deletes it. Main thread only.
class BaseNode
{
public:
	BaseNode() = default;
	BaseNode(const BaseNode&) = delete;
	BaseNode& operator=(const BaseNode&) = delete;
	// Deletes every non-null child.
	virtual ~BaseNode();

	// The provider that owns the tree: asks the parent (null without one).
	virtual NDialogProviderComponent* GetProvider();
	// The nearest provider node at or above this node; null when there is none.
	virtual BaseNode* GetProviderNode();
	// The class's number (0 here; 8 belongs to no class).
	virtual int GetType() const { return 0; }
	// Called when the walk reaches the node: the node at which the walk goes on; consumed is set when
	// this node has removed itself from its parent and is to be deleted. Here: the node itself.
	virtual BaseNode* OnTraversed(bool& consumed);
	// Whether the walk may enter this node from its parent.
	virtual bool Traverse() const { return true; }
	// Whether the walk may go on into this node's children.
	virtual bool TraverseChildren() const { return true; }
	// A new node of the same class and data under parent, with clones of the children; caller owns it.
	virtual BaseNode* Clone(BaseNode* newParent);

	// Index of child among the children; -1 when it is not there.
	int IndexOfChild(const BaseNode* child) const;
	// Takes child out of the children (not deleted); its index, or -1 when it was not there.
	int RemoveChild(BaseNode* child);
	// Puts child at index (clamped to the end) and makes this node its parent.
	void InsertChild(BaseNode* child, int index);
	// Appends child and makes this node its parent.
	void AppendChild(BaseNode* child);

	BaseNode* parent = nullptr;
	NUtilVector<BaseNode*> children;

protected:
	// Clones every child of this node under copy.
	void CloneChildrenInto(BaseNode* copy);
	// Takes this node out of its parent: its former index (k), or -1 without a parent.
	int RemoveFromParent();
	// Moves nodes into the parent at k, k+1, ... and empties the list; the returned index is past them.
	int MoveIntoParent(NUtilVector<BaseNode*>& nodes, int k);
	// The parent's child at k after a change, or the parent itself past the last child.
	BaseNode* ContinueAt(int k) const;
};

// "Action": runs its text now, or hands it to the box to run at the close when defer is set.
class ActionNode : public BaseNode
{
public:
	int GetType() const override { return 1; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;

	NString action;
	bool defer = false;
};

// "Option": one choice offered with the next dialog node; its children wait until it is chosen.
class OptionNode : public BaseNode
{
public:
	int GetType() const override { return 2; }
	BaseNode* OnTraversed(bool& consumed) override;
	bool TraverseChildren() const override { return false; }
	// Copies texts, flags and optDescs; not dataSnapshot.
	BaseNode* Clone(BaseNode* newParent) override;

	NString text;
	NString section;
	NString file;
	bool isDefault = false;
	bool noLoc = false;
	NDefFileNode optDescs;
	bool hidden = false;
	bool noSelect = false;
	NUtilMap<GenericData, NHashedString> dataSnapshot;
};

// "Query": splices its true or false branch into its place.
class QueryNode : public BaseNode
{
public:
	// Deletes both branch lists with the children.
	~QueryNode() override;
	int GetType() const override { return 3; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;

	NDefFileNode query;
	NUtilVector<BaseNode*> trueChildren;
	NUtilVector<BaseNode*> falseChildren;
};

// "Dialog": a text the box shows; the walk stops at it.
class DialogNode : public BaseNode
{
public:
	int GetType() const override { return 4; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;

	NString text;
	NString section;
	NString file;
	bool noClose = false;
	bool noStop = false;
	bool noBreak = false;
	bool noLoc = false;
	bool unstack = false;
	bool unstacked = false;
	NDefFileNode optDescs;
};

// "DialogProvider" or "Tree": a root. A provider node without its own provider (a nested tree, or a
// clone not yet adopted) answers its parent's.
class ProviderNode : public BaseNode
{
public:
	NDialogProviderComponent* GetProvider() override;
	BaseNode* GetProviderNode() override { return this; }
	int GetType() const override { return 5; }
	// The clone's provider is null.
	BaseNode* Clone(BaseNode* newParent) override;

	NDialogProviderComponent* provider = nullptr;
};

// "TempSrc": a template that "TempDest" nodes copy in; never entered by the walk.
class TempSrcNode : public BaseNode
{
public:
	int GetType() const override { return 6; }
	BaseNode* OnTraversed(bool& consumed) override;
	bool Traverse() const override { return false; }
	bool TraverseChildren() const override { return false; }
	BaseNode* Clone(BaseNode* newParent) override;

	NString name;
	bool stack = false;
	NDefFileNode optDesc;
};

// "TempDest": replaced by a copy of its template's children.
class TempDestNode : public BaseNode
{
public:
	int GetType() const override { return 7; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;

	NString name;
};

// "Callback" with "Dynamic": replaced, when reached, by what its named tree builder returns.
class DynamicCallbackNode : public BaseNode
{
public:
	int GetType() const override { return 9; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;

	NDefFileNode callback;
};

// "Collection": dissolves into its children.
class CollectionNode : public BaseNode
{
public:
	int GetType() const override { return 10; }
	BaseNode* OnTraversed(bool& consumed) override;
	BaseNode* Clone(BaseNode* newParent) override;
};

// One offered option: its display text and the option node it came from (owned by the live tree).
struct DialogOption
{
	NString text;
	BaseNode* node = nullptr;
};

// A return point of a template loop; node (a clone of the opening "TempDest") is owned by the entry.
struct StackedTemplate
{
	BaseNode* node = nullptr;
	bool saved = false;
	int firstVisible = -1;
	int selected = -1;
};

// One panel of a dialog format, in the 256 x 208 panel space.
struct DialogPanelInfo
{
	NHashedString Name;
	NHashedString UsageHint;
	float W = 0.0f;
	float H = 0.0f;
	float X = 0.0f;
	float Y = 0.0f;
};

// Where a panel is drawn this frame: pixels of the panel space, or fractions once handed to the
// backdrop's shader.
struct DialogPlacement
{
	float w = 0.0f;
	float h = 0.0f;
	float x = 0.0f;
	float y = 0.0f;
};

// One icon of the item icon atlas: its cell (24-pixel cells) and sub-palette.
struct ItemIconInfo
{
	float X = 0.0f;
	float Y = 0.0f;
	NHashedString SubPal;
};

class NDialogHelper
{
public:
	// The block's text: "Text" literally when "NoLoc" reads true; " " when "Section" and "Text" are
	// both empty; else the string "File"/"Section"/"Text", or the game's resolver's with "Strings".
	static NString GetAnyNodeText(const NDefFileNode& block);
	// The display text of a node's "Text", "Section", "File" and no-loc flag by the same rules.
	static NString GetNodeText(const NString& text, const NString& section, const NString& file, bool noLoc);
};
