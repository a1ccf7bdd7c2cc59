/*
 * Owns an entity's named collision primitives, picks the active one and passes their touches on as
 * events and delegates. ApplyDefinitionData builds the primitives and hangs this component's
 * static callbacks on each box. The override name, or else the default name, selects the active
 * primitive; ActivatePrimitive changes the override, or queues the name while blockers are in the
 * way, and Tick_CalcUpdate tries the queued name again. SetCollision switches the whole set and
 * reports the overlaps it finds on turning on. The spatial component serves as the primitives'
 * controller and gives the position for the blocker test.
 */
#include "physics/NCollisionComponent.h"

#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "physics/NWorkListPool.h"

namespace
{
// Whether twice the half extent, taken to its whole part, is odd. Only a width a 32-bit integer holds is
// converted: a definition's nan, infinity or huge number is no odd width.
bool HasOddWholeWidth(float halfExtent)
{
	const float twice = halfExtent * 2.0f;
	if (!(twice > 0.0f && twice < 2147483648.0f))
		return false;
	// A half extent of 7.5 gives 15, which is odd; 8 gives 16 and 3.3 gives 6.6, cut to 6, both
	// even.
	return static_cast<int32_t>(twice) % 2 == 1;
}
} // namespace

const NComponentTableRow NCollisionComponent::CreationRow{&NComponentTableRow::Handle<NCollisionComponent>,
                                                          {"Coll", "Collision", "Collide"}};

NCollisionComponent::NCollisionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NCollisionComponent::~NCollisionComponent()
{
	DeletePrimitives();
}

NHashedString NCollisionComponent::GetActivePrimitiveName()
{
	return OverridePrimitiveName != gEmptyStr ? OverridePrimitiveName : DefaultPrimitiveName;
}

NCollisionInterface* NCollisionComponent::GetActivePrimitive()
{
	return GetPrimitiveByName(GetActivePrimitiveName());
}

NCollisionInterface* NCollisionComponent::GetPrimitiveByName(NHashedString name)
{
	// An empty name asks for the default primitive, so callers can use it without knowing what the
	// default is called.
	if (name == gEmptyStr)
		name = DefaultPrimitiveName;
	NCollisionInterface* const* found = NamedPrimitives(name);
	return found != nullptr ? *found : nullptr;
}

void NCollisionComponent::AddPrimitive(NCollisionInterface* primitive, NHashedString name)
{
	// The replaced primitive is owned here too: left alone it would stay in the space with a
	// controller that dies with this entity.
	NCollisionInterface* const* old = NamedPrimitives(name);
	// Copied out before the assignment below: old points at the map's own slot, which would read
	// as the new primitive afterwards.
	NCollisionInterface* replaced = old != nullptr ? *old : nullptr;
	NamedPrimitives[name] = primitive;
	// Storing the same primitive again must not delete it, hence the second test.
	if (replaced != nullptr && replaced != primitive)
		delete replaced;
}

void NCollisionComponent::DeletePrimitives()
{
	for (NUtilMapIter<NCollisionInterface*, NHashedString> it(NamedPrimitives); it.IsValid(); it.next())
		delete it.GetValue();
	NamedPrimitives.clear();
}

