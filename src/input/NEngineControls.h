#pragma once

#include <string>

// The engine's own control groups and default bindings, and the start-up load of the bindings.
// The game's overrides call these: its groups first, then CreateControls; SetUpDefaultControlBindings
// first, then its own bindings.
namespace NEngineControls
{

// Registers "General", "Utility", "Menus", "VisOnly" and "GameTimeSubs" with their controls.
void CreateControls();
// Binds the engine's 113 default inputs in order. Clears nothing itself.
void SetUpDefaultControlBindings();

// "ControlBindings.bnd".
const char* GetControlBindingsFileName();
// The binding file's path in the per-user Config folder (created when missing); false when there
// is no per-user folder or the path would exceed 259 characters.
[[nodiscard]] bool GetControlBindingsPath(std::string& out);
// Loads "DeviceTranslations_Qesk.ndd" into the translator, then the user's binding file (written
// with the defaults when it is missing).
void LoadControlBindings();
// Saves the user's binding file.
void SaveControlBindings();

} // namespace NEngineControls
