#include "PatcherMain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "PatchFileInfo.h"
#include "PatchInfo.h"
#include "PatcherConsole.h"
#include "PatcherCredentials.h"
#include "PendingFileMove.h"
#include "WexfoldCore.h"
#include "WexfoldPlatform.h"
#include "core/NHashedString.h"
#include "core/NLogger.h"
#include "core/NPlatform.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NUtilVector.h"
#include "data/NFileIO.h"
#include "data/NHTTPMgr.h"
#include "data/NStreamMgr.h"

#ifndef WEXFOLD_PATCH_HOST
#error "WEXFOLD_PATCH_HOST names the patch server (a build setting)"
#endif

namespace
{

constexpr float RequestTimeoutSeconds = 10.0f;
constexpr int32_t ProgressStepBytes = 4096;
constexpr uint32_t LaunchPauseMilliseconds = 1500;

// What the main thread and the request threads share; everything below is guarded by ConsoleMutex
// while requests run.
struct NPatcherRun
{
	NMutex ConsoleMutex;
	// Downloads of the pass whose end has not been reported.
	int32_t Unfinished = 0;
	// Downloads of the pass that failed (counted once each).
	int32_t Failures = 0;
	PendingFileMoveList Moves;
};

NPatcherRun& Run()
{
	static NPatcherRun run;
	return run;
}

// The length of a file in bytes, -1 when it does not open.
int64_t FileLength(const char* path)
{
	FILE* file = std::fopen(path, "rb");
	if (file == nullptr)
		return -1;
	const int64_t length = GetFileBytesToEnd(file);
	std::fclose(file);
	return length;
}

NString PartName(const PatchFileInfo& file)
{
	return file.Local + ".part";
}

bool HasChecksum(const PatchFileInfo& file)
{
	return file.Checksum.GetLength() == 8;
}

// Counts the file's failure in the pass once. The caller holds the console mutex.
void CountFailure(PatchFileInfo& file)
{
	if (file.bCounted)
		return;
	file.bCounted = true;
	++Run().Failures;
}

// Whether the file's last transfer ended whole and good: reported, not failed, at its size and, with a
// checksum, matching.
bool IsGood(const PatchFileInfo& file)
{
	if (!file.bFinished || file.bFailed || (file.Size >= 0 && file.BytesDone < file.Size))
		return false;
	return !HasChecksum(file) || file.Verdict == EPatchVerdict_Matched || file.Verdict == EPatchVerdict_Unchanged;
}

// Whether the file's transfer failed before any of the file arrived (no connection, no reply, a reply
// that is not the file): the client's verification then judges no download of this transfer.
bool BroughtNoFile(const PatchFileInfo& file)
{
	return file.bFailed && file.Failure != EHTTPFailure_None && file.Failure != EHTTPFailure_Cut;
}

// Resets what the file's next transfer reports.
void StartTransfer(PatchFileInfo& file, int64_t partLength)
{
	file.bFinished = false;
	file.bFailed = false;
	file.Failure = EHTTPFailure_None;
	file.FailureStatus = 0;
	file.bCounted = false;
	file.bWholePart = false;
	file.Verdict = EPatchVerdict_Unverified;
	file.PartLengthAtStart = partLength < 0 ? 0 : partLength;
}

// A part that already holds the whole file is not asked for again (a server answers such a range with
// 416): it is verified here and reported as a finished transfer would be.
void VerifyWholePart(PatchFileInfo& file)
{
	const NString part = PartName(file);
	const int32_t size = file.Size;
	bool bMismatch = false;
	if (HasChecksum(file))
	{
		OnDownloadProgress(size, size, &file, 3);
		uint32_t partChecksum = 0;
		uint32_t localChecksum = 0;
		const bool bPart = GetChecksum(part.getString(), partChecksum);
		const bool bLocal = GetChecksum(file.Local.getString(), localChecksum);
		char text[16];
		std::snprintf(text, sizeof(text), "%08x", partChecksum);
		bMismatch = !bPart || std::strcmp(text, file.Checksum.getString()) != 0;
		OnDownloadProgress(size, size, &file, bMismatch ? 4 : (bLocal && localChecksum == partChecksum ? 5 : 6));
	}
	if (!bMismatch)
		OnDeferredRename(file.Local, part);
	OnDownloadFinished(nullptr, size, &file);
	OnDownloadProgress(size, size, &file, 2);
}

// Starts the file's request (or verifies a whole part); returns the request's lock, null when none.
NMutex* LaunchDownload(PatchFileInfo& file, const PatchSettings& settings)
{
	const NString part = PartName(file);
	const int64_t partLength = FileLength(part.getString());
	// A known size resumes from what the part holds; a part longer than the file starts again.
	const bool bResume = file.Size >= 0 && partLength >= 0 && partLength < file.Size;
	StartTransfer(file, bResume ? partLength : 0);
	if (file.Size >= 0 && partLength == file.Size)
	{
		VerifyWholePart(file);
		return nullptr;
	}

	const NString path = NString("/vorn/patches/") + settings.RemotePath + file.Remote;
	const NString local = file.Local;
	const NString checksum = file.Checksum;
	const NString referer(Text("Wexfold Patcher (%s)", settings.RemotePath.getString()));
	char user[256];
	char password[256];
	RebuildCredential(PatcherScrambledUser, user);
	RebuildCredential(PatcherScrambledPassword, password);

	NHTTPMsg msg;
	msg.Status = 1;
	msg.RequestType = 1;
	msg.Host = WEXFOLD_PATCH_HOST;
	msg.RequestPath = path.getString();
	msg.Referer = referer.getString();
	msg.Timeout = RequestTimeoutSeconds;
	msg.ProgressInterval = ProgressStepBytes;
	msg.ProgressUserData = &file;
	msg.FailUserData = &file;
	msg.LocalFile = local.getString();
	msg.Checksum = checksum.getString();
	msg.bResume = bResume;
	msg.ResumeFrom = bResume ? static_cast<int32_t>(partLength) : 0;
	msg.CompleteCallback = &OnDownloadFinished;
	msg.ProgressCallback = &OnDownloadProgress;
	msg.FailCallback = &OnDownloadFailed;
	msg.RenameCallback = &OnDeferredRename;
	msg.User = user;
	msg.Password = password;
	NMutex* lock = NHTTPMgr::LaunchHTTPThread(msg);
	if (lock == nullptr)
	{
		// No thread will report this file: it ends the pass as a failed transfer.
		NMutexLock hold(Run().ConsoleMutex);
		file.bFinished = true;
		file.bFailed = true;
		file.bRetry = 1;
		CountFailure(file);
		--Run().Unfinished;
	}
	return lock;
}

void WaitForRequests()
{
	// A short sleep rather than a bare yield: the wait may last minutes and must not take a core.
	while (NHTTPMgr::GetThreadCount() > 0 || NThreadTagger::GetInstance()->GetThreadCount() > 1)
		NThreadSleep(1);
}

const char* Plural(int32_t count)
{
	return count == 1 ? "" : "s";
}

// Puts every pending move in place, in list order; false (after the give-up line) at the first
// destination that cannot be replaced.
bool CarryOutMoves()
{
	PendingFileMoveList& moves = Run().Moves;
	for (int32_t i = 0; i < moves.Count; ++i)
	{
		const PendingFileMove& move = moves.Moves[i];
		PrintText(Text("  Moving %s to %s.\n", move.Downloaded.getString(), move.Destination.getString()));
		if (!FileExists(move.Downloaded.getString()))
			continue;
		if (!WexfoldPlatform::MoveIntoPlace(move.Downloaded.getString(), move.Destination.getString()))
		{
			PrintText("  Unable to recover from errors. Terminating patcher.\n");
			return false;
		}
	}
	return true;
}

// Runs passes until one succeeds (then moves the files) or nothing more can be recovered. Returns
// whether the game may start.
bool RunPasses(NUtilVector<PatchFileInfo*>& files, const PatchSettings& settings)
{
	const int32_t count = static_cast<int32_t>(files.Count);
	for (int pass = 1;; ++pass)
	{
		Run().Unfinished = count;
		Run().Failures = 0;
		NUtilVector<NMutex*> locks;
		NUtilVector<PatchFileInfo*> launched;
		for (int32_t i = 0; i < count; ++i)
		{
			PatchFileInfo& file = *files.Data[i];
			if (file.Size >= 0 && !file.bRetry)
			{
				NMutexLock hold(Run().ConsoleMutex);
				--Run().Unfinished;
				continue;
			}
			launched.push(&file);
			if (NMutex* lock = LaunchDownload(file, settings))
				locks.push(lock);
		}
		WaitForRequests();
		for (uint32_t i = 0; i < locks.Count; ++i)
			delete locks.Data[i];

		// A transfer that timed out reported nothing more: it is resumed in the next pass.
		int64_t added = 0;
		int32_t notGood = 0;
		for (uint32_t i = 0; i < launched.Count; ++i)
		{
			PatchFileInfo& file = *launched.Data[i];
			if (!file.bFinished)
				file.bRetry = 1;
			const int64_t length = FileLength(PartName(file).getString());
			if (length > file.PartLengthAtStart)
				added += length - file.PartLengthAtStart;
		}
		for (int32_t i = 0; i < count; ++i)
			if (!IsGood(*files.Data[i]))
				++notGood;

		PrintSummaryRow(count, "");
		if (Run().Unfinished > 0)
			PrintText(Text("Timed out. %d file%s not fully downloaded. No changes were made yet.\n\n", Run().Unfinished,
			               Plural(Run().Unfinished)));
		else if (Run().Failures > 0 || notGood > 0)
		{
			const int32_t failed = Run().Failures > 0 ? Run().Failures : notGood;
			PrintText(
			    Text("%d file%s did not download correctly. No changes were made yet.\n\n", failed, Plural(failed)));
		}
		else
			PrintText("All files downloaded successfully.\n\n");
		const bool bSuccess = Run().Unfinished == 0 && Run().Failures == 0 && notGood == 0;

		StartActionRow(count);
		if (bSuccess)
		{
			const bool bMoved = CarryOutMoves();
			PrintText("\n");
			return bMoved;
		}
		int32_t retries = 0;
		for (int32_t i = 0; i < count; ++i)
			if (files.Data[i]->bRetry)
				++retries;
		// A retry pass that brought no byte would be followed by the same one forever.
		if (retries > 0 && (pass == 1 || added > 0))
		{
			PrintText("  Retrying partially downloaded files where applicable...\n");
			PrintText("\n");
			continue;
		}
		PrintText("  Unable to recover from errors. Terminating patcher.\n");
		PrintText("\n");
		return false;
	}
}

void ShutDown()
{
	NLogger::GetInstance()->ShutDown();
	WaitForRequests();
	NStringMgr::DestroyInstance();
	NHashedStringTable::DestroyInstance();
	NStreamMgr::DestroyInstance();
	NLogger::DestroyInstance();
	NThreadTagger::DestroyInstance();
	NCore::DestroyInstance();
	WexfoldPlatform::Finish();
}

} // namespace