void NCollisionComponent::SetCollision(bool on)
{
	// Taken once before the loop, so a touch handler that activates another primitive does not
	// change which one this pass turns on.
	const NHashedString active = GetActivePrimitiveName();
	for (NUtilMapIter<NCollisionInterface*, NHashedString> it(NamedPrimitives); it.IsValid(); it.next())
	{
		NCollisionInterface* primitive = it.GetValue();
		if (primitive == nullptr)
			continue;
		// Of the primary primitives only the active one is turned on, and the others are turned
		// off. A primitive that is not primary, such as a point, follows the switch whatever is
		// active. Turning off applies to them all.
		if (on && primitive->GetPrimary())
		{
			if (it.GetKey() != active)
			{
				primitive->SetCollision(false);
				continue;
			}
			primitive->SetCollision(true);
		}
		else
		{
			primitive->SetCollision(on);
			if (!on)
				continue;
		}
		// Without a controller the primitive is still switched, but its overlaps are not looked
		// for.
		if (primitive->GetController() == nullptr)
			continue;
		// Each call has its own list: a touch event may switch collision again.
		NWorkListPool<NCollisionResult>::Lease results;
		// Overlaps that exist at the moment of turning on are reported here, without waiting for
		// either side to move.
		if (!NCollisionSpace::GetInstance()->Intersects(*results, primitive, primitive->GetStandardPosition(), 0,
		                                                SweepFilter))
			continue;
		for (uint32_t i = 0; i < results->Count; ++i)
		{
			const NCollisionResult result = results->Data[i];
			// Resolved just before use, since the handlers of an earlier result may have removed
			// this primitive.
			NCollisionInterface* other = Cast<NCollisionInterface>(result.HitPrimitive.Get());
			if (other == nullptr)
				continue;
			// Each side is told twice, once as the one that hits and once as the one hit, so
			// listeners to either role hear of the overlap whichever side was switched on.
			primitive->IHitOther(primitive, other, result);
			primitive->OtherHitMe(primitive, other, result);
			other->IHitOther(other, primitive, result);
			other->OtherHitMe(other, primitive, result);
		}
	}
}

void NCollisionComponent::SetCollisionResponse(CollisionResponse response)
{
	for (NUtilMapIter<NCollisionInterface*, NHashedString> it(NamedPrimitives); it.IsValid(); it.next())
	{
		if (it.GetValue() != nullptr)
			it.GetValue()->SetCollisionResponseType(response);
	}
}

CollisionResponse NCollisionComponent::GetDefaultCollisionResponse()
{
	// With no active primitive to ask, the answer is to slide.
	NCollisionInterface* active = GetActivePrimitive();
	return active != nullptr ? active->GetDefaultCollisionResponseType() : CollisionResponse_Slide;
}

bool NCollisionComponent::IsIntersectingBlockers(NHashedString name)
{
	NWorkListPool<NCollisionResult>::Lease results;
	NCollisionInterface* primitive = GetPrimitiveByName(name);
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	// A name without a primitive, or an entity without a spatial component, counts as not blocked,
	// so ActivatePrimitive goes ahead instead of queueing.
	if (primitive == nullptr || spatial == nullptr)
		return false;
	const bool answer =
	    NCollisionSpace::GetInstance()->Intersects(*results, primitive, spatial->Game_Curr.Position, 5, SweepFilter);
	static const NHashedString HintEdge("PM_XTT_HintEdge", false);
	static const NHashedString HintWall("PM_XTT_HintWall", false);
	// A single contact with one of the two hint surfaces does not count as blocked. The exception
	// needs exactly one result: a hint surface together with a second contact leaves the answer of
	// the query as it is.
	if (results->Count == 1)
	{
		const NHashedString& surface = results->Data[0].Feature.Surface;
		if (surface == HintEdge || surface == HintWall)
			return false;
	}
	return answer;
}

bool NCollisionComponent::CanActivatePrimitive(NHashedString name)
{
	if (GetMayIntersectBlockers())
		return true;
	return !IsIntersectingBlockers(name);
}

bool NCollisionComponent::GetMayIntersectBlockers()
{
	// The presence of an attachment component is the whole test, whether or not it has a parent at
	// present. An attached entity is placed by its parent, so blockers do not hold back its change
	// of primitive.
	return Resolve<NAttachmentComponent>(this) != nullptr;
}

