/*
 * Starts HTTP requests on worker threads and supplies the text handling those threads need. A
 * launch copies the message, counts the thread and starts RequestHTTPResponse, which has its
 * request text built here, stores reply headers through ParseHTTPHeader and cuts the raw reply
 * down to its body. One internal mutex guards what threads share, the thread count and the header
 * maps; the separate per-request mutex belongs to one request and its caller. Host splitting and
 * lookup share no state with the rest.
 */
#include "data/NHTTPMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/NBaseCodes.h"
#include "core/NStringMgr.h"
#include "core/NPlatform.h"
#include "core/NThreadTagger.h"
#include "data/NSocket.h"

NMutex* NHTTPMgr::hInternalMutex = nullptr;
// Raised by the launching thread and lowered by the worker as its last step, or by the launcher
// when no thread starts.
int32_t NHTTPMgr::HTTPThreadCount = 0;

namespace
{

// Passing null for a %s is undefined behaviour, so absent texts go through here first.
const char* OrEmpty(const char* text)
{
	return text != nullptr ? text : "";
}

// Formats the header part of the request into out (size bytes, may be 0 to measure); returns the length
// snprintf reports, or -1 for a request type without a template.
int FormatRequestHeader(const NHTTPMsg* msg, const char* authorization, char* out, size_t size)
{
	const char* path = OrEmpty(msg->RequestPath);
	const char* host = OrEmpty(msg->Host);
	const char* referer = OrEmpty(msg->Referer);
	const char* contentType = msg->ContentType != nullptr ? msg->ContentType : "text/plain";
	if (msg->RequestType == 2)
	{
		// A null authorization selects the template without that header line. Range is sent in
		// either case, so a fresh request asks for "bytes=0-".
		if (authorization == nullptr)
			return std::snprintf(out, size,
			                     "POST %s HTTP/1.1\r\nHost: %s\r\nAccept-Encoding: identity;q=1.0, *;q=0.0\r\nTE: "
			                     "identity, chunked\r\nConnection: Close\r\nRange: bytes=%d-\r\nReferer: "
			                     "%s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n",
			                     path, host, msg->ResumeFrom, referer, contentType, msg->DataLength);
		return std::snprintf(out, size,
		                     "POST %s HTTP/1.1\r\nHost: %s\r\nAccept-Encoding: identity;q=1.0, *;q=0.0\r\nTE: "
		                     "identity, chunked\r\nAuthorization: Basic %s\r\nConnection: Close\r\nRange: "
		                     "bytes=%d-\r\nReferer: %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n",
		                     path, host, authorization, msg->ResumeFrom, referer, contentType, msg->DataLength);
	}
	if (msg->RequestType == 1)
	{
		if (authorization == nullptr)
			return std::snprintf(out, size,
			                     "GET %s HTTP/1.1\r\nHost: %s\r\nAccept-Encoding: identity;q=1.0, *;q=0.0\r\nTE: "
			                     "identity, chunked\r\nConnection: Close\r\nRange: bytes=%d-\r\nReferer: %s\r\n\r\n",
			                     path, host, msg->ResumeFrom, referer);
		return std::snprintf(out, size,
		                     "GET %s HTTP/1.1\r\nHost: %s\r\nAccept-Encoding: identity;q=1.0, *;q=0.0\r\nTE: "
		                     "identity, chunked\r\nAuthorization: Basic %s\r\nConnection: Close\r\nRange: "
		                     "bytes=%d-\r\nReferer: %s\r\n\r\n",
		                     path, host, authorization, msg->ResumeFrom, referer);
	}
	return -1;
}

} // namespace

namespace
{
// Constant-initialised, so it exists before any thread asks; never destroyed before the program ends.
constinit NMutex InternalMutex;
} // namespace

NMutex* NHTTPMgr::GetInternalMutex()
{
	hInternalMutex = &InternalMutex;
	return hInternalMutex;
}

NMutex* NHTTPMgr::LaunchHTTPThread(NHTTPMsg& msg)
{
	NMutex* internal = GetInternalMutex();
	NHTTPMsg* copy = msg.DeepCopy();
	NMutex* mutex = new NMutex();
	msg.hMutex = mutex;
	// Message and copy share one mutex. It is returned unlocked and the worker locks it itself, so
	// obtaining the lock early does not prove that the request has run.
	copy->hMutex = mutex;

	// Counted before the thread starts: a request that ends at once must not lower the count before it
	// was raised.
	internal->Lock();
	++HTTPThreadCount;
	internal->Unlock();

	NThread* thread = NThreadTagger::GetInstance()->CreateTaggedThread(&RequestHTTPResponse, copy, "HTTP Thread");
	if (thread == nullptr)
	{
		internal->Lock();
		--HTTPThreadCount;
		internal->Unlock();
		// Nothing will run the request: the caller hears so instead of holding a lock nobody takes.
		NHTTPMsg::FreeCopy(copy);
		// Cleared before the delete so the caller's message keeps no dangling pointer.
		msg.hMutex = nullptr;
		delete mutex;
		return nullptr;
	}
	// The thread frees its own copy; nobody waits for it.
	NThreadDetach(thread);
	return mutex;
}

