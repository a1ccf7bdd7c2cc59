#pragma once

#include <cstdint>

#include "core/NString.h"
#include "data/NHTTPMsg.h"

// One accepted "patchfile" entry of the patch list and what its downloads reported. Owned by the run's
// file list. While downloads run, only the entry's own request thread writes it.
struct PatchFileInfo
{
	// Path relative to the "localpath" folder; the download goes to this path + ".part".
	NString Local;
	// Name on the server, appended to the server folder.
	NString Remote;
	// Expected checksum; used only when it has exactly 8 characters.
	NString Checksum;
	// Position among the accepted entries, from 0: chooses the console rows.
	int32_t Row = 0;
	// Bytes done over the total size, as last reported.
	float Fraction = 0.0f;
	// The checksum step's outcome: 0 unverified, 1 failed, 2 matched, 3 unchanged.
	int32_t Verdict = 0;
	// The total size in bytes as last reported; -1 while unknown.
	int32_t Size = -1;
	// Bytes of the file in the downloaded copy, as last reported.
	int32_t BytesDone = 0;
	// Set when the last transfer must be resumed in the next pass: cut short, failed or timed out.
	uint8_t bRetry = 0;

	// The state of the entry's last transfer.
	// Whether the client reported its end (it does not after a time-out).
	bool bFinished = false;
	// Whether it failed: no connection, a reply that is not the file, a short body, or a final report
	// below the size. Counted once in the pass's failures.
	bool bFailed = false;
	// Why it failed, as the HTTP client said (EHTTPFailure_None when it did not), and the reply's status.
	EHTTPFailure Failure = EHTTPFailure_None;
	int32_t FailureStatus = 0;
	// Whether its failure (or checksum mismatch) was counted in the pass.
	bool bCounted = false;
	// Whether the server answered the resume with 416 for a file as long as the part: the part is whole.
	bool bWholePart = false;
	// The part file's length when the transfer started, to see whether the pass added bytes.
	int64_t PartLengthAtStart = 0;
};

// The verdicts.
enum EPatchVerdict : int32_t
{
	EPatchVerdict_Unverified = 0,
	EPatchVerdict_Failed = 1,
	EPatchVerdict_Matched = 2,
	EPatchVerdict_Unchanged = 3,
};
