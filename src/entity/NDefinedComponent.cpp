#include "entity/NDefinedComponent.h"

#include <cmath>

#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/NComponentParking.h"
#include "entity/NLogicCore.h"

NDefinedComponent::NDefinedComponent(EEnforcement) : NComponent(EEnforcement_None) {}

NDefinedComponent::~NDefinedComponent() = default;

bool NDefinedComponent::HandleFunctionTag(const NDefFileNode& node, NHandle self, NHandle other)
{
	static const NHashedString ActionTag("Action", false);
	static const NHashedString QueryTag("Query", false);
	if (node.Name == ActionTag)
	{
		RunAction_Internal(node, self, other);
		return true;
	}
	if (node.Name == QueryTag)
	{
		RunQuery_Internal(node, self, other);
		return true;
	}
	return false;
}

void NDefinedComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>&, bool)
{
	static const NHashedString EventTag("Event", false);
	static const NHashedString NameKey("Name", false);
	for (uint32_t i = 0; i < node.Children.Count; ++i)
	{
		const NDefFileNode& child = node.Children.Data[i];
		if (child.Name != EventTag || child.KeyValues.Count == 0)
			continue;
		const NString* name = child.KeyValues(NameKey);
		if (name == nullptr)
			continue;
		// Bodies of one name accumulate, earliest first, across blocks and definition files.
		NDefFileNode& body = Events[name->GetHashed(false)];
		for (uint32_t c = 0; c < child.Children.Count; ++c)
			body.AddChild(child.Children.Data[c]);
	}
}

void NDefinedComponent::RunEvent(const NHashedString& name, NHandle self, NHandle other)
{
	if (!Events.exists(name))
		return;
	NLogicCallScope scope;
	if (!scope.Entered())
		return;
	// The logic may delete this component (through its entity): a copy of the handle tells.
	const NHandle me = GetHandle();
	// The body is looked up and its count read afresh each step, and each node copied before it
	// runs, since the logic may add to this event and so move its nodes.
	for (uint32_t i = 0;; ++i)
	{
		const NDefFileNode* body = Events(name);
		if (body == nullptr || i >= body->Children.Count)
			return;
		const NDefFileNode node = body->Children.Data[i];
		HandleFunctionTag(node, self, other);
		if (me.Get() == nullptr || NComponentParking::IsParked(this))
			return;
	}
}

void NDefinedComponent::RunFunction_Internal(const NDefFileNode& function, NHandle self, NHandle other)
{
	NLogicCallScope scope;
	if (!scope.Entered())
		return;
	const NHandle me = GetHandle();
	const NDefFileNode copy = function;
	for (uint32_t i = 0; i < copy.Children.Count; ++i)
	{
		HandleFunctionTag(copy.Children.Data[i], self, other);
		if (me.Get() == nullptr || NComponentParking::IsParked(this))
			return;
	}
}

void NDefinedComponent::RunAction_Internal(const NDefFileNode& action, NHandle self, NHandle other)
{
	static const NHashedString TextKey("Text", false);
	static const NHashedString DeferKey("Defer", false);
	const NString& text = action.GetKeyValue(TextKey);
	const NString* defer = action.KeyValues(DeferKey);
	if (defer != nullptr && (*defer ^ "true"))
		NLogicCore::DeferAction(text, self, other);
	else
		NLogicCore::Action(text, self, other);
}

void NDefinedComponent::RunQuery_Internal(const NDefFileNode& query, NHandle self, NHandle other)
{
	static const NHashedString TrueTag("True", false);
	static const NHashedString FalseTag("False", false);
	const bool bResult = NLogicCore::QueryAmbiguous(query, self, other);
	const NHashedString& branchName = bResult ? TrueTag : FalseTag;

	NUtilVector<NDefFileNode> branches;
	for (uint32_t i = 0; i < query.Children.Count; ++i)
	{
		if (query.Children.Data[i].Name == branchName)
			branches.push(query.Children.Data[i]);
	}
	const NHandle me = GetHandle();
	for (uint32_t b = 0; b < branches.Count; ++b)
	{
		const NDefFileNode& branch = branches.Data[b];
		for (uint32_t i = 0; i < branch.Children.Count; ++i)
		{
			HandleFunctionTag(branch.Children.Data[i], self, other);
			if (me.Get() == nullptr)
				return;
		}
	}
}

