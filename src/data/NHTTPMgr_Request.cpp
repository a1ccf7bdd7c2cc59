// The request thread of the HTTP client: connect, send, receive, and finish a text or file request.
#include "data/NHTTPMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/NAscii.h"
#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NPlatform.h"
#include "core/NStringMgr.h"
#include "core/NTimer.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"
#include "data/NSocket.h"

namespace
{

constexpr int ReceiveBytes = 1024;
// A receive waits at most this long, so a silent server hands the thread back to the time-limit test.
constexpr int ReceiveSliceMilliseconds = 100;

// How a transfer ended.
enum class EHTTPEnd
{
	ConnectFailed, // no lookup answer or no connection; FailCallback has run
	Complete,      // the body is whole (its length reached, its last chunk read, or closed when unframed)
	Short,         // the server closed before the body was whole, or sent broken chunk framing
	Refused,       // a file request's reply is not the file asked for (its status, or another range)
	TimedOut,      // the time limit passed without data; TimeoutCallback has run
	Failed,        // a receive failed
};

// The request this thread runs, for its callbacks.
thread_local const NHTTPMsg* RunningRequest = nullptr;

const char* OrEmpty(const char* text)
{
	return text != nullptr ? text : "";
}

// The reply so far: Length bytes and a zero after them.
struct NReplyBuffer
{
	char* Bytes = nullptr;
	int Length = 0;

	~NReplyBuffer() { Drop(); }

	// Appending nothing still makes the buffer, so a server that closes without sending gives "".
	void Append(const char* bytes, int count)
	{
		char* grown = new char[Length + count + 1];
		if (Length > 0)
			std::memcpy(grown, Bytes, static_cast<size_t>(Length));
		if (count > 0)
			std::memcpy(grown + Length, bytes, static_cast<size_t>(count));
		grown[Length + count] = 0;
		delete[] Bytes;
		Bytes = grown;
		Length += count;
	}
	// Keeps the first length bytes (and a zero after them).
	void Truncate(int length)
	{
		if (Bytes == nullptr || length < 0 || length > Length)
			return;
		Length = length;
		Bytes[Length] = 0;
	}
	void Drop()
	{
		delete[] Bytes;
		Bytes = nullptr;
		Length = 0;
	}
	char* Release()
	{
		char* bytes = Bytes;
		Bytes = nullptr;
		Length = 0;
		return bytes;
	}
};

// Opens the part file for each write, so it is complete on disk between receives. A part file that does
// not open takes no bytes. With bRestart the part file is emptied first.
void AppendToPartFile(const NString& partName, const char* bytes, int count, bool bRestart = false)
{
	FILE* file = std::fopen(partName.getString(), bRestart ? "wb" : "ab");
	if (file == nullptr)
		return;
	if (count > 0)
		std::fwrite(bytes, 1, static_cast<size_t>(count), file);
	std::fclose(file);
}

// Takes a reply body apart as it arrives: Content-Length bytes, chunks (each chunk's data passed on,
// extensions and trailers skipped), or everything until the server closes.
class NBodyDecoder
{
public:
	enum class EFraming
	{
		Length,
		Chunked,
		UntilClose,
	};

	// length: the Content-Length of the Length framing; unused by the others.
	NBodyDecoder(EFraming framing, int64_t length) : Framing(framing), Left(framing == EFraming::Length ? length : 0)
	{
		if (Framing == EFraming::Length && Left <= 0)
			bDone = true;
	}

	// Passes the body bytes among count bytes to sink(bytes, count); bytes after the body's end are
	// dropped (a server keeping the connection sends nothing more for this request).
	template <typename Sink> void Feed(const char* bytes, int count, Sink&& sink)
	{
		if (Framing == EFraming::UntilClose)
		{
			Delivered += count;
			sink(bytes, count);
			return;
		}
		if (Framing == EFraming::Length)
		{
			const int take = static_cast<int>(Left < count ? Left : count);
			if (take > 0 && !bDone)
			{
				Left -= take;
				Delivered += take;
				sink(bytes, take);
			}
			bDone = Left <= 0;
			return;
		}
		for (int i = 0; i < count && !bDone && !bBroken;)
		{
			if (State == EState::Data)
			{
				const int take = static_cast<int>(Left < count - i ? Left : count - i);
				Delivered += take;
				sink(bytes + i, take);
				Left -= take;
				i += take;
				if (Left == 0)
					State = EState::DataEnd;
				continue;
			}
			StepLine(bytes[i++]);
		}
	}