void NCollisionComponent::ActivatePrimitive(NHashedString name)
{
	// Asking for the override already in use also cancels a waiting change: with "low" in use and
	// "high" queued, a new request for "low" drops "high". The comparison is with the override
	// only, so the default asked for by its own name takes the full path below.
	if (name == OverridePrimitiveName)
	{
		QueuedPrimitiveName = gNullStr;
		return;
	}
	if (!GetMayIntersectBlockers() && IsIntersectingBlockers(name))
	{
		// Nothing is switched yet. There is room for one waiting name, so a later blocked request
		// replaces an earlier one.
		QueuedPrimitiveName = name;
		return;
	}
	QueuedPrimitiveName = gNullStr;
	// The new primitive takes over the on or off state of the old one, so changing shape does not
	// turn on an entity whose collision was off. With no old primitive the new one is set to off.
	bool wasOn = false;
	if (NCollisionInterface* old = GetActivePrimitive())
	{
		wasOn = old->GetCollision();
		// Must come before the override changes, since GetActivePrimitive would then return the
		// new primitive and the old one would stay on. This is the primitive's own switch, so the
		// overlap query in the component's SetCollision does not run.
		old->SetCollision(false);
	}
	OverridePrimitiveName = name;
	if (NCollisionInterface* now = GetActivePrimitive())
		now->SetCollision(wasOn);
}

void NCollisionComponent::Tick_CalcUpdate(float, unsigned char)
{
	// A queued name is tried on each update until there is room for it. ActivatePrimitive takes
	// the name by value, which matters because it writes QueuedPrimitiveName while still using the
	// name.
	if (QueuedPrimitiveName != gNullStr)
		ActivatePrimitive(QueuedPrimitiveName);
}

void NCollisionComponent::Tick_CommitUpdate(float, unsigned char) {}

bool NCollisionComponent::OnHitOther(NCollisionInterface* own, NCollisionInterface* other,
                                     const NCollisionResult& contact)
{
	// The callbacks are static, so the component is found from the primitive they are called for;
	// own is the primitive of this side, whichever side moved.
	NCollisionComponent* component = Resolve<NCollisionComponent>(own);
	if (component == nullptr)
		return false;
	static const NHashedString OnTouchedOther("OnTouchedOther", false);
	// Listeners are served in a fixed order: the event for this role, the delegate for this role,
	// then the pair for either role in OnAnyHit.
	component->RunEvent(OnTouchedOther, component->GetHandle(), ::GetHandle(other));
	component->OnHitOtherDelegate(component->Owner, own, other, contact);
	OnAnyHit(own, other, contact);
	return false;
}

bool NCollisionComponent::OnHitByOther(NCollisionInterface* own, NCollisionInterface* other,
                                       const NCollisionResult& contact)
{
	NCollisionComponent* component = Resolve<NCollisionComponent>(own);
	if (component == nullptr)
		return false;
	static const NHashedString OnTouchedByOther("OnTouchedByOther", false);
	component->RunEvent(OnTouchedByOther, component->GetHandle(), ::GetHandle(other));
	component->OnHitByOtherDelegate(component->Owner, own, other, contact);
	OnAnyHit(own, other, contact);
	return false;
}

// Reached from both OnHitOther and OnHitByOther, so "OnTouch" runs once for each role. A contact
// reported to this side in both roles therefore raises it twice.
void NCollisionComponent::OnAnyHit(NCollisionInterface* own, NCollisionInterface* other,
                                   const NCollisionResult& contact)
{
	NCollisionComponent* component = Resolve<NCollisionComponent>(own);
	if (component == nullptr)
		return;
	static const NHashedString OnTouch("OnTouch", false);
	component->RunEvent(OnTouch, component->GetHandle(), ::GetHandle(other));
	component->OnAnyHitDelegate(component->Owner, own, other, contact);
}

// Answers before a contact is known. A shallow ledge has to say yes here, as only the contact's
// normal can tell whether it blocks; BlocksOtherResult decides that.
bool NCollisionComponent::BlocksOther(NCollisionInterface* own, NCollisionInterface*)
{
	NCollisionComponent* component = Resolve<NCollisionComponent>(own);
	return component != nullptr && (component->bBlocker || component->bShallowLedge);
}

