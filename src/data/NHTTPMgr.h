#pragma once

#include <cstdint>

#include "core/NString.h"
#include "data/NHTTPMsg.h"

class NMutex;
struct sockaddr_in;

// The HTTP/1.1 client: one worker thread per request, tagged "HTTP Thread", which connects, sends one
// request text, receives the reply 1024 bytes at a time and hands it to the request's callbacks on that
// thread. Text requests keep the body in memory; file requests append it to "<file>.part" and move that
// into place once the server closed the connection and the checksum, when given, matched. HTTP error
// statuses are not interpreted: callers see the body of any reply. The time limit is tested between
// receives, and no receive waits long, so it holds against a server that keeps the connection open;
// a receive error ends the request as failed (FailCallback, and no move of a part file). A failure
// callback reads why in the running request's Failure. A file request's final reports after a reply
// that is not the file give the part's earlier bytes and an unknown total.
class NHTTPMgr
{
public:
	// Starts a request on its own thread with a deep copy of msg. Returns the new per-request mutex (also
	// stored in msg.hMutex), or null when no thread started; then no callback runs. The client never
	// destroys a per-request mutex: the caller deletes it once the request has ended.
	static NMutex* LaunchHTTPThread(NHTTPMsg& msg);
	// Whether any request thread is running.
	static bool ThreadsAreActive();
	// Request threads started and not yet finished.
	static int32_t GetThreadCount();

	// Builds the request text of msg into a new array (delete[] by the caller) and its length in bytes:
	// one of the GET and POST templates (with Basic authorization when User and Password are both
	// present), then for POST the DataLength bytes of Data and "\r\n" (sent, not counted in
	// Content-Length). Absent texts are written as empty. Other request types give a null text and 0.
	static void AllocSendStringFromMessage(NHTTPMsg* msg, char*& text, int& length);
	// Replaces msg.Result, the raw reply of TotalReceived - ResumeFrom bytes, by its body: Content-Length
	// bytes (or the first chunk of a chunked reply) from ResultHeaderSize on, never more than arrived. A
	// text/* or application/xml type gets a terminating zero byte, other types none. No length, or one
	// below 1, gives a null Result.
	static void StripResult(NHTTPMsg& msg);
	// Replaces msg.Result by a copy of size bytes of body (null when size is below 1), with a
	// terminating zero byte when bText.
	static void SetResultBody(NHTTPMsg& msg, const char* body, int64_t size, bool bText);
	// Whether the reply's Content-Type is text/* or application/xml (its body then gets a terminator).
	static bool IsTextReply(const NHTTPMsg& msg);
	// The request whose thread calls this, while that thread runs it: its callbacks read the reply's
	// status (ReplyStatus) and header values (ResponseHeaders, e.g. "Location") through it. Null on
	// every other thread and once the request's callbacks have all run.
	static const NHTTPMsg* GetRunningRequest();
	// The INI parser callback of the reply header: map (a NUtilMap<NHashedString, NHashedString>) gets
	// [name] = value, both interned without regard to case, under the internal mutex.
	static void ParseHTTPHeader(const char* section, const char* name, const char* value, void* map);
	// The request thread's function; msg is the copy, freed here. Returns 0.
	static int RequestHTTPResponse(void* msg);

	// Splits a host into the name to look up and the port: "name:port" with exactly one colon, a non-empty
	// name and a port of 1 to 65535 in decimal digits gives both parts; anything else is the whole text
	// with port 80.
	static void SplitHostPort(const char* host, NString& name, int& port);
	// Looks the host up for IPv4 stream TCP and fills address with the first answer and the port of
	// SplitHostPort; false when the lookup gives nothing.
	[[nodiscard]] static bool ResolveHostAddress(const char* host, sockaddr_in& address);

	// Created once, on first use; guards HTTPThreadCount and every reply's header map.
	static NMutex* GetInternalMutex();

	static NMutex* hInternalMutex;
	static int32_t HTTPThreadCount;
};
