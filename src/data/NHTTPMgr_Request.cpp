// The request thread of the HTTP client: connect, send, receive, and finish a text or file request.
#include "data/NHTTPMgr.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <SDL.h>

#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NStringMgr.h"
#include "core/NTimer.h"
#include "data/NFileIO.h"
#include "data/NINIFile.h"

namespace
{

constexpr int ReceiveBytes = 1024;
// A receive waits at most this long, so a silent server hands the thread back to the time-limit test.
constexpr int ReceiveSliceMicroseconds = 100000;

// How a transfer ended.
enum class EHTTPEnd
{
	ConnectFailed, // no lookup answer or no connection; FailCallback has run
	Closed,        // the server closed the connection
	TimedOut,      // the time limit passed without data; TimeoutCallback has run
	Failed,        // a receive failed
};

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
// not open takes no bytes.
void AppendToPartFile(const NString& partName, const char* bytes, int count)
{
	FILE* file = std::fopen(partName.getString(), "ab");
	if (file == nullptr)
		return;
	if (count > 0)
		std::fwrite(bytes, 1, static_cast<size_t>(count), file);
	std::fclose(file);
}

void ReportProgress(const NHTTPMsg* msg, int done, int total, int status)
{
	if (msg->ProgressCallback != nullptr)
		msg->ProgressCallback(done, total, msg->ProgressUserData, status);
}

// Connects, sends the request and receives the reply; sets TotalReceived, TotalSize and HeaderSize.
// Text requests gather the whole reply in reply; file requests write the body to the part file.
EHTTPEnd Transfer(NHTTPMsg* msg, const NString& partName, NReplyBuffer& reply)
{
	const bool bFile = msg->LocalFile != nullptr;
	sockaddr_in address = {};
	const int sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
	if (sock < 0 || !NHTTPMgr::ResolveHostAddress(msg->Host, address) ||
	    connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
	{
		if (sock >= 0)
			close(sock);
		msg->Status = 2;
		if (msg->FailCallback != nullptr)
			msg->FailCallback(msg->FailUserData);
		return EHTTPEnd::ConnectFailed;
	}

	timeval slice = {};
	slice.tv_usec = ReceiveSliceMicroseconds;
	setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice));

	char* request = nullptr;
	int requestLength = 0;
	NHTTPMgr::AllocSendStringFromMessage(msg, request, requestLength);
	if (request != nullptr && requestLength > 0)
		// A server that already closed must not raise SIGPIPE and end the whole program.
		(void)send(sock, request, static_cast<size_t>(requestLength), MSG_NOSIGNAL);
	delete[] request;

	NTimer timer;
	timer.init();
	int headerSize = -1;
	int contentLength = -1;
	bool bHeaderSeen = false;
	int received = 0;
	int progressMark = 0;
	EHTTPEnd end = EHTTPEnd::Closed;
	char chunk[ReceiveBytes];
	for (;;)
	{
		SDL_Delay(0);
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
		const ssize_t got = recv(sock, chunk, sizeof(chunk), 0);
		if (got < 0)
		{
			// A receive that waited out its slice or was interrupted goes back to the time-limit test;
			// any other error ends the transfer as failed.
			if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
				continue;
			if (!bFile)
				reply.Drop();
			end = EHTTPEnd::Failed;
			break;
		}
		const int count = static_cast<int>(got);
		if (count > 0)
			timer.init();
		received += count;

		const bool bWriteChunk = bFile && bHeaderSeen;
		if (!bWriteChunk)
			reply.Append(chunk, count);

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

		if (!bHeaderSeen)
		{
			const void* blank = memmem(reply.Bytes, static_cast<size_t>(reply.Length), "\r\n\r\n", 4);
			if (blank != nullptr)
			{
				const int offset = static_cast<int>(static_cast<const char*>(blank) - reply.Bytes);
				headerSize = offset + 4;
				msg->ResultHeaderSize = headerSize;
				std::memset(reply.Bytes + offset, 0, 4);
				// The status line has no separator and is skipped: the status code is never examined.
				NINIFileParser parser;
				parser.ParseINIFileText(reply.Bytes, offset, &NHTTPMgr::ParseHTTPHeader, &msg->ResponseHeaders);
				SDL_mutex* internal = NHTTPMgr::GetInternalMutex();
				SDL_LockMutex(internal);
				if (NHashedString* length = msg->ResponseHeaders(NHashedString("Content-Length")))
					contentLength = std::atoi(OrEmpty(length->getString()));
				SDL_UnlockMutex(internal);
				if (bFile)
				{
					AppendToPartFile(partName, reply.Bytes + headerSize, reply.Length - headerSize);
					reply.Drop();
				}
				bHeaderSeen = true;
			}
		}
		else if (bWriteChunk && count > 0)
			AppendToPartFile(partName, chunk, count);

		if (count == 0)
			break;
	}