void OnDownloadFinished(char*, int, void*)
{
	NMutexLock hold(Run().ConsoleMutex);
	--Run().Unfinished;
}

void OnDownloadProgress(int done, int total, void* user, int code)
{
	PatchFileInfo& file = *static_cast<PatchFileInfo*>(user);
	NMutexLock hold(Run().ConsoleMutex);
	// The client verifies whatever part lies there even when this transfer brought none of the file: such
	// a verdict is not shown, and the final report says why the transfer failed.
	if (BroughtNoFile(file) && code >= 3)
		return;
	// After a 416 for a whole part the reports count the refusal's body: the file is the part.
	if (file.bWholePart && code >= 2)
	{
		done = static_cast<int>(file.PartLengthAtStart);
		total = done;
	}
	file.bRetry = 0;
	if (total > 0)
	{
		file.BytesDone = done;
		file.Size = total;
		file.Fraction = static_cast<float>(done) / static_cast<float>(total);
	}
	switch (code)
	{
	case 4:
		CountFailure(file);
		file.Verdict = EPatchVerdict_Failed;
		break;
	case 5:
		file.Verdict = EPatchVerdict_Unchanged;
		break;
	case 6:
		file.Verdict = EPatchVerdict_Matched;
		break;
	case 2:
		file.bFinished = true;
		// A transfer that failed, or ended below its size, is resumed in the next pass whether or not a
		// checksum caught it.
		if ((file.Verdict == EPatchVerdict_Failed && done < total) || file.bFailed || (total > 0 && done < total))
		{
			file.bRetry = 1;
			CountFailure(file);
		}
		break;
	default:
		break;
	}
	// A failed transfer ends with why, not with a verdict; a cut file whose checksum failed already says
	// "Checksum failed. File appears incomplete.".
	const bool bShowFailure =
	    code == 2 && file.bFailed && !(file.Failure == EHTTPFailure_Cut && file.Verdict == EPatchVerdict_Failed);
	const std::string failure =
	    bShowFailure ? FormatFailureText(file.Failure, file.FailureStatus, WEXFOLD_PATCH_HOST) : std::string();
	RedrawFile(file, done, total, code, bShowFailure ? failure.c_str() : nullptr);
}

