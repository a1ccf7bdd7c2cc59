#include "app/TavrinSaveBuildHost.h"

#include "app/TavrinGame.h"

uint32_t TavrinSaveBuildHost::GetEngineChangelist()
{
	return TavrinGame::SavedEngineChangelist();
}

uint32_t TavrinSaveBuildHost::GetProjectChangelist()
{
	return TavrinGame::SavedProjectChangelist();
}
