/*
 * Forwards both queries to TavrinSaves' static functions, which turn a negative changelist into 0.
 */
#include "app/TavrinSaveBuildHost.h"

#include "app/TavrinGame.h"

uint32_t TavrinSaveBuildHost::GetEngineChangelist()
{
	return TavrinSaves::SavedEngineChangelist();
}

uint32_t TavrinSaveBuildHost::GetProjectChangelist()
{
	return TavrinSaves::SavedProjectChangelist();
}