void OnDownloadFailed(void* user)
{
	PatchFileInfo& file = *static_cast<PatchFileInfo*>(user);
	// A resume refused with 416 whose Content-Range names the part's length as the file's: the part holds
	// the whole file (a server answers so every time), and its checksum decides as for any download.
	int64_t total = -1;
	const NHTTPMsg* request = NHTTPMgr::GetRunningRequest();
	if (request != nullptr && request->ReplyStatus == 416)
	{
		NMutexLock headers(*NHTTPMgr::GetInternalMutex());
		if (const NHashedString* range = request->ResponseHeaders(NHashedString("Content-Range")))
		{
			long long named = -1;
			if (range->getString() != nullptr && std::sscanf(range->getString(), "bytes */%lld", &named) == 1)
				total = named;
		}
	}
	NMutexLock hold(Run().ConsoleMutex);
	if (file.PartLengthAtStart > 0 && total == file.PartLengthAtStart)
	{
		file.bWholePart = true;
		AddPendingFileMove(Run().Moves, file.Local, PartName(file));
		return;
	}
	if (request != nullptr)
	{
		file.Failure = request->Failure;
		file.FailureStatus = request->ReplyStatus;
	}
	file.bFailed = true;
	CountFailure(file);
}

void OnDeferredRename(NString destination, NString downloaded)
{
	NMutexLock hold(Run().ConsoleMutex);
	AddPendingFileMove(Run().Moves, destination, downloaded);
}

