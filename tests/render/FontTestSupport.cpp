/*
 * Registers the built pack as a stream source, then loads three textures under fixed names, once
 * per process.
 */
#include "FontTestSupport.h"

#include "DrawTestGL.h"
#include "data/NStreamMgr.h"
#include "render/NRenderer.h"
#include "support/TestSupport.h"

namespace drawtest
{

void UseEngineContent()
{
	static bool bAdded = false;
	if (bAdded)
		return;
	// Raised before the work, so a later call returns at once and does not repeat it.
	bAdded = true;
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NRenderer* r = NRenderer::GetInstance();
	r->loadTexture("Font_Tahoma_8_256.dds", NHashedString("__Default_Font_Tahoma_8"), nullptr);
	r->loadTexture("mod_white.dds", NHashedString("__Default_Mod"), nullptr);
	r->loadTexture("xbox_dxt5.dds", NHashedString("XBOX_BUTTONS_GLYPHS"), nullptr);
}

} // namespace drawtest