NVec3 NDefinedComponent::GetVector(const NDefFileNode& node)
{
	NVec3 vector;
	AppendVector(node, vector);
	return vector;
}

void NDefinedComponent::AppendVector(const NDefFileNode& node, NVec3& vector)
{
	static const NHashedString XKey("X", false);
	static const NHashedString YKey("Y", false);
	static const NHashedString ZKey("Z", false);
	if (const NString* x = node.KeyValues(XKey))
		vector.x = x->GetFloat();
	if (const NString* y = node.KeyValues(YKey))
		vector.y = y->GetFloat();
	if (const NString* z = node.KeyValues(ZKey))
		vector.z = z->GetFloat();
}

// The bound keeps every step's sums in range with no check in the step: a body placed, moving and
// accelerating at MaxMotionMagnitude (the step adds the old and the new acceleration: 2e12) is at 8.5e12
// after a three-second flight and at 6.5e18 after an hour of steps, whose square still lies within the
// float range (3.4e38); it would take the body some 800,000 years of steps to leave it. The shipped
// definitions use numbers below a thousand. A position up to the bound still holds every room cell a
// 32-bit room coordinate names (2^31 rooms of 256 units: 5.5e11), where a door proxy may stand.
bool NDefinedComponent::IsMotionNumber(float number)
{
	return std::fabs(number) <= MaxMotionMagnitude;
}

bool NDefinedComponent::ReadMotionKey(const NDefFileNode& node, const NHashedString& key, float& value,
                                      const char* what)
{
	const NString* text = node.KeyValues(key);
	if (text == nullptr)
		return false;
	const float read = text->GetFloat();
	if (!std::isfinite(read))
	{
		NLogDevErrorf("%s %s \"%s\" is not a finite number; it is left out.", what, key.getString(), text->getString());
		return false;
	}
	if (!IsMotionNumber(read))
	{
		NLogDevErrorf("%s %s \"%s\" lies beyond %g, more than any step may take; it is left out.", what,
		              key.getString(), text->getString(), static_cast<double>(MaxMotionMagnitude));
		return false;
	}
	value = read;
	return true;
}

void NDefinedComponent::AppendMotionVector(const NDefFileNode& node, NVec3& vector, const char* what)
{
	static const NHashedString XKey("X", false);
	static const NHashedString YKey("Y", false);
	static const NHashedString ZKey("Z", false);
	(void)ReadMotionKey(node, XKey, vector.x, what);
	(void)ReadMotionKey(node, YKey, vector.y, what);
	(void)ReadMotionKey(node, ZKey, vector.z, what);
}

NVec3 NDefinedComponent::GetMotionVector(const NDefFileNode& node, const char* what)
{
	NVec3 vector;
	AppendMotionVector(node, vector, what);
	return vector;
}

const char* NDefinedComponent::DefinitionFileName() const
{
	const char* name = Owner != nullptr && Owner->DefFiles.Count > 0 ? Owner->DefFiles.Data[0].getString() : nullptr;
	return name != nullptr ? name : "";
}

NQuat NDefinedComponent::GetQuaternion(const NDefFileNode& node)
{
	static const NHashedString AngleKey("Angle", false);
	static const NHashedString AxisTag("Axis", false);
	const float angle = node.GetKeyValue(AngleKey).GetFloat();
	const NVec3 axis = GetVector(node.GetChildByName(AxisTag));
	return NQuat(axis, angle);
}

void NDefinedComponent::AppendQuaternion(const NDefFileNode&, NQuat&) {}