void WaitForProcessExit(const char* exe)
{
	const NString wanted(exe != nullptr ? exe : "");
	for (;;)
	{
		NUtilVector<uint32_t> ids;
		WexfoldPlatform::ListProcesses(ids);
		bool bWaited = false;
		for (uint32_t i = 0; i < ids.Count && !bWaited; ++i)
		{
			std::string name;
			if (!WexfoldPlatform::GetProcessModuleName(ids.Data[i], name) || !(NString(name.c_str()) ^ wanted))
				continue;
			WexfoldPlatform::WaitForProcess(ids.Data[i]);
			bWaited = true;
		}
		// After a wait the list is taken again from the start; a list without the game ends the wait.
		if (!bWaited)
			return;
	}
}

int PatcherMain(int argc, char** argv)
{
	NCore::Instance = new WexfoldCore();
	WexfoldPlatform::SetCurrentFolder(WexfoldPlatform::GetProgramFolder().c_str());
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder("");
	streams->SetReportMissingSources(true);
	ClearConsole();
	PrintBanner();

	if (argc < 2 || argv[1] == nullptr)
	{
		PrintText("Usage: Wexfold.exe Patches\\LocalPatchInfo.xml\n");
		ShutDown();
		return 0;
	}

	PatchSettings settings;
	NUtilVector<PatchFileInfo*> files;
	bool bStart = true;
	const char* infoPath = argv[1];
	if (!FileExists(infoPath))
	{
		// Without a list there is no program to start either: say so and leave the game alone.
		PrintText(Text("Patch info file \"%s\" not found.\n", infoPath));
		bStart = false;
	}
	else
	{
		char* text = nullptr;
		int length = -1;
		streams->ReadContentsAllocChar(infoPath, text, length, NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS,
		                               true);
		const bool bReadable = text != nullptr && length > 0 && ReadPatchInfo(text, length, settings, files);
		delete[] text;

		if (!bReadable)
		{
			// A list that is no XML names no program either: say so and leave the game alone.
			PrintText(Text("Patch info file \"%s\" is unreadable (not XML).\n", infoPath));
			bStart = false;
		}
		else if (settings.Exe.IsEmpty())
		{
			// A list of other elements, or without "exe", names no program: there is nothing to start.
			PrintText(Text("Patch info file \"%s\" names no program to start.\n", infoPath));
			bStart = false;
		}
		else if (settings.IsComplete() && files.Count > 0)
		{
			WexfoldPlatform::SetCurrentFolder(settings.LocalPath.getString());
			WaitForProcessExit(settings.Exe.getString());
			bStart = RunPasses(files, settings);
		}
	}

	for (uint32_t i = 0; i < files.Count; ++i)
		delete files.Data[i];
	files.free();
	WexfoldPlatform::Sleep(LaunchPauseMilliseconds);
	if (bStart)
	{
		const NString program = NString("\"") + settings.LocalPath + settings.Exe + "\"";
		PrintText(Text("  Launching %s...\n", program.getString()));
		WexfoldPlatform::Sleep(LaunchPauseMilliseconds);
		WexfoldPlatform::ShellOpen(program.getString());
	}
	ShutDown();
	// A run that started nothing because of a fault says so to whoever started it, too.
	return bStart ? 0 : 1;
}