	bool IsDone() const { return bDone; }
	bool IsBroken() const { return bBroken; }
	// Body bytes passed on so far.
	int64_t GetDelivered() const { return Delivered; }

private:
	enum class EState
	{
		Size,      // the chunk's size in hexadecimal
		Extension, // after the size, up to the end of the line
		Data,
		DataEnd,  // the CRLF after a chunk's data
		Trailers, // header lines after the last chunk, up to an empty one
	};

	// One byte of a framing line.
	void StepLine(char c)
	{
		switch (State)
		{
		case EState::Size:
		{
			const int digit = NAsciiHexValue(c);
			if (digit >= 0 && SizeDigits < 8)
			{
				Left = Left * 16 + digit;
				++SizeDigits;
				return;
			}
			// A size of more than eight digits cannot be a chunk this client takes.
			if (digit >= 0 || SizeDigits == 0)
			{
				bBroken = true;
				return;
			}
			State = EState::Extension;
			StepLine(c);
			return;
		}
		case EState::Extension:
			if (c != '\n')
				return;
			SizeDigits = 0;
			State = Left > 0 ? EState::Data : EState::Trailers;
			LineBytes = 0;
			return;
		case EState::DataEnd:
			if (c == '\n')
			{
				State = EState::Size;
				Left = 0;
			}
			else if (c != '\r')
				bBroken = true;
			return;
		case EState::Trailers:
			if (c == '\n')
			{
				if (LineBytes == 0)
					bDone = true;
				LineBytes = 0;
			}
			else if (c != '\r')
				++LineBytes;
			return;
		case EState::Data:
			return;
		}
	}

