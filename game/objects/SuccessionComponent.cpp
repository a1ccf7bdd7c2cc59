/*
 * Moves event counts from one run to the next and turns them into effects on a new character.
 * AddEvent fills the current map, Cycle copies it over the previous one with the outcome, and
 * ApplyEffects looks up a result for each previous event through GetNodeForEvent. Cycle has to
 * come before ApplyEffects for a run's events to count. Both maps and the outcome go through the
 * save, so the hand-over also works across a reload.
 */
#include "objects/SuccessionComponent.h"

#include "core/NEntity.h"
#include "core/NMathUtil.h"
#include "data/NDefFileNode.h"
#include "data/NDefMgr.h"
#include "objects/LegacyComponent.h"
#include "base/GameHost.h"
#include "world/WorldComponent.h"

namespace
{
const NHashedString& NameKey()
{
	static const NHashedString key("Name", false);
	return key;
}
const NHashedString& CountKey()
{
	static const NHashedString key("Count", false);
	return key;
}
const NHashedString& SuccessKey()
{
	static const NHashedString key("Success", false);
	return key;
}
const NHashedString& VanillaKey()
{
	static const NHashedString key("bVanilla", false);
	return key;
}

// Appends one child named childName with the event's name and count per entry of events.
void WriteEvents(NDefFileNode& list, const NHashedString& childName, NUtilMap<int32_t, NHashedString>& events)
{
	for (NUtilMapIter<int32_t, NHashedString> it(events); it.IsValid(); it.next())
	{
		NDefFileNode entry;
		entry.Name = childName;
		entry.SetKeyValue(NameKey(), it.GetKey());
		entry.SetKeyValue(CountKey(), static_cast<int>(it.GetValue()));
		list.AddChild(entry);
	}
}

// The ^ of NString is a text comparison here, not an exclusive or. A condition of type Failure
// matches only when success is false.
bool ConditionMatches(const NDefFileNode& condition, bool success)
{
	static const NHashedString TypeKey("Type", false);
	const NString& type = condition.GetKeyValue(TypeKey);
	// Any, a missing key and an unknown word match both outcomes.
	if (type ^ "Success")
		return success;
	if (type ^ "Failure")
		return !success;
	return true;
}
} // namespace

const NComponentTableRow SuccessionComponent::CreationRow{&NComponentTableRow::Handle<SuccessionComponent>,
                                                          {"Succession"}};

SuccessionComponent::SuccessionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SuccessionComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                              bool bFromSave)
{
	static const NHashedString EvOccs("EvOccs", false);
	static const NHashedString EvOcc("EvOcc", false);
	static const NHashedString PrevEvOccs("PrevEvOccs", false);
	static const NHashedString PrevEvOcc("PrevEvOcc", false);
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	const NDefFileNode& current = block.GetChildByName(EvOccs);
	// Goes through AddEvent, so repeated names add up: two entries of one name with counts 2 and 3
	// give 5. Entries also add to counts already in the map.
	for (NDefFileNodeIterator it = current.IterBegin(EvOcc); it; it.Advance())
		AddEvent(it.Get().GetKeyValue(NameKey()).GetHashed(), it.Get().GetKeyValue(CountKey()).GetInt());
	const NDefFileNode& previous = block.GetChildByName(PrevEvOccs);
	// Assigns instead of adding, so of two entries with one name the later count stands: 2 and
	// then 3 give 3.
	for (NDefFileNodeIterator it = previous.IterBegin(PrevEvOcc); it; it.Advance())
		PreviousEvents[it.Get().GetKeyValue(NameKey()).GetHashed()] = it.Get().GetKeyValue(CountKey()).GetInt();
	// The outcome sits on the list node itself, beside its event children. Without the key the
	// present value stays.
	if (previous.HasKey(SuccessKey()))
		bPreviousSuccess = previous.GetKeyValue(SuccessKey()).GetBool();
	(void)DoEZLoad(block, VanillaKey(), bVanilla);
}

NHashedString SuccessionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Succession", false);
	return tag;
}

void SuccessionComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString EvOccs("EvOccs", false);
	static const NHashedString EvOcc("EvOcc", false);
	static const NHashedString PrevEvOccs("PrevEvOccs", false);
	static const NHashedString PrevEvOcc("PrevEvOcc", false);
	WriteEvents(block.GetChildForOutput(EvOccs), EvOcc, CurrentEvents);
	NDefFileNode& previous = block.GetChildForOutput(PrevEvOccs);
	WriteEvents(previous, PrevEvOcc, PreviousEvents);
	// Stored on the list node and not on the block, where ApplyDefinitionData looks for it.
	previous.SetKeyValue(SuccessKey(), bPreviousSuccess);
	DoEZSave(block, VanillaKey(), bVanilla);
}

