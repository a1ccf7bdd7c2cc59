#pragma once

// The product's settings interface. The application class derives from it and overrides most
// answers; engine code asking while no game object exists gets a default NCore.
class NCore
{
public:
	NCore() = default;
	virtual ~NCore();

	// Folder names under the per-user data folder; constant texts the caller must not free.
	virtual const char* GetConfigFolderName();
	virtual const char* GetLocalizationFolderName();
	virtual const char* GetLogsFolderName();
	// Application and publisher names of the per-user data folder.
	virtual const char* GetLocalAppDataPathName();
	virtual const char* GetPublisherName();
	// A documents subfolder name; nothing in the game program asks for it.
	virtual const char* GetLocalAppDataSubfolderName();
	// Whether text is UTF-8 (how strings count and decode characters).
	virtual bool IsUTF8();
	// True for tools without a window; the game answers false.
	virtual bool IsCommandLineTool();
	// Called at failure points so that a debugger can stop there.
	virtual void DebuggerHook();
	// The logging switch.
	virtual bool DoLogging();
	virtual void SetDoLogging(bool bDoLogging);
	// Called once when the game quits.
	virtual void OnQuit();

	// The settings object: creates a default one while none exists and the game has not quit.
	// Null after quit, so threads that can outlive the game must test the result.
	static NCore* GetInstance();
	// Deletes the settings object (nothing when there is none); the next GetInstance makes a
	// default one unless the game has quit.
	static void DestroyInstance();

	static NCore* Instance;
	static bool WantsToQuit;
};
