/*
 * Gives the hooks empty or constant bodies, so a derived subroutine overrides just what it needs.
 */
#include "ui/NSubroutine.h"

NSubroutine::~NSubroutine() = default;

void NSubroutine::Init() {}

void NSubroutine::Deinit(bool) {}

bool NSubroutine::Update(float, float)
{
	return true;
}

float NSubroutine::GetElapsedTime()
{
	return 0.0f;
}

bool NSubroutine::NeedsRecord()
{
	return true;
}
