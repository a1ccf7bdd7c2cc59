#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NEntity.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefFileNode;
class NDataComponent;
class NEntity;
class GenericData;

// An action verb table: runs the verb for (self, other) and answers true, or answers false when the
// verb is not its own. tokens holds the whole text's tokens, the verb as written at index 0; verb is
// that token hashed without regard to case.
using NActionCallback = bool (*)(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                                 NHandle other);
// A query word table: writes the answer into result and answers true, or answers false when the word
// is not its own.
using NQueryCallback = bool (*)(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens,
                                NHandle self, NHandle other);

// The vocabularies of the logic: the engine's tables first, then the game's, in registration order.
// Filled at start-up, never emptied; main thread only.
class NLogicApplicator
{
public:
	// Appends the callback (no duplicate test).
	static void AddActionCallback(NActionCallback callback);
	static void AddQueryCallback(NQueryCallback callback);

	// Asks the callbacks in order, null entries skipped, until one answers true; a callback
	// registered during the run is reached in the same run. False when none ran the verb.
	static bool RunAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// As RunAction; when it returns false, result holds whatever the last callback left there.
	static bool RunQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
	                     NHandle other);

	static NUtilVector<NActionCallback> ActionCallbacks;
	static NUtilVector<NQueryCallback> QueryCallbacks;
};

// One deferred action: an owned copy of the text and copies of both handles.
struct LogicCoreAction
{
	NString text;
	NHandle self;
	NHandle other;
};

// Runs action texts and query nodes through the registered tables. Logic never reports errors: a
// verb no table knows does nothing, an unanswerable query is false. Main thread only.
class NLogicCore
{
public:
	// How deep logic calls (actions, events, function nodes) may nest; a deeper call does nothing.
	static constexpr uint32_t MaxCallDepth = 64;
	// How many deferred actions one drain runs at most; the rest wait for the next drain.
	static constexpr uint32_t MaxDeferredPerDrain = 10000;

	// Tokenizes the text and hands it to the action callbacks. Re-entrant: a handler may run further
	// actions, each with its own tokens. An empty text, or one without tokens, does nothing.
	static void Action(const NString& text, NHandle self, NHandle other);
	// Queues the text with copies of both handles for the next RunDeferredActions.
	static void DeferAction(const NString& text, NHandle self, NHandle other);
	// Runs the queued actions in order, including those deferred while it runs, up to
	// MaxDeferredPerDrain; what is left stays queued. Called once per fixed game step.
	static void RunDeferredActions();

	// Tokenizes the text and asks the query callbacks; a first token no callback knows is read as
	// the left operand of a comparison. False for a text without tokens. Re-entrant.
	static bool Query(const NString& text, NHandle self, NHandle other);
	// Compares token 0 with token 2 by the operator word at 1 ("eq" "ne" "lt" "le" "gt" "ge", any
	// case), the right operand cast to the left one's type. False for another word or fewer than
	// three tokens.
	static bool QueryOperator(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// A query node: its "Text" key as a query text, else its first "Condition" child; else false.
	static bool QueryAmbiguous(const NDefFileNode& node, NHandle self, NHandle other);
	// A condition node: its first "Expression" child's "Text" alone, else its first "Combination"
	// child with "Logic" AND (true when empty) or OR (false when empty) over its "Expression"
	// children, stopping at the first deciding answer; else false.
	static bool QueryConditionNode(const NDefFileNode& node, NHandle self, NHandle other);

	// The collection rule: when collectable's collect component marks it collectable and collector's
	// marks it a collector, the collectable's delete component (when it has one) deletes it for good.
	// Nothing else happens, and nothing for a null entity. Needs the collect and delete components, so
	// it is compiled into the components library (with the renderer), and only callers linking that
	// library may call it. Nothing in the engine calls it yet.
	static void TryCollection(NEntity* collectable, NEntity* collector);
	// A collision callback for a pair: TryCollection(a, b), then TryCollection(b, a).
	static void GlobalCollisionHandler(NEntity* a, NEntity* b);

	// The value of an argument token: a number, quoted text, truth value, built-in variable, a word
	// a literal handler knows, an entity (Handle), a named value of self, other or the player, or
	// else the token's own text. A built-in variable whose components are missing leaves out as it was.
	static void GetDataFromLiteralOrVariable(NHandle self, NHandle other, const NString& token, GenericData& out);
	// The same into a fresh value.
	static GenericData GetData(NHandle self, NHandle other, const NString& token);
	// The entity an entity word, a named Handle value of self's or other's data, or a live tag
	// names; null when none.
	static NEntity* ResolveEntityFromToken(NHashedString token, NHandle self, NHandle other);
	// The component of class T of the entity the token names; null when none.
	template <class T> static T* ResolveFromToken(const NString& token, NHandle self, NHandle other)
	{
		return Resolve<T>(ResolveEntityFromToken(NHashedString(token.getString(), false), self, other));
	}
	static NEntity* GetEntityFromHandle(NHandle handle);
	static NDataComponent* GetDataComponentFromHandle(NHandle handle);

	// The data family: each resolves the handle's data component (false without one) and answers
	// the named operation's result.
	static bool GetDataFromHandle(NHandle handle, NHashedString name, GenericData& out);
	static bool SetDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool CreateSetDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	// Keeps an existing value (true); otherwise creates and sets it.
	static bool InitDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool IncDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool DecDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool MinDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool MaxDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool MulDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	static bool DivDataFromHandle(NHandle handle, NHashedString name, const GenericData& value);
	// Removes every named value, firing no write callback.
	static bool ClearDataFromHandle(NHandle handle);
	static bool DebugDataFromHandle(NHandle handle, NHashedString name);

	// The literal handlers, asked in order; the last non-null handler's answer counts.
	static NDelegate<bool, NHandle, NHandle, const NString&, GenericData&> dLiteralHandler;

	static NUtilVector<LogicCoreAction> DeferredActions;
};

// Counts the nesting of logic calls for as long as it lives. Entered() is false when the call is
// MaxCallDepth deep already, or when an over-deep call is still unwinding: then the caller does
// nothing. The first refused call of such a chain logs one "Dev Error: " line.
class NLogicCallScope
{
public:
	NLogicCallScope();
	~NLogicCallScope();
	NLogicCallScope(const NLogicCallScope&) = delete;
	NLogicCallScope& operator=(const NLogicCallScope&) = delete;

	bool Entered() const { return bEntered; }

	// The number of logic calls running now.
	static uint32_t Depth;

private:
	bool bEntered = false;
	// Set when a call is refused; cleared when the outermost call returns, so a runaway chain
	// stops at once instead of trying every branch again at the limit.
	static bool bUnwinding;
};
