// The program entry. Until the game application exists this is a small demonstration of the
// engine layers that are built: it prints what it can do and exits.
#include <cstdio>

#include "core/NCore.h"
#include "core/NTimer.h"

int main(int, char**)
{
	gTimer->init();
	NCore* core = NCore::GetInstance();
	std::printf("Tavrin engine demo\n");
	std::printf("per-user folder: %s / %s\n", core->GetPublisherName(), core->GetLocalAppDataPathName());
	gTimer->update();
	std::printf("start-up took %.4f s\n", static_cast<double>(gTimer->getAbsoluteTime()));
	delete NCore::Instance;
	NCore::Instance = nullptr;
	return 0;
}