bool NHTTPMgr::ThreadsAreActive()
{
	return GetThreadCount() > 0;
}

int32_t NHTTPMgr::GetThreadCount()
{
	NMutex* internal = GetInternalMutex();
	internal->Lock();
	// A snapshot: the count may change as soon as the lock is released.
	const int32_t count = HTTPThreadCount;
	internal->Unlock();
	return count;
}

void NHTTPMgr::AllocSendStringFromMessage(NHTTPMsg* msg, char*& text, int& length)
{
	// Set before any return, so a refused message leaves null and 0.
	text = nullptr;
	length = 0;
	if (msg == nullptr || (msg->RequestType != 1 && msg->RequestType != 2))
		return;

	unsigned char* authorization = nullptr;
	if (msg->User != nullptr && msg->Password != nullptr)
	{
		const size_t userLength = std::strlen(msg->User);
		const size_t passwordLength = std::strlen(msg->Password);
		// Two extra bytes hold the colon and the terminator: "ab" and "cde" need 2 + 3 + 2 = 7, of
		// which the 6 before the terminator are encoded.
		char* joined = new char[userLength + passwordLength + 2];
		std::memcpy(joined, msg->User, userLength);
		joined[userLength] = ':';
		std::memcpy(joined + userLength + 1, msg->Password, passwordLength + 1);
		unsigned int encodedLength = 0;
		(void)Base64Encode(reinterpret_cast<unsigned char*>(joined),
		                   static_cast<unsigned int>(userLength + passwordLength + 1), authorization, encodedLength);
		delete[] joined;
	}
	const char* auth = reinterpret_cast<const char*>(authorization);

	// The header is measured first, so long paths, hosts or referers get the room they need.
	const int headerLength = FormatRequestHeader(msg, auth, nullptr, 0);
	if (headerLength < 0)
	{
		delete[] authorization;
		return;
	}
	const int dataLength = msg->RequestType == 2 && msg->DataLength > 0 ? msg->DataLength : 0;
	const int bodyBytes = msg->RequestType == 2 ? dataLength + 2 : 0;
	const int size = headerLength + bodyBytes + 1;
	// Zero-filled, so a POST with a DataLength but null Data sends that many zero bytes. With a
	// 200-byte header and 10 data bytes the array is 200 + 12 + 1 = 213 and length becomes 212.
	text = new char[size]();
	// The extra byte is for snprintf's terminator, which a POST body or its CRLF then overwrites.
	FormatRequestHeader(msg, auth, text, static_cast<size_t>(headerLength) + 1);
	delete[] authorization;

	length = headerLength;
	if (msg->RequestType == 2)
	{
		// The closing CRLF goes after the body but is not part of Content-Length.
		if (dataLength > 0 && msg->Data != nullptr)
			std::memcpy(text + headerLength, msg->Data, static_cast<size_t>(dataLength));
		text[headerLength + dataLength] = '\r';
		text[headerLength + dataLength + 1] = '\n';
		length = headerLength + dataLength + 2;
	}
}

