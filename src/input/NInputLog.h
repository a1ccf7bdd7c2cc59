#pragma once

// Writes one log line of the input code when logging is switched on.
void InputLog(const char* text);