// The map's call operator gives a pointer to the stored count, or null for a new name. Note that
// insert takes the value first and the key second. Adding 10 to 2147483640 stops at 2147483647.
void SuccessionComponent::AddEvent(NHashedString name, int32_t count)
{
	// A count read from a save may already sit at a limit: it stays there rather than wrap.
	if (int32_t* counted = CurrentEvents(name))
		*counted = SaturatingAdd(*counted, count);
	else
		CurrentEvents.insert(count, name);
}

int32_t SuccessionComponent::GetEventCount(NHashedString name) const
{
	// Looks up without entering the name, so asking for an unknown event adds nothing to the map
	// or to the save.
	const int32_t* counted = CurrentEvents(name);
	return counted != nullptr ? *counted : 0;
}

void SuccessionComponent::Cycle(bool success)
{
	// The copy must come before the clear. It replaces the older events entirely, so a run that
	// recorded none leaves an empty previous list.
	PreviousEvents = CurrentEvents;
	bPreviousSuccess = success;
	CurrentEvents.clear();
}

// Returns a reference into the events tree, so it is good only as long as that tree is. For an
// event with the conditions Failure and then Any, a won run skips the first and gets the second's
// Result.
const NDefFileNode& SuccessionComponent::GetNodeForEvent(const NDefFileNode& events, NHashedString name, int32_t,
                                                         bool success)
{
	static const NHashedString EventName("Event", false);
	static const NHashedString ConditionName("Condition", false);
	static const NHashedString ResultName("Result", false);
	for (NDefFileNodeIterator event = events.IterBegin(EventName); event; event.Advance())
	{
		if (event.Get().GetKeyValue(NameKey()).GetHashed() != name)
			continue;
		for (NDefFileNodeIterator condition = event.Get().IterBegin(ConditionName); condition; condition.Advance())
			if (ConditionMatches(condition.Get(), success))
				// The first matching Condition decides, even without a Result: nothing later is tried.
				return condition.Get().GetChildByName(ResultName);
	}
	// Callers tell this case by IsDummy, as ApplyEffects does.
	return NDefFileNode::GetDummyNode();
}

void SuccessionComponent::ApplyEffects(NHandle character, bool clearPrevious)
{
	static const NHashedString EventsFile("SessionEvents.ndd", false);
	static const NHashedString EventsName("Events", false);
	static const NHashedString EffectsName("Effects", false);
	static const NHashedString LegacyName("Legacy", false);
	// Only the effects depend on this flag: the clearing at the end runs either way.
	if (!bVanilla)
	{
		GameHost* game = GameHost::Installed();
		NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
		WorldComponent* world = game != nullptr ? game->GetWorldComponent() : nullptr;
		// Without a world, or one without an owner, the effects get an empty handle as other.
		const NHandle worldHandle = world != nullptr && world->Owner != nullptr ? world->Owner->GetHandle() : NHandle();
		NDefMgr* defs = NDefMgr::GetInstance();
		// A copy: the effects may load definitions, which may move the cached file's nodes.
		const NDefFileNode events =
		    defs != nullptr ? defs->GetDefMapRef(EventsFile).GetChildByName(EventsName) : NDefFileNode::GetDummyNode();
		// The walk copies the map first: an effect may record events or close the run on this component.
		const NUtilMap<int32_t, NHashedString> previous = PreviousEvents;
		for (NUtilMapIter<int32_t, NHashedString> it(previous); it.IsValid(); it.next())
		{
			const NDefFileNode& result = GetNodeForEvent(events, it.GetKey(), it.GetValue(), bPreviousSuccess);
			// Covers both an event with no matching condition and a matching condition without a
			// Result.
			if (result.IsDummy)
				continue;
			// Effects run for whichever character was passed in, while the legacy option below is
			// for the player alone.
			RunFunction_Internal(result.GetChildByName(EffectsName), character, worldHandle);
			// A Result without a Legacy block, or with an empty one, offers nothing.
			const NDefFileNode& legacy = result.GetChildByName(LegacyName);
			// The cast brings both sides to the same base pointer type, so the comparison is one
			// of identity.
			if (player == nullptr || character.Get() != static_cast<NRTTIBase*>(player) || legacy.Children.Count == 0)
				continue;
			if (LegacyComponent* options = Resolve<LegacyComponent>(player))
				options->AddLegacyOption(legacy.Children.Data[0]);
		}
	}
	// Forgetting the events is what makes the effects happen once: with clearPrevious false,
	// another call would apply them again.
	if (clearPrevious)
	{
		PreviousEvents.clear();
		bPreviousSuccess = false;
	}
}
