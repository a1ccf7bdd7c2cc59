/*
 * Accumulates idle time and hands out the demo names in rotation.
 */
#include "sequences/AttractStarter.h"

AttractStarter::AttractStarter(const NUtilVector<NString>& loops) : Loops(loops) {}

const NString* AttractStarter::Advance(float dt, bool atPrompt, bool anyInput, float idleLimit)
{
	// The negated comparison rejects a NaN dt as well as zero and negative ones.
	if (!atPrompt || anyInput || !(dt > 0.0f))
	{
		// A paused or broken clock does not count towards the demo either.
		if (!atPrompt || anyInput)
			IdleTime = 0.0f;
		return nullptr;
	}
	IdleTime += dt;
	if (IdleTime < idleLimit || Loops.Count == 0)
		return nullptr;
	IdleTime = 0.0f;
	// Points into Loops, so the result is good only while that list stays unchanged.
	const NString* name = &Loops.Data[NextLoop % Loops.Count];
	NextLoop = (NextLoop + 1) % Loops.Count;
	return name;
}

NUtilVector<NString> AttractStarter::ShippedLoops()
{
	NUtilVector<NString> loops;
	loops.push(NString("ATTR_city"));
	loops.push(NString("ATTR_brawl"));
	return loops;
}