void NHTTPMgr::StripResult(NHTTPMsg& msg)
{
	// TotalReceived includes the resume offset: 1500 received with ResumeFrom 1000 means 500 bytes
	// in Result.
	const int64_t raw = static_cast<int64_t>(msg.TotalReceived) - msg.ResumeFrom;
	if (msg.Result == nullptr || raw <= 0 || msg.Result[0] == 0)
		return;

	int64_t start = msg.ResultHeaderSize;
	if (start < 0)
		start = 0;
	if (start > raw)
		start = raw;
	int64_t available = raw - start;

	bool bChunked = false;
	// IsTextReply takes the internal mutex itself, so it runs before the lock below.
	const bool bText = IsTextReply(msg);
	bool bHasLength = false;
	int64_t size = 0;
	NMutex* internal = GetInternalMutex();
	// The lock is held while the found values are read, since the pointers lead into the shared
	// map.
	internal->Lock();
	if (NHashedString* encoding = msg.ResponseHeaders(NHashedString("Transfer-Encoding")))
		bChunked = *encoding == NHashedString("chunked");
	if (NHashedString* contentLength = msg.ResponseHeaders(NHashedString("Content-Length")))
	{
		bHasLength = true;
		size = std::strtoll(OrEmpty(contentLength->getString()), nullptr, 10);
	}
	internal->Unlock();

	const char* body = msg.Result + start;
	if (!bHasLength && bChunked)
	{
		// The first chunk's size in hexadecimal, then its bytes after the first CRLF; all read within
		// the bytes that arrived.
		int64_t i = 0;
		// For example, "1a" gives 1 * 16 + 10 = 26. Once size passes 0x7FFFFFFF further digits are
		// skipped without being added, so it cannot overflow.
		size = 0;
		for (; i < available && HexCharToInt(body[i]) >= 0; ++i)
			if (size <= 0x7FFFFFFF)
				size = size * 16 + HexCharToInt(body[i]);
		// Passes over whatever follows the size, such as a chunk extension, up to the CRLF.
		// Without a CRLF the result is null.
		for (; i + 1 < available && !(body[i] == '\r' && body[i + 1] == '\n'); ++i)
		{
		}
		if (i + 1 < available)
		{
			body += i + 2;
			// Shrinks by as much as body advanced, so the clamp below still ends at the last
			// received byte.
			available -= i + 2;
		}
		else
			size = 0;
	}
	else if (!bHasLength)
		size = 0;

	// The announced size may promise more than arrived: never copy past the bytes received.
	if (size > available)
		size = available;
	SetResultBody(msg, body, size, bText);
}

void NHTTPMgr::SetResultBody(NHTTPMsg& msg, const char* body, int64_t size, bool bText)
{
	char* result = nullptr;
	if (size >= 1)
	{
		result = new char[size + (bText ? 1 : 0)];
		// body may point into msg.Result, so the copy must come before the old array is deleted.
		std::memcpy(result, body, static_cast<size_t>(size));
		if (bText)
			result[size] = 0;
	}
	delete[] msg.Result;
	msg.Result = result;
}

bool NHTTPMgr::IsTextReply(const NHTTPMsg& msg)
{
	bool bText = false;
	NMutex* internal = GetInternalMutex();
	internal->Lock();
	if (const NHashedString* type = msg.ResponseHeaders(NHashedString("Content-Type")))
	{
		const char* value = type->getString();
		// "text/" is matched as a prefix, but application/xml as the whole value, so one with
		// parameters after it does not count as text.
		bText =
		    value != nullptr && (std::strncmp(value, "text/", 5) == 0 || std::strcmp(value, "application/xml") == 0);
	}
	internal->Unlock();
	return bText;
}

void NHTTPMgr::ParseHTTPHeader(const char*, const char* name, const char* value, void* map)
{
	if (name == nullptr || value == nullptr || map == nullptr)
		return;
	auto* headers = static_cast<NUtilMap<NHashedString, NHashedString>*>(map);
	const NHashedString key(name);
	const NHashedString hashedValue(value);
	NMutex* internal = GetInternalMutex();
	internal->Lock();
	// insert takes the value first and the key second.
	headers->insert(hashedValue, key);
	internal->Unlock();
}

void NHTTPMgr::SplitHostPort(const char* host, NString& name, int& port)
{
	// The fallback is set first, so each early return below leaves the whole text and port 80.
	name = NString(host, host != nullptr ? static_cast<int>(std::strlen(host)) : 0);
	port = 80;
	if (host == nullptr)
		return;
	const char* colon = std::strchr(host, ':');
	// Rejects an empty name (":80") and a second colon, as in IPv6 addresses.
	if (colon == nullptr || colon == host || std::strchr(colon + 1, ':') != nullptr)
		return;
	const char* digits = colon + 1;
	const size_t count = std::strlen(digits);
	// Five digits at most keep value within 99999, so it cannot overflow before the range test.
	if (count == 0 || count > 5)
		return;
	int value = 0;
	for (size_t i = 0; i < count; ++i)
	{
		if (digits[i] < '0' || digits[i] > '9')
			return;
		value = value * 10 + (digits[i] - '0');
	}
	if (value < 1 || value > 65535)
		return;
	// Both outputs change only after every test passed: "example.org:8080" gives "example.org" and
	// 8080, while "example.org:0" stays whole.
	name = NString(host, static_cast<int>(colon - host));
	port = value;
}

bool NHTTPMgr::ResolveHostAddress(const char* host, sockaddr_in& address)
{
	NString name;
	int port = 80;
	SplitHostPort(host, name, port);
	if (name.IsEmpty())
		return false;

	return NSocket::Resolve(name.getString(), port, address);
}
