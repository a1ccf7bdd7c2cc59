/*
 * Creates the materials of the two post-processing passes, a new object for each call, with the
 * FXAA level read at that moment.
 */
#include "app/NBaseGame.h"

#include "data/NConfigFile.h"
#include "presentation/NFinalPassMaterial.h"
#include "presentation/NPreHUDPassMaterial.h"

NMaterialInterface* NBaseGame::GetNewPreHUDPassMaterial()
{
	const int level = NConfigFile::GetInstance()->GetVariableValue_Int(NHashedString("Video"), NHashedString("FXAA"));
	return new NPreHUDPassMaterial(EEnforcement_None, level);
}

NMaterialInterface* NBaseGame::GetNewFinalPassMaterial()
{
	return new NFinalPassMaterial(EEnforcement_None);
}