	EFraming Framing;
	EState State = EState::Size;
	int64_t Left = 0; // bytes of the body (Length) or of the chunk (Chunked) still to come
	int SizeDigits = 0;
	int LineBytes = 0;
	int64_t Delivered = 0;
	bool bDone = false;
	bool bBroken = false;
};

// The offset of the blank line ending the header among length bytes ("\r\n\r\n"), or -1.
int FindHeaderEnd(const char* bytes, int length)
{
	for (int i = 0; i + 4 <= length; ++i)
		if (bytes[i] == '\r' && bytes[i + 1] == '\n' && bytes[i + 2] == '\r' && bytes[i + 3] == '\n')
			return i;
	return -1;
}

// The status code of the reply's first line ("HTTP/1.1 206 Partial Content"), or 0.
int ParseStatusLine(const char* header)
{
	int major = 0;
	int minor = 0;
	int status = 0;
	if (std::sscanf(header, "HTTP/%d.%d %d", &major, &minor, &status) != 3 || status < 100 || status > 999)
		return 0;
	return status;
}

// A header value under the internal mutex, or empty.
NString HeaderValue(NHTTPMsg* msg, const char* name)
{
	NString value;
	NMutexLock hold(*NHTTPMgr::GetInternalMutex());
	if (NHashedString* found = msg->ResponseHeaders(NHashedString(name)))
		value = NString(OrEmpty(found->getString()));
	return value;
}

// Whether a file request's reply carries the file from the byte asked for: 200 from the start, or 206
// whose Content-Range begins at ResumeFrom.
bool CarriesRequestedBytes(NHTTPMsg* msg, int status)
{
	if (status == 200)
		return true;
	if (status != 206)
		return false;
	long long first = -1;
	const NString range = HeaderValue(msg, "Content-Range");
	return std::sscanf(OrEmpty(range.getString()), "bytes %lld-", &first) == 1 && first == msg->ResumeFrom;
}

// Says why the request failed, then runs its failure callback.
void ReportFailure(NHTTPMsg* msg, EHTTPFailure why)
{
	msg->Failure = why;
	if (msg->FailCallback != nullptr)
		msg->FailCallback(msg->FailUserData);
}

void ReportProgress(const NHTTPMsg* msg, int done, int total, int status)
{
	if (msg->ProgressCallback != nullptr)
		msg->ProgressCallback(done, total, msg->ProgressUserData, status);
}

// What a transfer gave besides the reply bytes.
struct NTransferResult
{
	EHTTPEnd End = EHTTPEnd::Failed;
	// Whether the header gave the body's framing (a length or chunks), and the body bytes delivered.
	bool bFramed = false;
	int64_t BodyBytes = 0;
	// Whether the whole reply header arrived, and (file requests) whether the reply carries the file.
	bool bHeaderSeen = false;
	bool bFileReply = false;
};

// Connects, sends the request and receives the reply; sets TotalReceived, TotalSize, HeaderSize and
// ReplyStatus. Text requests gather the header and the body (its chunks decoded) in reply; file
// requests write the body to the part file, and only a body that carries the file asked for.
NTransferResult Transfer(NHTTPMsg* msg, const NString& partName, NReplyBuffer& reply)
{
	NTransferResult result;
	const bool bFile = msg->LocalFile != nullptr;
	NSocket sock;
	if (!sock.Connect(msg->Host, ReceiveSliceMilliseconds))
	{
		msg->Status = 2;
		ReportFailure(msg, EHTTPFailure_Connect);
		result.End = EHTTPEnd::ConnectFailed;
		return result;
	}

	char* request = nullptr;
	int requestLength = 0;
	NHTTPMgr::AllocSendStringFromMessage(msg, request, requestLength);
	sock.Send(request, requestLength);
	delete[] request;

	NTimer timer;
	timer.init();
	int headerSize = -1;
	int contentLength = -1;
	bool bHeaderSeen = false;
	bool bRestartPart = false;
	NBodyDecoder* body = nullptr;
	int received = 0;
	int progressMark = 0;
	EHTTPEnd end = EHTTPEnd::Short;
	char chunk[ReceiveBytes];
	// The body goes to the part file (emptied first when a resume gets the whole file) or after the
	// header in reply.
	auto deliver = [&](const char* bytes, int count)
	{
		if (bFile)
		{
			AppendToPartFile(partName, bytes, count, bRestartPart);
			bRestartPart = false;
		}
		else
			reply.Append(bytes, count);
	};
	for (;;)
	{
		NThreadYield();
		timer.update();
		if (msg->Timeout > 0.0f && timer.getAbsoluteTime() > msg->Timeout)
		{
			if (msg->TimeoutCallback != nullptr)
				msg->TimeoutCallback(msg->TimeoutUserData);
			if (!bFile)
				reply.Drop();
			end = EHTTPEnd::TimedOut;
			break;
		}

		std::memset(chunk, 0, sizeof(chunk));
		const int got = sock.Receive(chunk, static_cast<int>(sizeof(chunk)));
		if (got < 0)
		{
			// A receive that waited out its slice or was interrupted goes back to the time-limit test;
			// any other error ends the transfer as failed.
			if (got == NSocket::ReceiveAgain)
				continue;
			if (!bFile)
				reply.Drop();
			end = EHTTPEnd::Failed;
			break;
		}
		const int count = got;
		if (count > 0)
			timer.init();
		received += count;

		if (msg->ProgressCallback != nullptr && msg->ProgressInterval > 0)
		{
			// One receive may pass several marks; each gives the same report.
			while (received > progressMark + msg->ProgressInterval)
			{
				progressMark += msg->ProgressInterval;
				if (contentLength < 0)
					ReportProgress(msg, msg->ResumeFrom + received, -1, 0);
				else
					ReportProgress(msg, msg->ResumeFrom + received - headerSize, msg->ResumeFrom + contentLength, 1);
			}
		}

		if (count == 0)
		{
			// Closed: whole only when the body had no framing to finish; a text reply without a
			// header keeps what arrived, as it always has.
			if (body != nullptr && (body->IsDone() || !result.bFramed))
				end = EHTTPEnd::Complete;
			else if (!bHeaderSeen && !bFile)
				end = EHTTPEnd::Complete;
			else
				end = EHTTPEnd::Short;
			if (!bHeaderSeen)
				reply.Append(chunk, 0);
			break;
		}

		if (!bHeaderSeen)
		{
			reply.Append(chunk, count);
			const int offset = FindHeaderEnd(reply.Bytes, reply.Length);
			if (offset < 0)
				continue;
			headerSize = offset + 4;
			msg->ResultHeaderSize = headerSize;
			std::memset(reply.Bytes + offset, 0, 4);
			msg->ReplyStatus = ParseStatusLine(reply.Bytes);
			// The status line has no separator, so the header parser passes over it.
			NINIFileParser parser;
			parser.ParseINIFileText(reply.Bytes, offset, &NHTTPMgr::ParseHTTPHeader, &msg->ResponseHeaders);
			const NString length = HeaderValue(msg, "Content-Length");
			if (length.getString() != nullptr && length.getString()[0] != 0)
				contentLength = std::atoi(length.getString());
			const NString encoding = HeaderValue(msg, "Transfer-Encoding");
			const bool bChunked = stristr(OrEmpty(encoding.getString()), "chunked") != nullptr;
			bHeaderSeen = true;

			if (bFile && !CarriesRequestedBytes(msg, msg->ReplyStatus))
			{
				end = EHTTPEnd::Refused;
				break;
			}
			// A server that ignores the range sends the whole file: the part starts again at byte 0.
			if (bFile && msg->ReplyStatus == 200 && msg->ResumeFrom > 0)
			{
				msg->ResumeFrom = 0;
				bRestartPart = true;
			}
			result.bFramed = bChunked || contentLength >= 0;
			body = new NBodyDecoder(
			    bChunked ? NBodyDecoder::EFraming::Chunked
			             : (contentLength >= 0 ? NBodyDecoder::EFraming::Length : NBodyDecoder::EFraming::UntilClose),
			    contentLength);
			// The bytes after the header came with it: reply keeps the header alone, and they are fed as body.
			const int extra = reply.Length - headerSize;
			char* first = new char[extra > 0 ? extra : 1];
			if (extra > 0)
				std::memcpy(first, reply.Bytes + headerSize, static_cast<size_t>(extra));
			reply.Truncate(headerSize);
			if (bFile)
			{
				reply.Drop();
				// A fresh or restarted part exists even when the body is empty.
				AppendToPartFile(partName, first, 0, bRestartPart);
				bRestartPart = false;
			}
			body->Feed(first, extra, deliver);
			delete[] first;
		}
		else
			body->Feed(chunk, count, deliver);

		if (body->IsBroken())
		{
			end = EHTTPEnd::Short;
			break;
		}
		if (body->IsDone())
		{
			end = EHTTPEnd::Complete;
			break;
		}
	}

	sock.Close();
	result.End = end;
	result.bHeaderSeen = bHeaderSeen;
	result.bFileReply = bFile && bHeaderSeen && end != EHTTPEnd::Refused;
	result.BodyBytes = body != nullptr ? body->GetDelivered() : 0;
	delete body;
	msg->TotalReceived = msg->ResumeFrom + received;
	msg->TotalSize = msg->ResumeFrom + contentLength;
	// A text request reports the body that arrived: its decoded chunks, or what came of a cut body.
	if (!bFile && result.bFramed && (contentLength < 0 || result.BodyBytes < contentLength))
		msg->TotalSize = msg->ResumeFrom + static_cast<int32_t>(result.BodyBytes);
	msg->HeaderSize = headerSize;
	return result;
}

void FinishTextRequest(NHTTPMsg* msg, const NTransferResult& transfer, NReplyBuffer& reply)
{
	if (transfer.End == EHTTPEnd::ConnectFailed)
		return;
	msg->Status = 2;
	msg->Result = reply.Release();
	if (msg->Result == nullptr)
	{
		// Timed out or failed: the reply was dropped.
		ReportFailure(msg, transfer.End == EHTTPEnd::TimedOut
		                       ? EHTTPFailure_TimedOut
		                       : (transfer.bHeaderSeen ? EHTTPFailure_Cut : EHTTPFailure_NoReply));
		return;
	}
	if (msg->HeaderSize < 0)
		NHTTPMgr::StripResult(*msg); // no header arrived: the raw bytes as they came
	else
	{
		// The reply holds the header and the body as delivered; a body without framing is not kept,
		// as StripResult does for a reply without a length.
		const int64_t size = transfer.bFramed ? transfer.BodyBytes : 0;
		NHTTPMgr::SetResultBody(*msg, msg->Result + msg->HeaderSize, size, NHTTPMgr::IsTextReply(*msg));
	}
	if (msg->CompleteCallback != nullptr)
		msg->CompleteCallback(msg->Result, msg->TotalSize, msg->CompleteUserData);
	ReportProgress(msg, msg->TotalReceived - msg->HeaderSize, msg->TotalSize, 2);
}

void FinishFileRequest(NHTTPMsg* msg, const NTransferResult& transfer, const NString& partName)
{
	const EHTTPEnd end = transfer.End;
	msg->Result = nullptr;
	msg->Status = 2;
	// A receive that failed, a body cut short and a reply that is not the file asked for end the
	// transfer the way a failed connection does: the failure is reported first, then the end of the
	// transfer runs as for any other file request.
	if (end == EHTTPEnd::Refused)
		ReportFailure(msg, EHTTPFailure_Refused);
	else if (end == EHTTPEnd::Failed || end == EHTTPEnd::Short)
		ReportFailure(msg, transfer.bHeaderSeen ? EHTTPFailure_Cut : EHTTPFailure_NoReply);

	// After a time-out nothing more is reported. Only a whole body may be moved into place; any other
	// end keeps the part file for a later resume.
	const bool bTimedOut = end == EHTTPEnd::TimedOut;
	const bool bComplete = end == EHTTPEnd::Complete;
	// A reply that is not the file, or no reply, tells nothing of the file: its reports give the bytes
	// the part held before and an unknown total, never the sizes of an error page.
	if (!transfer.bFileReply)
		msg->TotalSize = msg->ResumeFrom - 1;
	const int done = transfer.bFileReply ? msg->TotalReceived - msg->HeaderSize : msg->ResumeFrom;
	const int total = transfer.bFileReply ? msg->TotalSize : -1;

	bool bChecksumFailed = false;
	if (msg->Checksum != nullptr && std::strlen(msg->Checksum) == 8)
	{
		if (!bTimedOut)
			ReportProgress(msg, done, total, 3);
		uint32_t localChecksum = 0;
		uint32_t partChecksum = 0;
		const bool bLocal = GetChecksum(msg->LocalFile, localChecksum);
		const bool bPart = GetChecksum(partName.getString(), partChecksum);
		char partText[16];
		std::snprintf(partText, sizeof(partText), "%08x", partChecksum);
		// Compared byte for byte: an upper-case expected checksum never matches.
		bChecksumFailed = bPart && std::strcmp(partText, msg->Checksum) != 0;
		const bool bIdentical = bLocal && bPart && localChecksum == partChecksum;
		if (!bTimedOut)
			ReportProgress(msg, done, total, bChecksumFailed ? 4 : (bIdentical ? 5 : 6));
	}

	NLogf("#### Renaming %s to %s (or deferring)", partName.getString(), msg->LocalFile);
	// The rename callback stands in for the move, so it is held to the same conditions: it never gets
	// an unfinished or mismatching part file.
	if (bComplete && !bChecksumFailed)
	{
		if (msg->RenameCallback != nullptr)
			msg->RenameCallback(NString(msg->LocalFile, static_cast<int>(std::strlen(msg->LocalFile))), partName);
		else
			(void)XMoveFile(partName.getString(), msg->LocalFile, true);
	}

	if (!bTimedOut)
	{
		if (msg->CompleteCallback != nullptr)
			msg->CompleteCallback(nullptr, msg->TotalSize, msg->CompleteUserData);
		ReportProgress(msg, done, total, 2);
	}
}

} // namespace

