#pragma once

#include "core/NString.h"

// The patcher's run: reads the patch list named by argv[1], waits until the game has ended, downloads
// every listed file beside its place in passes (resuming cut files), verifies it, puts all of them in
// place only after a pass in which every file is whole and good, and starts the game. A list that is not
// found, is no XML or names no program (no "exe") is said so and starts nothing. Returns 1 when it
// started nothing for a fault (the list, or downloads that did not all arrive whole and good), else 0.
int PatcherMain(int argc, char** argv);

// The HTTP client's callbacks, on the request threads; user is the file's PatchFileInfo.
// The request ended without a time-out: one download fewer of the pass is unfinished.
void OnDownloadFinished(char* body, int totalSize, void* user);
// A progress or verification report (the client's codes 0 to 6): updates the file and redraws its rows.
void OnDownloadProgress(int done, int total, void* user, int code);
// The request failed (no connection, a reply that is not the file, a short body or a failed receive):
// the file keeps why, which its final report shows.
void OnDownloadFailed(void* user);
// A whole download that may go in place once the pass succeeds: listed once per pair.
void OnDeferredRename(NString destination, NString downloaded);

// Returns once no running process's main module is named exe (any letter case), waiting for each one
// found, or when the process list comes back empty.
void WaitForProcessExit(const char* exe);
