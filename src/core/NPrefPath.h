#pragma once

#include <string>

// The platform's per-user preference folder for the core settings' publisher name and the given
// application name, created when missing, ending in '/'. Returns false (out emptied) when the
// platform has no such folder or the settings object is already gone at shutdown.
[[nodiscard]] bool GetPrefPath(const char* application, std::string& out);

// Creates one folder level with permissions 0777 (reduced by the process's mask); returns the
// system's result (0 on success, -1 when it failed, also when the folder already exists).
int CreateFolder(const char* path);
