#pragma once

namespace drawtest
{

// Adds the built "Engine.npk" (the generated font and atlases, the authored shader sets) as a
// stream source once, and loads the textures the font tests draw with.
void UseEngineContent();

} // namespace drawtest