bool NCollisionComponent::BlocksOtherResult(NCollisionInterface* own, NCollisionInterface* other,
                                            const NCollisionResult& contact)
{
	NCollisionComponent* component = Resolve<NCollisionComponent>(own);
	if (component == nullptr)
		return false;
	// The ledge rule takes precedence: with both flags set, bBlocker is not consulted and the
	// normal decides.
	if (!component->bShallowLedge)
		return component->bBlocker;
	// The other side's physics can opt out of ledges, which lets it pass even when it comes from
	// above. Without a physics component the normal alone decides.
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(other);
	if (physics != nullptr && physics->IgnoreShallowLedges())
		return false;
	// With unit vectors this blocks on normals within 45 degrees of up: 30 degrees gives 0.866 and
	// blocks, 60 gives 0.5 and does not. Contacts from the side or from below pass through.
	return NPhysicsGlobals::WorldUp.dot(contact.Normal) > 0.707107f;
}

bool NCollisionComponent::PingsOther(NCollisionInterface*, NCollisionInterface*)
{
	return true;
}

void NCollisionComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                              bool bFromSave)
{
	static const NHashedString SweepKey("Sweep", false);
	static const NHashedString BlockerKey("Blocker", false);
	static const NHashedString ShallowLedgeKey("ShallowLedge", false);
	static const NHashedString PrimitiveName("Primitive", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString TypeKey("Type", false);
	static const NHashedString ExtentsName("Extents", false);
	static const NHashedString OffsetName("Offset", false);
	static const NHashedString VectorName("Vector", false);
	static const NHashedString FilterKey("Filter", false);
	static const NHashedString DefaultKey("Default", false);
	static const NHashedString ResponseKey("Response", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (const NString* sweep = node.KeyValues(SweepKey))
		SweepFilter = static_cast<uint32_t>(sweep->GetHex());
	// A key that is present sets the flag either way, so a word other than "True" clears what an
	// earlier block had set. A missing key keeps it.
	if (const NString* blocker = node.KeyValues(BlockerKey))
		bBlocker = *blocker ^ "True";
	if (const NString* ledge = node.KeyValues(ShallowLedgeKey))
		bShallowLedge = *ledge ^ "True";

	// Looked up while the block is applied, so the spatial component must exist by then. Otherwise
	// the primitives made here get a null controller, and SetCollision skips their overlap search.
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(this);
	NCollisionInterfaceController* controller = spatial;
	for (NDefFileNodeIterator it = node.IterBegin(PrimitiveName); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		const NString* nameText = block.KeyValues(NameKey);
		const NHashedString name = nameText != nullptr ? nameText->GetHashed() : gNullStr;
		// Found first so that a block without a Type can adjust the filter, state or response of a
		// primitive made earlier under the same name. With "Box" or "Point" the old primitive is
		// replaced instead.
		NCollisionInterface* primitive = GetPrimitiveByName(name);
		const NString& type = block.GetKeyValue(TypeKey);
		// A box's size and a primitive's place given a number no step may take would put it at no place in
		// the collision space: such a key is left out as a missing one is.
		const char* file = DefinitionFileName();
		const char* primitiveName = nameText != nullptr ? nameText->getString() : "";
		if (type ^ "Box")
		{
			NVec3 extents;
			NDefinedComponent::AppendMotionVector(block.GetChildByName(ExtentsName).GetChildByName(VectorName), extents,
			                                      Text("\"%s\": primitive \"%s\"'s Extents", file, primitiveName));
			NVec3 offset;
			NDefinedComponent::AppendMotionVector(block.GetChildByName(OffsetName).GetChildByName(VectorName), offset,
			                                      Text("\"%s\": primitive \"%s\"'s Offset", file, primitiveName));
			// A box of odd whole width gets its edges on whole units.
			if (HasOddWholeWidth(extents.x))
				offset.x += 0.5f;
			if (HasOddWholeWidth(extents.y))
				offset.y += 0.5f;
			// Gives the box some depth when the definition has none: zero, a negative number and
			// nan all fail the test and become 1.
			if (!(extents.z > 0.0f))
				extents.z = 1.0f;
			NCollisionBox* box = new NCollisionBox(EEnforcement_None);
			box->HalfExtents = extents;
			box->SetLocalOffset(offset);
			box->SetController(controller);
			box->SetPrimary(true);
			AddPrimitive(box, name);
			// Each list is emptied before its push, so the component's callback is the only one in
			// it.
			box->dIHitOther.Functions.setSize(0);
			box->dIHitOther.Functions.push(&NCollisionComponent::OnHitOther);
			box->dOtherHitMe.Functions.setSize(0);
			box->dOtherHitMe.Functions.push(&NCollisionComponent::OnHitByOther);
			box->dIBlockOther.Functions.setSize(0);
			box->dIBlockOther.Functions.push(&NCollisionComponent::BlocksOther);
			box->dIBlockOtherResult.Functions.setSize(0);
			box->dIBlockOtherResult.Functions.push(&NCollisionComponent::BlocksOtherResult);
			box->dIRespondTo.Functions.setSize(0);
			box->dIRespondTo.Functions.push(&NCollisionComponent::PingsOther);
			// Needed before the shared keys below are read: AddPrimitive may just have deleted the
			// primitive this pointer was looked up as.
			primitive = box;
		}
		else if (type ^ "Point")
		{
			NCollisionPoint* point = new NCollisionPoint(EEnforcement_None);
			NVec3 offset;
			NDefinedComponent::AppendMotionVector(block.GetChildByName(OffsetName).GetChildByName(VectorName), offset,
			                                      Text("\"%s\": primitive \"%s\"'s Offset", file, primitiveName));
			point->SetLocalOffset(offset);
			point->SetController(controller);
			// Not primary, so SetCollision turns a point on together with whichever box is active.
			// It gets none of the callbacks a box does.
			point->SetPrimary(false);
			AddPrimitive(point, name);
			// Only the starting value; the block's own "Filter", read further down, replaces it.
			point->SetCollisionFilterType(0);
			primitive = point;
		}
		// Reached with null when the Type is neither word and no earlier primitive has the name.
		if (primitive == nullptr)
			continue;
		if (const NString* filter = block.KeyValues(FilterKey))
			primitive->SetCollisionFilterType(static_cast<uint32_t>(filter->GetHex()));
		if (const NString* isDefault = block.KeyValues(DefaultKey))
		{
			const bool on = isDefault->GetBool();
			primitive->SetCollision(on);
			// Only a true value moves the default, so the last block that says so wins; a false
			// one just turns its own primitive off.
			if (on)
				DefaultPrimitiveName = nameText != nullptr ? name : gEmptyStr;
		}
		if (const NString* response = block.KeyValues(ResponseKey))
			primitive->SetDefaultCollisionResponseType(CollisionResponseFromWord(response->getString()));
	}
}

NHashedString NCollisionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Collision", false);
	return tag;
}

void NCollisionComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

namespace
{
// "collision" entity enable|disable: the entity's primitives collide or not; another word does nothing.
void Act_Collision(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// The entity and the word are read from tokens 1 and 2, so a shorter command is dropped before
	// either is touched.
	if (tokens.Count < 3)
		return;
	NCollisionComponent* collision = NLogicCore::ResolveFromToken<NCollisionComponent>(tokens.Data[1], self, other);
	if (collision == nullptr)
		return;
	// Goes through the component's SetCollision, so enabling turns on just the active one of the
	// primary primitives and reports at once what it already overlaps.
	if (tokens.Data[2] ^ "enable")
		collision->SetCollision(true);
	else if (tokens.Data[2] ^ "disable")
		collision->SetCollision(false);
}
} // namespace

void NCollisionComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("collision", Act_Collision);
}
