#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"

class NMutex;

// Callbacks of a request; all run on the request's own thread.
// The reply finished: the body (null for file requests and for replies without a body), the total size
// (ResumeFrom + Content-Length, ResumeFrom - 1 when the reply gave none or is not the file asked for)
// and CompleteUserData.
typedef void (*NHTTPCompleteCallback)(char* body, int totalSize, void* user);
// The time limit was reached (TimeoutUserData), or the request failed (FailUserData).
typedef void (*NHTTPTimeoutCallback)(void* user);
typedef void (*NHTTPFailCallback)(void* user);
// Progress: bytes done, total (-1 unknown), ProgressUserData and the status: 0 receiving with the total
// unknown, 1 receiving with it known, 2 finished, 3 verification begins, 4 checksum mismatch, 5 checksum
// matches and the file is identical to the one in place, 6 checksum matches (or could not be taken) and
// the file differs from the one in place or there is none.
typedef void (*NHTTPProgressCallback)(int done, int total, void* user, int status);
// Takes over the final move of a file request: the destination and the part file.
typedef void (*NHTTPRenameCallback)(NString destination, NString partFile);

// Why a request failed, as its FailCallback finds it (NHTTPMgr::GetRunningRequest()->Failure).
enum EHTTPFailure : int32_t
{
	EHTTPFailure_None = 0,
	// No address for the host, or no connection to it.
	EHTTPFailure_Connect,
	// The connection ended (closed or failed) before a whole reply header arrived.
	EHTTPFailure_NoReply,
	// A file request's reply is not the file asked for: another status (ReplyStatus), or another range.
	EHTTPFailure_Refused,
	// The reply ended before its body was whole: closed early, broken chunk framing or a failed receive.
	EHTTPFailure_Cut,
	// A text request passed its time limit.
	EHTTPFailure_TimedOut,
};

// One HTTP request. The caller fills a zeroed record and hands it to NHTTPMgr::LaunchHTTPThread, which
// works on a deep copy; the caller's record may go as soon as the launch returns. Texts are
// zero-terminated; null means absent. The caller owns the texts of its own record; a copy made by
// DeepCopy owns its own and frees them in FreeCopy.
class NHTTPMsg
{
public:
	// Set by the caller (1); the request thread sets its copy to 2 when the request has finished.
	int32_t Status = 0;
	// The per-request lock, filled in by LaunchHTTPThread; held by the request thread while it runs.
	NMutex* hMutex = nullptr;
	// 1 GET, 2 POST; any other value sends nothing.
	int32_t RequestType = 0;
	// Host name for the lookup and the Host line. "name:port" (one colon, a port of 1 to 65535) connects
	// to that port; any other host connects to port 80.
	const char* Host = nullptr;
	const char* RequestPath = nullptr;
	const char* Referer = nullptr;
	// POST only; "text/plain" when null.
	const char* ContentType = nullptr;
	// The reply body after the request (the thread's copy only).
	char* Result = nullptr;
	// Bytes of the reply header including the blank line, once the header was found.
	int64_t ResultHeaderSize = 0;
	// ResumeFrom + every byte received, header included; set at the end.
	int32_t TotalReceived = 0;
	// The header size set at the end; -1 when no header arrived.
	int32_t HeaderSize = 0;
	// ResumeFrom + Content-Length; ResumeFrom - 1 when the reply has none or is not the file asked for.
	int32_t TotalSize = 0;
	// The status code of the reply's status line (200, 206, 404 ...); 0 until one was read, or when the
	// reply had none. The thread's copy only.
	int32_t ReplyStatus = 0;
	// Why the request failed, set before FailCallback runs; EHTTPFailure_None until then. The thread's
	// copy only.
	EHTTPFailure Failure = EHTTPFailure_None;
	// Reply header values by header name; guarded by NHTTPMgr's internal mutex. Empty in the caller's record.
	NUtilMap<NHashedString, NHashedString> ResponseHeaders;
	// POST body and its length in bytes.
	const char* Data = nullptr;
	int32_t DataLength = 0;
	void* CompleteUserData = nullptr;
	void* TimeoutUserData = nullptr;
	// Seconds allowed without receiving data; 0 or less: no limit.
	float Timeout = 0.0f;
	void* ProgressUserData = nullptr;
	// Bytes between progress reports while receiving; 0 or less: none.
	int32_t ProgressInterval = 0;
	void* FailUserData = nullptr;
	// Destination file; null makes a text request.
	const char* LocalFile = nullptr;
	// Expected checksum of the download as 8 lower-case hexadecimal digits; ignored unless 8 characters.
	const char* Checksum = nullptr;
	// Keep an existing part file and append to it.
	bool bResume = false;
	// First byte requested (the Range line): the bytes already in the part file when resuming, else 0.
	int32_t ResumeFrom = 0;
	NHTTPCompleteCallback CompleteCallback = nullptr;
	NHTTPTimeoutCallback TimeoutCallback = nullptr;
	NHTTPProgressCallback ProgressCallback = nullptr;
	NHTTPFailCallback FailCallback = nullptr;
	NHTTPRenameCallback RenameCallback = nullptr;
	// HTTP Basic authorization, sent when both are present.
	const char* User = nullptr;
	const char* Password = nullptr;

	// A new record equal to this one with its own copies of every text present and of Data (when
	// DataLength is above 0 and Data is present; otherwise no data and a DataLength of 0). The copy's
	// header map starts empty. Free it with FreeCopy.
	NHTTPMsg* DeepCopy() const;
	// Frees every text, the data, the reply and the header map of a record made by DeepCopy, and the
	// record itself.
	static void FreeCopy(NHTTPMsg* copy);
};