	close(sock);
	msg->TotalReceived = msg->ResumeFrom + received;
	msg->TotalSize = msg->ResumeFrom + contentLength;
	msg->HeaderSize = headerSize;
	return end;
}

void FinishTextRequest(NHTTPMsg* msg, EHTTPEnd end, NReplyBuffer& reply)
{
	if (end == EHTTPEnd::ConnectFailed)
		return;
	msg->Status = 2;
	msg->Result = reply.Release();
	if (msg->Result == nullptr)
	{
		// Timed out or failed: the reply was dropped.
		if (msg->FailCallback != nullptr)
			msg->FailCallback(msg->FailUserData);
		return;
	}
	NHTTPMgr::StripResult(*msg);
	if (msg->CompleteCallback != nullptr)
		msg->CompleteCallback(msg->Result, msg->TotalSize, msg->CompleteUserData);
	ReportProgress(msg, msg->TotalReceived - msg->HeaderSize, msg->TotalSize, 2);
}

void FinishFileRequest(NHTTPMsg* msg, EHTTPEnd end, const NString& partName)
{
	msg->Result = nullptr;
	msg->Status = 2;
	// A receive that failed ends the transfer the way a failed connection does: the failure is reported
	// first, then the end of the transfer runs as for any other file request.
	if (end == EHTTPEnd::Failed && msg->FailCallback != nullptr)
		msg->FailCallback(msg->FailUserData);

	// After a time-out nothing more is reported. Only a transfer the server ended may be moved into
	// place; any other end keeps the part file for a later resume.
	const bool bTimedOut = end == EHTTPEnd::TimedOut;
	const bool bClosed = end == EHTTPEnd::Closed;
	const int done = msg->TotalReceived - msg->HeaderSize;

	bool bChecksumFailed = false;
	if (msg->Checksum != nullptr && std::strlen(msg->Checksum) == 8)
	{
		if (!bTimedOut)
			ReportProgress(msg, done, msg->TotalSize, 3);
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
			ReportProgress(msg, done, msg->TotalSize, bChecksumFailed ? 4 : (bIdentical ? 5 : 6));
	}

	NLogf("#### Renaming %s to %s (or deferring)", partName.getString(), msg->LocalFile);
	// The rename callback stands in for the move, so it is held to the same conditions: it never gets
	// an unfinished or mismatching part file.
	if (bClosed && !bChecksumFailed)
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
		ReportProgress(msg, done, msg->TotalSize, 2);
	}
}

} // namespace

int NHTTPMgr::RequestHTTPResponse(void* data)
{
	NHTTPMsg* msg = static_cast<NHTTPMsg*>(data);
	// Late in shutdown the settings object may already be gone.
	if (NCore* core = NCore::GetInstance())
		core->DebuggerHook();

	if (msg->hMutex != nullptr)
	{
		SDL_LockMutex(msg->hMutex);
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
		const EHTTPEnd end = Transfer(msg, partName, reply);
		if (bFile)
			FinishFileRequest(msg, end, partName);
		else
			FinishTextRequest(msg, end, reply);

		NLogf("Released mutex (%s)", OrEmpty(msg->RequestPath));
		SDL_UnlockMutex(msg->hMutex);
	}

	// This thread's texts, its own and its callbacks', are no longer used.
	NStringMgr::UpdateThread();

	SDL_mutex* internal = GetInternalMutex();
	SDL_LockMutex(internal);
	msg->ResponseHeaders.clear();
	SDL_UnlockMutex(internal);
	NHTTPMsg::FreeCopy(msg);

	SDL_LockMutex(internal);
	--HTTPThreadCount;
	SDL_UnlockMutex(internal);
	return 0;
}
