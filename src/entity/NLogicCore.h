#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefFileNode;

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

	// Evaluates a query node for (self, other): its "Text" key as a query text. False for a node
	// without "Text" and for a text no query callback answers.
	static bool QueryAmbiguous(const NDefFileNode& node, NHandle self, NHandle other);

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
