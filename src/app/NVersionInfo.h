#pragma once

class NINIFile;

// The engine's build identity.
class NVersionInfo
{
public:
	// The key "EngineVersion" of the section "Version" of the version INI, read as a base-10 number; 0
	// when there is no INI, no such key or no number; a number past the 32-bit range is clamped to it.
	static int GetChangelistNumber();
	// The version INI ("Version.ini", loaded by the framework during start-up); null until then. Not
	// owned.
	static const NINIFile* VersionINI;
};

// The game library's line among the build-configuration lines logged at start-up.
class Vorn_Game_Info
{
public:
	static const char* GetConfigString();
};