const NHTTPMsg* NHTTPMgr::GetRunningRequest()
{
	return RunningRequest;
}

int NHTTPMgr::RequestHTTPResponse(void* data)
{
	NHTTPMsg* msg = static_cast<NHTTPMsg*>(data);
	// Late in shutdown the settings object may already be gone.
	if (NCore* core = NCore::GetInstance())
		core->DebuggerHook();

	RunningRequest = msg;
	if (msg->hMutex != nullptr)
	{
		msg->hMutex->Lock();
		NLogf("Grabbed mutex (%s)", OrEmpty(msg->RequestPath));

		// The copy's reply field is replaced by this request's reply.
		delete[] msg->Result;
		msg->Result = nullptr;

		const bool bFile = msg->LocalFile != nullptr;
		NString partName;
		if (bFile)
		{
			partName = NString(msg->LocalFile, static_cast<int>(std::strlen(msg->LocalFile))) + ".part";
			if (!msg->bResume)
				(void)XDeleteFile(partName.getString());
			NLogf("#### Downloading %s to %s", msg->LocalFile, partName.getString());
		}

		NReplyBuffer reply;
		const NTransferResult transfer = Transfer(msg, partName, reply);
		if (bFile)
			FinishFileRequest(msg, transfer, partName);
		else
			FinishTextRequest(msg, transfer, reply);

		NLogf("Released mutex (%s)", OrEmpty(msg->RequestPath));
		msg->hMutex->Unlock();
	}

	// This thread's texts, its own and its callbacks', are no longer used.
	NStringMgr::UpdateThread();

	NMutex* internal = GetInternalMutex();
	internal->Lock();
	msg->ResponseHeaders.clear();
	internal->Unlock();
	RunningRequest = nullptr;
	NHTTPMsg::FreeCopy(msg);

	internal->Lock();
	--HTTPThreadCount;
	internal->Unlock();
	return 0;
}
