#pragma once

#include "core/NComponent.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NQuat.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"

class NDefinedComponent;
class NEntity;

// Makes the component of the definition tag for the entity, or answers null when the tag is not
// its own.
using NComponentCreationCallback = NDefinedComponent* (*)(NEntity* entity, NHashedString tag);

// A component that reads its settings from a definition block and holds the named events written
// there. An event body is a node whose children are function nodes: "Action" (its "Text" run as an
// action, or queued when "Defer" reads "true") and "Query" (its "True" or "False" children run after
// the query is asked). Every event and function runs for two handles: self (the owning entity) and
// other (the other participant, or null).
class NDefinedComponent : public NComponent
{
	NRTTI_DECLARE(NDefinedComponent, NComponent)

public:
	explicit NDefinedComponent(EEnforcement);
	// Frees the events.
	~NDefinedComponent() override;

	// Runs one function node: true when it was an "Action" or a "Query" (and ran), false for any
	// other name. Called for every node of an event, a function or a query branch; a derived class
	// that accepts more tags handles them and defers the rest to this version. May run any logic,
	// including logic that deletes this component's entity.
	virtual bool HandleFunctionTag(const NDefFileNode& node, NHandle self, NHandle other);

	// Called with the component's block from a definition file (bFromSave false), or with its saved
	// block, possibly the dummy node, when saved state is restored (true); may run more than once.
	// Here: adds the block's "Event" children to the events, accumulating bodies of one name. A
	// derived class calls this version from its own.
	virtual void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave);

	// Runs every function node of the named event, in order; nothing when there is no such event.
	void RunEvent(const NHashedString& name, NHandle self, NHandle other);
	// Runs every child of the function node through HandleFunctionTag, in order. The node may
	// belong to this component: it is copied first, so logic that changes it does not disturb the walk.
	void RunFunction_Internal(const NDefFileNode& function, NHandle self, NHandle other);
	// The two function nodes of this class.
	void RunAction_Internal(const NDefFileNode& action, NHandle self, NHandle other);
	void RunQuery_Internal(const NDefFileNode& query, NHandle self, NHandle other);

	// (X, Y, Z) of the node's keys read as floats; a missing key gives 0.
	static NVec3 GetVector(const NDefFileNode& node);
	// Overwrites the components of vector whose key the node has.
	static void AppendVector(const NDefFileNode& node, NVec3& vector);
	// The largest magnitude a number that places, moves or sizes an entity may have: a position, a speed, an
	// acceleration, a scale, a box's extent or offset. Far beyond what any definition needs, and so far
	// within the float range that no run's steps carry such numbers out of it (see the source).
	static constexpr float MaxMotionMagnitude = 1.0e12f;
	// Whether number is finite and at most MaxMotionMagnitude in magnitude.
	static bool IsMotionNumber(float number);
	// The key's float into value, for a number that places, moves or sizes an entity, when it reads as a
	// finite number within MaxMotionMagnitude. One that does not (an infinity, not a number, a number
	// beyond the float range or the bound) is refused with a "Dev Error: " line naming what, the key and
	// its text, and value is left as it is, as when the key is missing. True when value was taken.
	static bool ReadMotionKey(const NDefFileNode& node, const NHashedString& key, float& value, const char* what);
	// Overwrites the components of vector whose key the node has and ReadMotionKey takes; a refused key
	// leaves its component as it is, as a missing key does.
	static void AppendMotionVector(const NDefFileNode& node, NVec3& vector, const char* what);
	// (X, Y, Z) of the node's keys through ReadMotionKey: a key missing or refused gives 0.
	static NVec3 GetMotionVector(const NDefFileNode& node, const char* what);
	// The rotation by the node's "Angle" (radians, 0 when missing) about the vector of its first
	// "Axis" child (normalised; a zero or missing axis gives a zero vector part).
	static NQuat GetQuaternion(const NDefFileNode& node);
	// Leaves the rotation as it is.
	static void AppendQuaternion(const NDefFileNode& node, NQuat& rotation);

	// Event bodies by event name; the map owns copies of the definition nodes.
	NUtilMap<NDefFileNode, NHashedString> Events;

protected:
	// The name of the owner's first definition file, for a Dev Error line; empty without an owner or a file.
	const char* DefinitionFileName() const;
};
