// The idle demo's starter on its own: the idle time at the title's prompt and the demo loops handed out
// in turn, frame by frame.
#include <gtest/gtest.h>

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "sequences/AttractStarter.h"

// The idle time and the turns, frame by frame: loops "a", "b", "c", a 10 s limit.
TEST(AttractStarterTurns, IdleFramesAtThePromptHandOutTheLoopsInTurn)
{
	NUtilVector<NString> loops;
	for (const char* name : {"a", "b", "c"})
		loops.push(NString(name));
	AttractStarter starter(loops);
	struct Step
	{
		float Dt;
		bool AtPrompt;
		bool Input;
		const char* Started; // "" for none
	};
	const Step steps[] = {
	    {9.9f, true, false, ""},   {0.1f, true, false, "a"},                             // 10 s idle: the first loop
	    {10.0f, true, false, "b"}, {10.0f, true, false, "c"}, {10.0f, true, false, "a"}, // in turn, round again
	    {9.0f, true, false, ""},   {0.0f, true, true, ""},    {9.0f, true, false, ""},   // a pressed control restarts
	    {1.0f, true, false, "b"},                                                        // 10 s after the press
	    {9.0f, true, false, ""},   {0.5f, false, false, ""},  {9.0f, true, false, ""}, // away from the prompt restarts
	    {1.0f, true, false, "c"},  {9.0f, true, false, ""},   {0.0f, true, false, ""},
	    {-5.0f, true, false, ""}, // no time, no time back
	    {1.0f, true, false, "a"},
	};
	float total = 0.0f;
	for (const Step& step : steps)
	{
		total += step.Dt;
		const NString* started = starter.Advance(step.Dt, step.AtPrompt, step.Input, 10.0f);
		EXPECT_STREQ(started != nullptr ? started->getString() : "", step.Started) << "after " << total << " s";
	}

	AttractStarter none{NUtilVector<NString>()};
	EXPECT_EQ(none.Advance(100.0f, true, false, 10.0f), nullptr) << "no loops: nothing to start";
}
