/*
 * Builds an animation component's sequences from a definition node and saves and restores their
 * playback state. ApplyDefinitionData gathers the attachment templates first, because ReadFrame
 * copies them into frames by name, then creates or updates the sequences, sorts them by priority
 * and lays saved values over them. CollateSerialData writes those values under keys made from a
 * sequence's place in the sorted list, not its name. Saved state therefore reaches the right
 * sequence only if the definitions give the same sequences in the same order on load.
 */
#include "components/NAnimComponent.h"

#include <cstdio>

#include "components/NAnimServices.h"
#include "core/NSort.h"
#include "core/NStringMgr.h"
#include "data/NDefFileNode.h"

namespace
{
const NString& Key(const NDefFileNode& node, const char* key)
{
	return node.GetKeyValue(NHashedString(key));
}

// A texture coordinate in texture units; a texture without that dimension (none loaded yet) gives
// no rectangle rather than a division by zero.
float ToTextureUnits(int pixels, float size)
{
	// A pixel offset of 64 in a texture 256 wide gives 0.25.
	return size > 0.0f ? static_cast<float>(pixels) / size : 0.0f;
}

// Appends to out in the iterator's order and does not clear it first.
void CollectChildren(const NDefFileNode& node, const char* name, NUtilVector<NDefFileNode>& out)
{
	for (NDefFileNodeIterator it = node.IterBegin(NHashedString(name)); it; it.Advance())
		out.push(it.Get());
}

NAttachmentPointTemplate ReadTemplate(const NDefFileNode& node)
{
	NAttachmentPointTemplate t;
	t.Name = t.AutoSpawn = t.AutoSpawnName = NHashedString("");
	node.ReadKey("Name", t.Name);
	node.ReadKey("AutoSpawn", t.AutoSpawn);
	node.ReadKey("AutoSpawnName", t.AutoSpawnName);
	node.ReadKey("HardAttach", t.HardAttach);
	node.ReadKey("QueryCallback", t.QueryCallback);
	return t;
}

} // namespace

// Returns a new frame that the caller must take over; once it is in a sequence's Frames, that
// sequence's destructor deletes it. The temps must be complete before the call, since templates
// are looked up here and not again later.
NAnimFrame* NAnimComponent::ReadFrame(const NDefFileNode& node, const NVec2& texture,
                                      const NUtilVector<NAttachmentPointTemplate>& temps)
{
	NAnimFrame* frame = new NAnimFrame;
	frame->UVOffsetX = ToTextureUnits(Key(node, "X").GetInt(), texture.x);
	frame->UVOffsetY = ToTextureUnits(Key(node, "Y").GetInt(), texture.y);
	frame->UVScaleX = ToTextureUnits(Key(node, "W").GetInt(), texture.x);
	frame->UVScaleY = ToTextureUnits(Key(node, "H").GetInt(), texture.y);
	// Kept as integers for the parity tests below: a SpSclX of 33 with a SpOffX of 4 ends as an
	// offset of 4.5, while a size of 32 leaves it at 4.
	const int32_t sclX = Key(node, "SpSclX").GetInt();
	const int32_t sclY = Key(node, "SpSclY").GetInt();
	frame->SpSclX = static_cast<float>(sclX);
	frame->SpSclY = static_cast<float>(sclY);
	frame->SpOffX = static_cast<float>(Key(node, "SpOffX").GetInt());
	frame->SpOffY = static_cast<float>(Key(node, "SpOffY").GetInt());
	// An odd positive size centres the quad on a half unit.
	if (sclX % 2 == 1)
		frame->SpOffX += 0.5f;
	if (sclY % 2 == 1)
		frame->SpOffY += 0.5f;
	node.ReadKey("DurWeight", frame->DurWeight);
	CollectChildren(node, "OnBegin", frame->OnBegin);
	CollectChildren(node, "OnEnd", frame->OnEnd);
	for (NDefFileNodeIterator it = node.IterBegin(NHashedString("AttachInst")); it; it.Advance())
	{
		const NDefFileNode& inst = it.Get();
		NAttachmentPointInstance point;
		NHashedString name;
		const bool bNamed = inst.ReadKey("Template", name);
		// Without a name, or with one that matches nothing in temps, the point keeps a default
		// template: no hard attachment, no query, and a default AutoSpawn name, which
		// UpdateAttachmentsForFrame does not spawn.
		if (bNamed)
		{
			for (uint32_t k = 0; k < temps.Count; ++k)
			{
				if (temps.Data[k].Name == name)
					point.Template = temps.Data[k];
			}
		}
		// What spawns here is placed there (a thrown thing at the hand): a number that is not finite, or
		// beyond what any step may take, is left out as a missing key is.
		point.Location = NDefinedComponent::GetMotionVector(
		    inst.GetChildByName(NHashedString("Location")).GetChildByName(NHashedString("Vector")),
		    Text("attachment \"%s\"'s location", bNamed ? name.getString() : ""));
		point.Play = NHashedString("");
		inst.ReadKey("Inherit", point.Inherit);
		inst.ReadKey("Play", point.Play);
		frame->Attachments.push(point);
	}
	return frame;
}

