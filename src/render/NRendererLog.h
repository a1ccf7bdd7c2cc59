#pragma once

// Writes one line to the log file and standard output when the core's logging switch is on.
// Renderer-internal; every log line of the renderer goes through it.
void RendererLog(const char* text);
// RendererLog of "Dev Error: " followed by text.
void RendererDevError(const char* text);
