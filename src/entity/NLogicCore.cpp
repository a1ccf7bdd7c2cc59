#include "entity/NLogicCore.h"

#include "core/NLog.h"
#include "data/NDefFileNode.h"
#include "entity/NComponentParking.h"

NUtilVector<NActionCallback> NLogicApplicator::ActionCallbacks;
NUtilVector<NQueryCallback> NLogicApplicator::QueryCallbacks;
NUtilVector<LogicCoreAction> NLogicCore::DeferredActions;
uint32_t NLogicCallScope::Depth = 0;
bool NLogicCallScope::bUnwinding = false;

void NLogicApplicator::AddActionCallback(NActionCallback callback)
{
	ActionCallbacks.push(callback);
}

void NLogicApplicator::AddQueryCallback(NQueryCallback callback)
{
	QueryCallbacks.push(callback);
}

bool NLogicApplicator::RunAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self,
                                 NHandle other)
{
	bool bHandled = false;
	// The count is read again after every call: a callback registered by a handler is asked too.
	for (uint32_t i = 0; i < ActionCallbacks.Count && !bHandled; ++i)
	{
		const NActionCallback callback = ActionCallbacks.Data[i];
		bHandled = callback != nullptr && callback(verb, tokens, self, other);
	}
	return bHandled;
}

bool NLogicApplicator::RunQuery(bool& result, const NHashedString& verb, const NUtilVector<NString>& tokens,
                                NHandle self, NHandle other)
{
	bool bHandled = false;
	for (uint32_t i = 0; i < QueryCallbacks.Count && !bHandled; ++i)
	{
		const NQueryCallback callback = QueryCallbacks.Data[i];
		bHandled = callback != nullptr && callback(result, verb, tokens, self, other);
	}
	return bHandled;
}

void NLogicCore::Action(const NString& text, NHandle self, NHandle other)
{
	if (text.GetLength() <= 0)
		return;
	NLogicCallScope scope;
	if (!scope.Entered())
		return;

	// The outermost call reuses one vector whose storage is kept; a call nested inside a handler
	// finds it in use and tokenizes into its own, so the outer handler's tokens stay intact.
	static NUtilVector<NString> StaticTokens;
	NUtilVector<NString> localTokens;
	NUtilVector<NString>& tokens = StaticTokens.Count > 0 ? localTokens : StaticTokens;
	StaticTokens.setNoShrink(true);

	text.Tokenize(tokens);
	if (tokens.Count > 0)
	{
		const NHashedString verb(tokens.Data[0].getString(), false);
		NLogicApplicator::RunAction(verb, tokens, self, other);
	}
	tokens.clear();
}

void NLogicCore::DeferAction(const NString& text, NHandle self, NHandle other)
{
	LogicCoreAction record;
	record.text = text;
	record.self = self;
	record.other = other;
	DeferredActions.push(record);
}

void NLogicCore::RunDeferredActions()
{
	// An action deferred during the drain runs in the same drain, so a record that defers itself
	// again would keep it going for ever: one drain runs at most MaxDeferredPerDrain records.
	uint32_t ran = 0;
	while (ran < DeferredActions.Count && ran < MaxDeferredPerDrain)
	{
		// Copied out: the handler may defer more and so move the vector's storage.
		const LogicCoreAction record = DeferredActions.Data[ran];
		Action(record.text, record.self, record.other);
		++ran;
	}
	if (ran < DeferredActions.Count)
	{
		NLogDevErrorf("more than %u deferred actions in one step; %u left for the next step",
		              static_cast<unsigned>(MaxDeferredPerDrain), static_cast<unsigned>(DeferredActions.Count - ran));
		DeferredActions.erase(0, ran);
	}
	else
	{
		DeferredActions.clear();
	}
	// The drain ends the fixed step's logic: what was parked outside any call goes now.
	if (NLogicCallScope::Depth == 0)
		NComponentParking::DeleteParked();
}

NLogicCallScope::NLogicCallScope()
{
	if (bUnwinding)
		return;
	if (Depth >= NLogicCore::MaxCallDepth)
	{
		bUnwinding = true;
		NLogDevErrorf("logic calls nested deeper than %u (an action, event or function that runs itself?); "
		              "the chain is cut off",
		              static_cast<unsigned>(NLogicCore::MaxCallDepth));
		return;
	}
	++Depth;
	bEntered = true;
}

NLogicCallScope::~NLogicCallScope()
{
	if (!bEntered)
		return;
	--Depth;
	if (Depth == 0)
	{
		bUnwinding = false;
		// The outermost call is back: nothing that runs on a parked component's behalf is left.
		NComponentParking::DeleteParked();
	}
}