namespace
{
// Loading and saving must build the same text: index 2 and field "Rate" give "Sequences[2].Rate".
// The longest field used here, CachedFrameNum, needs 36 characters with a ten-digit index, so the
// buffer does not cut it.
NHashedString SavedKey(int index, const char* field)
{
	char text[64];
	std::snprintf(text, sizeof(text), "Sequences[%d].%s", index, field);
	return NHashedString(text);
}
} // namespace

// Puts lower priorities first, so 1 comes before 5. The arguments point at array elements that are
// themselves pointers, hence the double dereference.
int NAnimComponent::SortSequences(NAnimSequence* const* a, NAnimSequence* const* b, void*)
{
	return (*a)->Priority > (*b)->Priority ? 1 : -1;
}

void NAnimComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	NVec2 texture;
	// Without a sprite texture no frames are read below, so a new sequence's TotalWeight stays 0
	// and GetCurrFrameNum returns -1.
	const bool bSprite = NAnimServices::SpriteTextureSize(Owner, texture);

	// Templates of this block only: a later one of the same name replaces an earlier one.
	NUtilVector<NAttachmentPointTemplate> temps;
	for (NDefFileNodeIterator it = node.IterBegin(NHashedString("AttachTemp")); it; it.Advance())
	{
		const NAttachmentPointTemplate t = ReadTemplate(it.Get());
		bool bReplaced = false;
		for (uint32_t k = 0; k < temps.Count && !bReplaced; ++k)
		{
			if (temps.Data[k].Name == t.Name)
			{
				temps.Data[k] = t;
				bReplaced = true;
			}
		}
		if (!bReplaced)
			temps.push(t);
	}

	for (NDefFileNodeIterator it = node.IterBegin(NHashedString("Sequence")); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		// No name, or an empty one, is the default hashed string.
		const NString& nameText = Key(block, "Name");
		const NHashedString name = nameText.IsEmpty() ? NHashedString() : nameText.GetHashed();
		// A sequence found by name is updated in place; a new one is allocated here and joins
		// Sequences at the end of this pass.
		NAnimSequence* seq = GetSeqByName(name);
		const bool bNew = seq == nullptr;
		if (bNew)
			seq = new NAnimSequence(this, name);

		block.ReadKey("Duration", seq->Duration);
		block.ReadKey("Loop", seq->Loop);
		block.ReadKey("Scrub", seq->Scrub);
		block.ReadKey("ScrubX", seq->ScrubX);
		block.ReadKey("ScrubY", seq->ScrubY);
		block.ReadKey("ScrubOmni", seq->ScrubOmni);
		block.ReadKey("Jump", seq->Jump);
		block.ReadKey("Priority", seq->Priority);
		block.ReadKey("TrumpStop", seq->TrumpStop);
		block.ReadKey("Primitive", seq->Primitive);
		// Applies to known sequences as well. If several blocks ask for it, the last one read
		// wins, and a saved DefaultSeqName read further down replaces that choice.
		if (block.HasKey("StartPlaying") && (Key(block, "StartPlaying") ^ "true"))
			DefaultSeqName = seq->Name;

		// A sequence that already existed takes only the settings above; its frames, weights and
		// notifies stay as first built, and pushing it again would put the same pointer in the
		// list twice.
		if (!bNew)
			continue;
		if (!block.IsDummy)
		{
			if (bSprite)
			{
				for (NDefFileNodeIterator f = block.IterBegin(NHashedString("Frame")); f; f.Advance())
					seq->Frames.push(ReadFrame(f.Get(), texture, temps));
			}
			// GetCurrFrameNum divides each frame's weight by this sum. Weights 1, 1 and 2 over a
			// duration of 1 last 0.25, 0.25 and 0.5, so position 0.3 shows frame 1.
			seq->TotalWeight = 0.0f;
			for (uint32_t k = 0; k < seq->Frames.Count; ++k)
				seq->TotalWeight += seq->Frames.Data[k]->DurWeight;
			CollectChildren(block, "OnBegin", seq->OnBegin);
			CollectChildren(block, "OnEnd", seq->OnEnd);
		}
		Sequences.push(seq);
	}

	// Must come before the saved state is read, since the keys carry sorted indexes.
	if (Sequences.Count > 1)
		QuickSort(Sequences.Data, Sequences.Count, &NAnimComponent::SortSequences, nullptr);
	// Set ahead of the saved state, so a saved bPlaying of false can still stop the default
	// sequence.
	if (NAnimSequence* idle = GetDefaultSeq())
		idle->bPlaying = true;

	// Saved play state, matched by sorted index; absent keys leave the fields alone.
	for (uint32_t i = 0; i < Sequences.Count; ++i)
	{
		NAnimSequence* seq = Sequences.Data[i];
		const int index = static_cast<int>(i);
		(void)DoEZLoad(node, SavedKey(index, "bPlaying"), seq->bPlaying);
		(void)DoEZLoad(node, SavedKey(index, "Rate"), seq->Rate);
		(void)DoEZLoad(node, SavedKey(index, "Position"), seq->Position);
		(void)DoEZLoad(node, SavedKey(index, "LastStep"), seq->LastStep);
		int cached = seq->CachedFrameNum;
		if (DoEZLoad(node, SavedKey(index, "CachedFrameNum"), cached))
			seq->CachedFrameNum = cached;
	}
	(void)DoEZLoad(node, NHashedString("DefaultSeqName"), DefaultSeqName);
}

NHashedString NAnimComponent::GetSerialDataTag()
{
	static const NHashedString tag("Anim", false);
	return tag;
}

// Writes only playback state and the default name; durations, priorities and frames come from the
// definitions again on load. The keys must match those ApplyDefinitionData reads.
void NAnimComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	for (uint32_t i = 0; i < Sequences.Count; ++i)
	{
		const NAnimSequence* seq = Sequences.Data[i];
		const int index = static_cast<int>(i);
		DoEZSave(block, SavedKey(index, "bPlaying"), seq->bPlaying);
		DoEZSave(block, SavedKey(index, "Rate"), seq->Rate);
		DoEZSave(block, SavedKey(index, "Position"), seq->Position);
		DoEZSave(block, SavedKey(index, "LastStep"), seq->LastStep);
		DoEZSave(block, SavedKey(index, "CachedFrameNum"), static_cast<int>(seq->CachedFrameNum));
	}
	DoEZSave(block, NHashedString("DefaultSeqName"), DefaultSeqName);
}
