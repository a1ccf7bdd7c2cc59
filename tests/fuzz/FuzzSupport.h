#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// What the fuzz targets share: every target hands its input to the reader the engine uses, as a file
// in a RAM folder when that reader takes a path or a name, never through a copy of the reader's logic.
namespace fuzzsupport
{

// This process's own folder under /dev/shm (the temporary folder when there is none), made on first
// use and removed when the process ends.
const std::string& Folder();
// Writes the bytes to name in Folder(), replacing the last input of that name; returns the full path.
std::string WriteInput(const uint8_t* data, size_t size, const char* name);
// Makes Folder() the one stream source (packs and folders), so a reader that opens a name through the
// stream manager finds the files WriteInput wrote. Message boxes go nowhere.
void UseFolderAsStreamSource();
// A read-only handle on the bytes (a memory stream; the caller closes it); null for empty input.
FILE* OpenMemory(const uint8_t* data, size_t size);

} // namespace fuzzsupport
