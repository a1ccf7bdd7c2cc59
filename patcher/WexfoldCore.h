#pragma once

#include "core/NCore.h"

// The patcher's core settings: the engine's folder names with the platform's separator (so the log goes
// to "Documents\My Games\Vorn Core\Logs\" on Windows), and a command-line tool (no log batching thread).
class WexfoldCore : public NCore
{
public:
	WexfoldCore();

	const char* GetConfigFolderName() override { return ConfigName; }
	const char* GetLocalizationFolderName() override { return LocalizationName; }
	const char* GetLogsFolderName() override { return LogsName; }
	const char* GetLocalAppDataPathName() override { return "Vorn Core"; }
	const char* GetLocalAppDataSubfolderName() override { return SubfolderName; }
	bool IsCommandLineTool() override { return true; }

private:
	char ConfigName[32] = {};
	char LocalizationName[32] = {};
	char LogsName[32] = {};
	char SubfolderName[32] = {};
};
