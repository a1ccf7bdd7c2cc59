#pragma once

// Renderer-internal access to data files through the stream sources (packs and folders).

// Reads the whole file into a new array (zero-terminated; the terminator is not counted in length).
// False, with buffer null and length -1, when no source holds the file. The caller delete[]s buffer.
[[nodiscard]] bool RendererReadFile(const char* name, char*& buffer, int& length);
