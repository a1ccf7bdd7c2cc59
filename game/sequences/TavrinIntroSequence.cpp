#include "sequences/TavrinIntroSequence.h"

void (*TavrinIntroSequence::OnStart)() = nullptr;

TavrinIntroSequence::TavrinIntroSequence(bool)
{
	timeLimit = DurationSeconds;
}

void TavrinIntroSequence::Init()
{
	NDefaultSplashCinematic::Init();
	if (OnStart != nullptr)
		OnStart();
}
