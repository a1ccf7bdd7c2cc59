/*
 * Exercises NHTTPMgr in two ways: by calling its static helpers on prepared messages, and by
 * running whole requests on their own thread against a scripted loopback server. A request test
 * sets up the server, fills an NHTTPMsg, attaches a Recorder that notes the callbacks in order,
 * and waits for the request thread to end before checking anything. Text requests hand the body to
 * the completion callback, while file requests write a ".part" file that is moved into place on
 * success. Several tests depend on timing: the server holds the connection longer than the
 * client's limit, so the result shows which side ended the request.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "HTTPTestRecorder.h"
#include "RequestThreads.h"
#include "support/LoopbackServer.h"
#include "core/NCore.h"
#include "core/NPlatform.h"
#include "core/NLogger.h"
#include "data/NFileIO.h"
#include "data/NHTTPMgr.h"
#include "support/TestSupport.h"

using nettest::LoopbackServer;
using nettest::Recorder;
using nettest::RunToEnd;

namespace
{

// A server whose one connection is answered with the given bytes, then closed.
LoopbackServer::Script Answer(const std::string& reply)
{
	// The reply is captured by value because the script runs after this function has returned.
	return [reply](int fd, const std::string&) { LoopbackServer::Send(fd, reply); };
}

// Sends bytes, lets the client read them, then closes the connection with a reset, so the client's next
// receive fails with an error rather than seeing an orderly close.
void ResetAfter(int fd, const std::string& bytes)
{
	LoopbackServer::Send(fd, bytes);
	LoopbackServer::SleepMs(200);
	// Linger switched on with a time of zero makes the later close send a reset at once. A reset
	// can also discard bytes the client has not read yet, hence the pause above.
	linger reset = {1, 0};
	setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
}

// Builds the request text without any network. The text is copied by its reported length, and the
// buffer, which the caller owns, is freed with delete[].
std::string SendText(NHTTPMsg& msg)
{
	char* text = nullptr;
	int length = 0;
	NHTTPMgr::AllocSendStringFromMessage(&msg, text, length);
	std::string bytes = text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string();
	delete[] text;
	return bytes;
}

NHTTPMsg TextRequest(const std::string& host, const char* path)
{
	NHTTPMsg msg;
	msg.Status = 1;
	msg.RequestType = 1;
	// The text handed over belongs to the caller's string, so the tests keep the host in a named
	// local for as long as the message is in use.
	msg.Host = host.c_str();
	msg.RequestPath = path;
	msg.Referer = "NetTest";
	return msg;
}

std::string ChecksumText(const std::string& bytes)
{
	testsupport::TempDir dir;
	const std::string path = dir.Write("sum.bin", bytes);
	uint32_t checksum = 0;
	// EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT.
	EXPECT_TRUE(GetChecksum(path.c_str(), checksum));
	char text[16];
	// Eight lower-case hex digits with leading zeros, so a sum of 0x1F becomes "0000001f".
	// ChecksumDecidesTheMove shows that both the length and the letter case matter to the client.
	std::snprintf(text, sizeof(text), "%08x", checksum);
	return text;
}

// Settings that switch logging on, installed for the object's lifetime.
class LoggingCore : public NCore
{
public:
	// Previous is read before the constructor body replaces the instance. Objects of this kind
	// must end in the reverse order of their creation, or an older one would be put back too late.
	LoggingCore() : Previous(NCore::Instance) { NCore::Instance = this; }
	~LoggingCore() override { NCore::Instance = Previous; }
	bool DoLogging() override { return true; }

private:
	NCore* Previous;
};

} // namespace

// ---- request texts ----

TEST(HTTPRequestText, FourTemplatesAreSentByteForByte)
{
	struct Case
	{
		const char* Name;
		int Type;
		const char* User;
		const char* Password;
		int ResumeFrom;
		const char* ContentType;
		const char* Data;
		std::string Expected;
	};
	// These two lines are the same in all templates and follow the Host line. The expected texts
	// are complete, so a change in the order of header lines fails as well.
	const std::string accept = "Accept-Encoding: identity;q=1.0, *;q=0.0\r\nTE: identity, chunked\r\n";
	// The rows fix the optional parts: authorization needs both a user and a password, a missing
	// content type becomes text/plain, and Range is sent even when it starts at 0. Type 1 is GET
	// and type 2 is POST. Content-Length counts the data alone: "a=1&b=2" gives 7, while the CRLF
	// after it is sent but not counted.
	const Case cases[] = {
	    {"GET", 1, nullptr, nullptr, 0, nullptr, nullptr,
	     "GET /a?b=1 HTTP/1.1\r\nHost: example.test\r\n" + accept +
	         "Connection: Close\r\nRange: bytes=0-\r\nReferer: NetTest\r\n\r\n"},
	    {"GET with authorization", 1, "user", "pass", 42, nullptr, nullptr,
	     "GET /a?b=1 HTTP/1.1\r\nHost: example.test\r\n" + accept +
	         "Authorization: Basic dXNlcjpwYXNz\r\nConnection: Close\r\nRange: bytes=42-\r\nReferer: NetTest\r\n\r\n"},
	    {"GET with a user but no password", 1, "user", nullptr, 0, nullptr, nullptr,
	     "GET /a?b=1 HTTP/1.1\r\nHost: example.test\r\n" + accept +
	         "Connection: Close\r\nRange: bytes=0-\r\nReferer: NetTest\r\n\r\n"},
	    {"POST", 2, nullptr, nullptr, 0, nullptr, "a=1&b=2",
	     "POST /a?b=1 HTTP/1.1\r\nHost: example.test\r\n" + accept +
	         "Connection: Close\r\nRange: bytes=0-\r\nReferer: NetTest\r\nContent-Type: text/plain\r\n"
	         "Content-Length: 7\r\n\r\na=1&b=2\r\n"},
	    {"POST with authorization", 2, "user", "pass", 3, "application/x-www-form-urlencoded", "x=%20",
	     "POST /a?b=1 HTTP/1.1\r\nHost: example.test\r\n" + accept +
	         "Authorization: Basic dXNlcjpwYXNz\r\nConnection: Close\r\nRange: bytes=3-\r\nReferer: NetTest\r\n"
	         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 5\r\n\r\nx=%20\r\n"},
	};
	for (const Case& c : cases)
	{
		const std::string host = "example.test";
		NHTTPMsg msg = TextRequest(host, "/a?b=1");
		msg.RequestType = c.Type;
		msg.User = c.User;
		msg.Password = c.Password;
		msg.ResumeFrom = c.ResumeFrom;
		msg.ContentType = c.ContentType;
		msg.Data = c.Data;
		msg.DataLength = c.Data != nullptr ? static_cast<int32_t>(std::strlen(c.Data)) : 0;
		EXPECT_EQ(SendText(msg), c.Expected) << c.Name;
	}
}

TEST(HTTPRequestText, UnknownRequestTypeSendsNothing)
{
	const std::string host = "example.test";
	NHTTPMsg msg = TextRequest(host, "/");
	msg.RequestType = 3;
	// Neither value could pass for a result, so the checks prove that both outputs are set. The
	// pointer is never read through.
	char* text = reinterpret_cast<char*>(1);
	int length = -1;
	NHTTPMgr::AllocSendStringFromMessage(&msg, text, length);
	EXPECT_EQ(text, nullptr);
	EXPECT_EQ(length, 0);
}

TEST(HTTPRequestText, HeaderLongerThanTheSpareBytesIsSentWhole)
{
	const std::string host = "example.test";
	// The path and the referer are far longer than in the other tests, so the send buffer has to
	// be sized from the actual fields.
	const std::string path = "/" + std::string(3000, 'p');
	const std::string referer(700, 'r');
	NHTTPMsg msg = TextRequest(host, path.c_str());
	msg.Referer = referer.c_str();
	msg.RequestType = 2;
	msg.Data = "k=v";
	msg.DataLength = 3;
	const std::string text = SendText(msg);
	EXPECT_EQ(text.rfind("POST " + path + " HTTP/1.1\r\n", 0), 0u) << "the whole path is sent";
	EXPECT_NE(text.find("Referer: " + referer + "\r\n"), std::string::npos);
	// The last 9 bytes are the end of the header (4), the data (3) and the closing CRLF (2).
	EXPECT_EQ(text.substr(text.size() - 9), "\r\n\r\nk=v\r\n") << "header, body and closing CRLF are all there";
}

// ---- host and port ----

TEST(HTTPHost, PortIsTakenOnlyFromOneColonAndAPortInRange)
{
	struct Case
	{
		const char* Host;
		const char* Name;
		int Port;
	};
	// A port is split off when there is exactly one colon, a name before it, and digits alone
	// after it with a value from 1 to 65535. In the other rows the whole text stays the name and
	// the port is 80. So "h:65535" gives "h" and 65535, but "h:65536" is kept whole.
	const Case cases[] = {
	    {"127.0.0.1:8080", "127.0.0.1", 8080},
	    {"service.test", "service.test", 80},
	    {"h:1", "h", 1},
	    {"h:65535", "h", 65535},
	    {"h:0", "h:0", 80},
	    {"h:65536", "h:65536", 80},
	    {"h:123456", "h:123456", 80},
	    {"h:", "h:", 80},
	    {":80", ":80", 80},
	    {"a:b:80", "a:b:80", 80},
	    {"h:8o", "h:8o", 80},
	    {"h:-1", "h:-1", 80},
	    {"h: 80", "h: 80", 80},
	};
	for (const Case& c : cases)
	{
		NString name;
		int port = 0;
		NHTTPMgr::SplitHostPort(c.Host, name, port);
		EXPECT_STREQ(name.getString(), c.Name) << c.Host;
		EXPECT_EQ(port, c.Port) << c.Host;
	}
}

TEST(HTTPHost, LookupConnectsToPort80UnlessAPortIsGiven)
{
	sockaddr_in address = {};
	ASSERT_TRUE(NHTTPMgr::ResolveHostAddress("127.0.0.1", address));
	EXPECT_EQ(address.sin_family, AF_INET);
	// The port is stored in network byte order, so it has to pass through ntohs before it is
	// compared.
	EXPECT_EQ(ntohs(address.sin_port), 80) << "a plain host connects to port 80";
	EXPECT_EQ(ntohl(address.sin_addr.s_addr), 0x7F000001u);

	sockaddr_in other = {};
	ASSERT_TRUE(NHTTPMgr::ResolveHostAddress("127.0.0.1:8080", other));
	EXPECT_EQ(ntohs(other.sin_port), 8080);
	EXPECT_EQ(ntohl(other.sin_addr.s_addr), 0x7F000001u) << "the host part alone is looked up";

	EXPECT_FALSE(NHTTPMgr::ResolveHostAddress(nullptr, other));
	EXPECT_FALSE(NHTTPMgr::ResolveHostAddress("", other));
}

TEST(HTTPHost, PlainHostRequestGoesToPort80)
{
	// Binding port 80 needs root and a free port; the lookup test above covers the address otherwise.
	LoopbackServer server(Answer("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\n80"), 1, 80);
	if (!server.Listening())
		GTEST_SKIP() << "127.0.0.1:80 cannot be bound here";
	const std::string host = "127.0.0.1";
	NHTTPMsg msg = TextRequest(host, "/plain");
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	EXPECT_EQ(recorder.Body, "80") << "the reply came from the server on port 80";
	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_NE(requests[0].find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
}

// ---- reply bodies ----

TEST(HTTPStripResult, BodyFollowsTypeLengthAndChunking)
{
	struct Case
	{
		const char* Name;
		std::vector<std::pair<const char*, const char*>> Headers;
		std::string Body;
		bool bNull;
		std::string Expected;
		bool bTerminated;
	};
	// The rows show which rule sets the body's size. A positive Content-Length comes first, even
	// with chunked encoding: 8 bytes of "5\r\nhello\r\n" are "5\r\nhello". Without a length, the
	// size of the first chunk is used. Either is limited to what was received, so a length of 50
	// with 5 bytes there gives 5. Where neither yields a usable size, the result is null.
	const Case cases[] = {
	    {"text type gets a zero byte",
	     {{"Content-Type", "text/xml"}, {"Content-Length", "5"}},
	     "hello",
	     false,
	     "hello",
	     true},
	    {"application/xml counts as text",
	     {{"Content-Type", "application/xml"}, {"Content-Length", "3"}},
	     "<a>",
	     false,
	     "<a>",
	     true},
	    {"image type is raw",
	     {{"Content-Type", "image/png"}, {"Content-Length", "5"}},
	     std::string("\x89P\0NG", 5),
	     false,
	     std::string("\x89P\0NG", 5),
	     false},
	    {"first chunk only",
	     {{"Content-Type", "text/plain"}, {"Transfer-Encoding", "chunked"}},
	     "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
	     false,
	     "hello",
	     true},
	    {"content length beats chunked",
	     {{"Content-Type", "text/plain"}, {"Transfer-Encoding", "Chunked"}, {"Content-Length", "8"}},
	     "5\r\nhello\r\n0\r\n\r\n",
	     false,
	     "5\r\nhello",
	     true},
	    {"no length and not chunked", {{"Content-Type", "text/plain"}}, "hello", true, "", false},
	    {"length 0", {{"Content-Type", "text/plain"}, {"Content-Length", "0"}}, "", true, "", false},
	    {"negative length", {{"Content-Type", "text/plain"}, {"Content-Length", "-4"}}, "abc", true, "", false},
	    {"length beyond the bytes received",
	     {{"Content-Type", "text/plain"}, {"Content-Length", "50"}},
	     "hello",
	     false,
	     "hello",
	     true},
	    {"chunk size beyond the bytes received",
	     {{"Content-Type", "text/plain"}, {"Transfer-Encoding", "chunked"}},
	     "ff\r\nabc",
	     false,
	     "abc",
	     true},
	    {"chunk size without its line end", {{"Transfer-Encoding", "chunked"}}, "ff", true, "", false},
	};
	for (const Case& c : cases)
	{
		std::string header = "HTTP/1.1 200 OK\r\n";
		for (const auto& h : c.Headers)
			header += std::string(h.first) + ": " + h.second + "\r\n";
		header += "\r\n";
		const std::string raw = header + c.Body;

		NHTTPMsg msg;
		// The message is put together as after a receive: header and body in one buffer with a
		// zero behind them. TotalReceived counts header and body, and ResultHeaderSize marks where
		// the body starts.
		msg.Result = new char[raw.size() + 1];
		std::memcpy(msg.Result, raw.data(), raw.size());
		msg.Result[raw.size()] = 0;
		msg.ResultHeaderSize = static_cast<int64_t>(header.size());
		msg.TotalReceived = static_cast<int32_t>(raw.size());
		for (const auto& h : c.Headers)
			NHTTPMgr::ParseHTTPHeader(nullptr, h.first, h.second, &msg.ResponseHeaders);

		// The call replaces msg.Result with the bare body or with null. The test owns whatever it
		// finds there afterwards and frees it, which the null rows do not need.
		NHTTPMgr::StripResult(msg);
		if (c.bNull)
		{
			EXPECT_EQ(msg.Result, nullptr) << c.Name;
			continue;
		}
		ASSERT_NE(msg.Result, nullptr) << c.Name;
		// Compared by length and not as C text, because the image body holds a zero byte in the
		// middle.
		EXPECT_EQ(std::string(msg.Result, c.Expected.size()), c.Expected) << c.Name;
		if (c.bTerminated)
		{
			EXPECT_EQ(msg.Result[c.Expected.size()], 0) << c.Name;
		}
		delete[] msg.Result;
	}
}

TEST(HTTPStripResult, EmptyReplyStaysEmpty)
{
	NHTTPMsg msg;
	// One zero byte and a received count of 0 stand for a reply without any bytes. Here the result
	// stays an empty string, unlike the null given for a reply with a header but no usable length.
	msg.Result = new char[1]();
	msg.TotalReceived = 0;
	NHTTPMgr::StripResult(msg);
	ASSERT_NE(msg.Result, nullptr);
	EXPECT_STREQ(msg.Result, "");
	delete[] msg.Result;
}

TEST(HTTPHeader, LaterLineReplacesAndNamesIgnoreCase)
{
	NUtilMap<NHashedString, NHashedString> map;
	NHTTPMgr::ParseHTTPHeader(nullptr, "X-Net-Test", "first", &map);
	// The first argument differs from the call above and has no effect on the entry. The name
	// differs in letter case alone, so the map keeps one entry with the later value.
	NHTTPMgr::ParseHTTPHeader("ignored", "x-net-TEST", "second", &map);
	EXPECT_EQ(map.Count, 1u);
	ASSERT_TRUE(map.exists(NHashedString("X-NET-TEST")));
	EXPECT_EQ(map[NHashedString("X-Net-Test")], NHashedString("second"));
}

// ---- text requests against a loopback server ----

TEST(HTTPTextRequest, RepliesReachTheCompletionCallback)
{
	struct Case
	{
		const char* Name;
		std::string Reply;
		bool bNull;
		std::string Body;
		int TotalSize;
	};
	const std::string longBody(5000, 'z');
	const Case cases[] = {
	    {"text/xml with length 5", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5\r\n\r\nhello", false,
	     "hello", 5},
	    {"no length, not chunked: null body", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhello", true, "", -1},
	    {"server closes without sending: empty text", "", false, "", -1},
	    {"error status delivered like any reply",
	     "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\nnot found", false, "not found",
	     9},
	    {"reply over many receives",
	     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5000\r\n\r\n" + longBody, false, longBody,
	     5000},
	};
	for (const Case& c : cases)
	{
		LoopbackServer server(Answer(c.Reply));
		const std::string host = server.Host();
		NHTTPMsg msg = TextRequest(host, "/reply");
		Recorder recorder;
		// Lets the recorder look at the byte behind the body, which is possible only when there is
		// a body.
		recorder.bReadTerminator = !c.bNull;
		recorder.Attach(msg);
		RunToEnd(msg);

		// The completion callback comes before the final progress report, so code that waits for
		// status 2 finds the body already delivered.
		EXPECT_EQ(recorder.Events, (std::vector<std::string>{"complete", "progress"})) << c.Name;
		EXPECT_EQ(recorder.bBodyNull, c.bNull) << c.Name;
		EXPECT_EQ(recorder.TotalSize, c.TotalSize) << c.Name;
		if (!c.bNull)
		{
			// A size of -1 means that no total was known, and the body is then expected to be
			// empty text.
			EXPECT_EQ(recorder.Body, c.TotalSize > 0 ? c.Body : std::string()) << c.Name;
			EXPECT_EQ(recorder.Terminator, 0) << c.Name << ": text bodies end in a zero byte";
		}
		ASSERT_EQ(recorder.Statuses(), std::vector<int>{2}) << c.Name;
		EXPECT_EQ(recorder.Reports[0].Total, c.TotalSize) << c.Name;
	}
}

TEST(HTTPTextRequest, ChunkedBodyArrivesWhole)
{
	LoopbackServer server(Answer("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: "
	                             "chunked\r\n\r\n5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n"));
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/chunked");
	Recorder recorder;
	recorder.Attach(msg);
	// Set after Attach, which would otherwise replace it; the user pointer is still the recorder.
	// The body is read up to its zero byte, so the check also depends on the decoded text being
	// terminated there.
	msg.CompleteCallback = [](char* body, int, void* user)
	{ static_cast<Recorder*>(user)->Body = body != nullptr ? body : "(null)"; };
	RunToEnd(msg);
	// StripResult by itself stops after the first chunk, as its own table shows, yet a request
	// that runs over the network delivers the chunks joined: 5 and 3 bytes become 8.
	EXPECT_EQ(recorder.Body, "helloabc") << "every chunk, without its framing";
}

TEST(HTTPTextRequest, ImageBodyKeepsItsBytes)
{
	// The length is given because the text has a zero byte inside, where a plain C string would
	// end.
	const std::string body("\x89P\0NG", 5);
	LoopbackServer server(Answer("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5\r\n\r\n" + body));
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/image");
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);
	EXPECT_FALSE(recorder.bBodyNull);
	EXPECT_EQ(recorder.Body, body);
	EXPECT_EQ(recorder.TotalSize, 5);
}

TEST(HTTPTextRequest, RequestArrivesAsBuilt)
{
	LoopbackServer server(Answer("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok"));
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/post");
	msg.RequestType = 2;
	msg.ContentType = "application/x-www-form-urlencoded";
	msg.Data = "action=go&context=x";
	msg.DataLength = 19;
	msg.User = "user";
	msg.Password = "pass";
	// Built before the request runs, from the same message, so the comparison shows that sending
	// adds or drops nothing.
	const std::string expected = SendText(msg);
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 1u);
	EXPECT_EQ(requests[0], expected);
	EXPECT_EQ(requests[0].rfind("POST /post HTTP/1.1\r\nHost: " + host + "\r\n", 0), 0u)
	    << "the Host line carries the host as given";
	EXPECT_EQ(requests[0].substr(requests[0].size() - 21), "action=go&context=x\r\n")
	    << "the body is followed by CRLF beyond Content-Length";
	EXPECT_EQ(recorder.Body, "ok");
}

TEST(HTTPTextRequest, SilentServerTimesOutThenFails)
{
	struct Case
	{
		const char* Name;
		std::string Before;
	};
	const Case cases[] = {
	    {"nothing sent", ""},
	    {"header and part of the body sent", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc"},
	};
	for (const Case& c : cases)
	{
		const std::string before = c.Before;
		LoopbackServer server(
		    [before](int fd, const std::string&)
		    {
			    LoopbackServer::Send(fd, before);
			    // The server holds on for 1.5 seconds while the client's limit is 0.3. Ending in
			    // under 1.2 seconds therefore means that the client gave up by itself and did not
			    // just notice the close.
			    LoopbackServer::SleepMs(1500);
		    });
		const std::string host = server.Host();
		NHTTPMsg msg = TextRequest(host, "/silent");
		msg.Timeout = 0.3f;
		Recorder recorder;
		recorder.Attach(msg);
		const auto start = std::chrono::steady_clock::now();
		RunToEnd(msg);
		const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

		// A text request that runs out of time reports the timeout and then the failure. A file
		// request reports the timeout alone, as TimedOutDownloadKeepsItsPartFile shows.
		EXPECT_EQ(recorder.Events, (std::vector<std::string>{"timeout", "fail"})) << c.Name;
		EXPECT_EQ(recorder.Failure, EHTTPFailure_TimedOut) << c.Name;
		EXPECT_LT(seconds, 1.2) << c.Name << ": the time limit holds while the server keeps the connection open";
	}
}

TEST(HTTPTextRequest, ResetConnectionFailsWithoutATimeLimit)
{
	// No time limit is set: a receive error must end the request instead of being retried for ever.
	LoopbackServer server(
	    [](int fd, const std::string&)
	    { ResetAfter(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\nabc"); });
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/reset");
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);
	EXPECT_EQ(recorder.Events, std::vector<std::string>{"fail"}) << "a failed transfer is not reported as complete";
	EXPECT_EQ(recorder.Failure, EHTTPFailure_Cut) << "the header had arrived";
}

TEST(HTTPTextRequest, RefusedConnectionFails)
{
	// Nothing listens on this port, so the connection is refused at once and no time limit is
	// needed.
	const std::string host = "127.0.0.1:" + std::to_string(nettest::UnusedPort());
	NHTTPMsg msg = TextRequest(host, "/none");
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);
	EXPECT_EQ(recorder.Events, std::vector<std::string>{"fail"});
	EXPECT_EQ(recorder.Failure, EHTTPFailure_Connect);
}

TEST(HTTPTextRequest, ProgressPassingTwoMarksReportsTwice)
{
	const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: ";
	// 999 bytes first, then 1002 more: the received total goes from 999 to 2001 in one receive.
	std::string header = head + "0000\r\n\r\n";
	// The four zeros hold the place of the final number, so filling it in does not change the
	// header's size. The header is 81 bytes long, which leaves 1920 for the body and 2001 in all.
	const int bodyLength = 2001 - static_cast<int>(header.size());
	char length[16];
	std::snprintf(length, sizeof(length), "%04d", bodyLength);
	header = head + length + "\r\n\r\n";
	const std::string reply = header + std::string(static_cast<size_t>(bodyLength), 'b');
	ASSERT_EQ(reply.size(), 2001u);
	LoopbackServer server(
	    [reply](int fd, const std::string&)
	    {
		    LoopbackServer::Send(fd, reply.substr(0, 999));
		    // The pause keeps the two sends apart, so that the client's first receive ends at 999,
		    // just below the first mark. The second then passes both 1000 and 2000.
		    LoopbackServer::SleepMs(200);
		    LoopbackServer::Send(fd, reply.substr(999));
	    });
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/progress");
	msg.ProgressInterval = 1000;
	msg.ResumeFrom = 0;
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	// The marks are counted over all received bytes, header included, while the reports give the
	// body alone: 1920 of 1920 with status 1, then the same with status 2.
	const Recorder::Progress receiving = {bodyLength, bodyLength, 1};
	const Recorder::Progress finished = {bodyLength, bodyLength, 2};
	ASSERT_EQ(recorder.Reports.size(), 3u);
	EXPECT_EQ(recorder.Reports[0], receiving);
	EXPECT_EQ(recorder.Reports[1], receiving) << "one receive past two marks reports twice";
	EXPECT_EQ(recorder.Reports[2], finished);
}

TEST(HTTPTextRequest, ThreadIsCountedWhileItsCallbacksRun)
{
	// A refused request ends at once; its fail callback runs on the request thread, which must already
	// be counted however quickly it got there.
	const std::string host = "127.0.0.1:" + std::to_string(nettest::UnusedPort());
	// Static, so that the lambda can use it without a capture; a lambda that captures cannot
	// become a plain function pointer. It keeps its value between runs and is therefore set again
	// below.
	static std::atomic<int> lowest;
	lowest = 1000;
	for (int i = 0; i < 20; ++i)
	{
		NHTTPMsg msg = TextRequest(host, "/count");
		msg.FailCallback = [](void*)
		{
			const int count = NHTTPMgr::GetThreadCount();
			int seen = lowest.load();
			// Keeps the smallest count seen. When another thread changes the value in between, the
			// failed exchange loads the new one into seen and the comparison is made again. The
			// starting value of 1000 stays only if no callback ran.
			while (count < seen && !lowest.compare_exchange_weak(seen, count))
			{
			}
		};
		RunToEnd(msg);
	}
	EXPECT_GE(lowest.load(), 1) << "the count is raised before the thread starts";
	EXPECT_LT(lowest.load(), 1000) << "the fail callbacks ran";
}

TEST(HTTPTextRequest, RequestMutexIsHeldWhileTheRequestRuns)
{
	// Declared before the server, whose script refers to it, so that it is destroyed after the
	// server.
	std::atomic<bool> bRelease{false};
	LoopbackServer server(
	    [&bRelease](int fd, const std::string&)
	    {
		    // The wait ends after 5 seconds at the latest, so a failure in the test cannot leave
		    // the server script waiting for ever.
		    nettest::WaitUntil([&bRelease] { return bRelease.load(); }, 5.0);
		    LoopbackServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
	    });
	const std::string host = server.Host();
	NHTTPMsg msg = TextRequest(host, "/held");
	Recorder recorder;
	recorder.Attach(msg);
	// The mutex returned is locked by the request thread until the request ends. It belongs to the
	// caller, who deletes it after the thread has let go of it.
	NMutex* mutex = NHTTPMgr::LaunchHTTPThread(msg);
	ASSERT_NE(mutex, nullptr);
	EXPECT_EQ(msg.hMutex, mutex);
	// Whatever is seen here, the request is released and waited for before the recorder goes.
	if (nettest::WaitUntil([&server] { return server.Requests().size() == 1; }, 5.0))
	{
		EXPECT_EQ(NHTTPMgr::GetThreadCount(), 1);
		EXPECT_TRUE(NHTTPMgr::ThreadsAreActive());
		EXPECT_FALSE(mutex->TryLock()) << "the request thread holds its mutex";
	}
	else
		ADD_FAILURE() << "the server never received the request";

	// Released on both paths above. Leaving the test earlier would destroy the recorder while the
	// request thread could still call it.
	bRelease = true;
	ASSERT_TRUE(nettest::AwaitRequestThreads());
	// A successful TryLock takes the mutex, so it must be unlocked again before it is deleted.
	ASSERT_TRUE(mutex->TryLock()) << "and releases it at the end";
	mutex->Unlock();
	delete mutex;
}

// ---- file requests ----

class HTTPDownload : public ::testing::Test
{
protected:
	// The length, 36 bytes, is written into several replies below as chunk sizes: hex 24 for the
	// whole, and hex a and 1A for 10 and 26. A change of this text needs those changed too.
	const std::string Body = "download body: 0123456789 ABCDEFGHIJ";

	std::string Local() const { return Dir.File("file.bin"); }
	std::string Part() const { return Local() + ".part"; }

	NHTTPMsg FileRequest(const std::string& host)
	{
		NHTTPMsg msg = TextRequest(host, "/file.bin");
		// The path is kept in a member because Local() returns a temporary, whose text would be
		// gone by the time the request runs. A second call replaces it, so the tests use one
		// message at a time.
		LocalPath = Local();
		msg.LocalFile = LocalPath.c_str();
		return msg;
	}

	static std::string Reply(const std::string& body)
	{
		return "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
		       std::to_string(body.size()) + "\r\n\r\n" + body;
	}

	// A server's answer to "Range: bytes=from-": the bytes from there on of a file of total bytes.
	static std::string PartialReply(const std::string& body, size_t from, size_t total)
	{
		// The end of a Content-Range is inclusive: 26 bytes from position 10 of 36 read "bytes
		// 10-35/36" with a Content-Length of 26.
		return "HTTP/1.1 206 Partial Content\r\nContent-Type: application/octet-stream\r\nContent-Range: bytes " +
		       std::to_string(from) + "-" + std::to_string(total - 1) + "/" + std::to_string(total) +
		       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
	}

	testsupport::TempDir Dir;
	std::string LocalPath;
};

TEST_F(HTTPDownload, FreshDownloadIsVerifiedMovedAndLogged)
{
	testsupport::TempDataHome home;
	LoggingCore logging;
	// Left in place without bResume set, so the client has to start the file afresh. If it
	// appended, "STALE" would stand in front of the body.
	Dir.Write("file.bin.part", "STALE");
	LoopbackServer server(Answer(Reply(Body)));
	const std::string host = server.Host();
	NHTTPMsg msg = FileRequest(host);
	const std::string checksum = ChecksumText(Body);
	msg.Checksum = checksum.c_str();
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	// With a checksum of eight characters the client reports 3 first, then the outcome, and 2 at
	// the end. The outcome here is 6, a match that is moved into place; 4 is a mismatch and 5 a
	// file equal to the one already there.
	EXPECT_EQ(recorder.Statuses(), (std::vector<int>{3, 6, 2}));
	EXPECT_EQ(recorder.Events.back(), "progress");
	EXPECT_TRUE(recorder.bBodyNull) << "file requests complete with a null body";
	EXPECT_EQ(testsupport::ReadFile(Local()), Body) << "the old part file was deleted, not appended to";
	EXPECT_FALSE(testsupport::Exists(Part()));
	ASSERT_EQ(server.Requests().size(), 1u);
	EXPECT_NE(server.Requests()[0].find("Range: bytes=0-\r\n"), std::string::npos);

	const std::string log = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
	const std::vector<std::string> lines = {
	    "Grabbed mutex (/file.bin)",
	    "#### Downloading " + Local() + " to " + Part(),
	    "#### Renaming " + Part() + " to " + Local() + " (or deferring)",
	    "Released mutex (/file.bin)",
	};
	size_t position = 0;
	for (const std::string& line : lines)
	{
		// Each search starts where the line before was found, so the lines have to appear in this
		// order, though other lines may stand between them.
		const size_t found = log.find(line, position);
		EXPECT_NE(found, std::string::npos) << "log line in order: " << line;
		if (found != std::string::npos)
			position = found;
	}
}

TEST_F(HTTPDownload, ResumeAsksForTheRestAndAppends)
{
	Dir.Write("file.bin.part", Body.substr(0, 10));
	LoopbackServer server(Answer(PartialReply(Body.substr(10), 10, Body.size())));
	const std::string host = server.Host();
	NHTTPMsg msg = FileRequest(host);
	// The flag keeps the existing part file and ResumeFrom sets the Range header. The number has
	// to equal the part's size, here 10, or the pieces would not fit together.
	msg.bResume = true;
	msg.ResumeFrom = 10;
	// Taken over the whole body, so the match shows that the check covers the bytes from before as
	// well as those just received.
	const std::string checksum = ChecksumText(Body);
	msg.Checksum = checksum.c_str();
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	ASSERT_EQ(server.Requests().size(), 1u);
	EXPECT_NE(server.Requests()[0].find("\r\nRange: bytes=10-\r\n"), std::string::npos);
	EXPECT_EQ(testsupport::ReadFile(Local()), Body);
	EXPECT_EQ(recorder.Statuses(), (std::vector<int>{3, 6, 2}));
	const int size = static_cast<int>(Body.size());
	// The sizes are those of the whole file: 36 of 36, although the reply carried 26 bytes.
	EXPECT_EQ(recorder.Reports.back(), (Recorder::Progress{size, size, 2}));
	EXPECT_EQ(recorder.TotalSize, size);
}

TEST_F(HTTPDownload, InterruptedDownloadIsFinishedBySecondRequest)
{
	const std::string checksum = ChecksumText(Body);
	// The last 12 bytes are left out, so 24 of the 36 body bytes arrive before the reset, while
	// Content-Length still promises 36.
	const std::string first = Reply(Body).substr(0, Reply(Body).size() - 12);
	{
		LoopbackServer server([&first](int fd, const std::string&) { ResetAfter(fd, first); });
		const std::string host = server.Host();
		NHTTPMsg msg = FileRequest(host);
		msg.Checksum = checksum.c_str();
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);
		EXPECT_FALSE(testsupport::Exists(Local())) << "the interrupted download is not moved";
	}
	const std::string kept = testsupport::ReadFile(Part());
	// Has to stop the test on failure, because the range and the second reply below are worked out
	// from this size: "bytes=24-" is answered with "bytes 24-35/36".
	ASSERT_EQ(kept, Body.substr(0, Body.size() - 12));

	const std::string range = "\r\nRange: bytes=" + std::to_string(kept.size()) + "-\r\n";
	const std::string rest = PartialReply(Body.substr(kept.size()), kept.size(), Body.size());
	LoopbackServer server(
	    [&range, &rest](int fd, const std::string& request)
	    {
		    // Only a request for the missing bytes gets them.
		    LoopbackServer::Send(fd, request.find(range) != std::string::npos ? rest : Reply(""));
	    });
	const std::string host = server.Host();
	NHTTPMsg msg = FileRequest(host);
	msg.bResume = true;
	msg.ResumeFrom = static_cast<int32_t>(kept.size());
	msg.Checksum = checksum.c_str();
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	EXPECT_EQ(recorder.Statuses(), (std::vector<int>{3, 6, 2}));
	EXPECT_EQ(testsupport::ReadFile(Local()), Body) << "the rest was appended and the whole file moved into place";
	EXPECT_FALSE(testsupport::Exists(Part()));
}

TEST_F(HTTPDownload, ChecksumDecidesTheMove)
{
	const std::string real = ChecksumText(Body);
	std::string upper = real;
	for (char& c : upper)
		c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
	// Without a letter among the digits the upper-case row would hold the correct checksum and
	// expect the wrong outcome.
	ASSERT_NE(upper, real) << "the fixture's checksum must hold a hex letter";

	struct Case
	{
		const char* Name;
		std::string Checksum;
		bool bChecksum;
		const char* InPlace;
		std::vector<int> Statuses;
		bool bMoved;
	};
	// A checksum that does not match blocks the move, while one that is missing or not eight
	// characters long skips the check, and the file is moved with the single status 2. The
	// comparison respects letter case. When the file in place is already the same, status 5 is
	// reported and the part file still goes away.
	const Case cases[] = {
	    {"mismatch", real == "00000000" ? "00000001" : "00000000", true, nullptr, {3, 4, 2}, false},
	    {"upper case never matches", upper, true, nullptr, {3, 4, 2}, false},
	    {"identical to the file in place", real, true, "same", {3, 5, 2}, true},
	    {"differs from the file in place", real, true, "older content", {3, 6, 2}, true},
	    {"seven characters are not verified", real.substr(0, 7), true, nullptr, {2}, true},
	    {"no checksum", "", false, nullptr, {2}, true},
	};
	for (const Case& c : cases)
	{
		// Both files are removed first, so that a row cannot pass on what the row before it left
		// behind.
		std::remove(Local().c_str());
		std::remove(Part().c_str());
		if (c.InPlace != nullptr)
			Dir.Write("file.bin", std::string(c.InPlace) == "same" ? Body : std::string(c.InPlace));
		const std::string before = testsupport::ReadFile(Local());

		LoopbackServer server(Answer(Reply(Body)));
		const std::string host = server.Host();
		NHTTPMsg msg = FileRequest(host);
		msg.Checksum = c.bChecksum ? c.Checksum.c_str() : nullptr;
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);

		EXPECT_EQ(recorder.Statuses(), c.Statuses) << c.Name;
		// Completion is reported on a mismatch too, so a caller has to look at the statuses to
		// learn whether the file was moved.
		EXPECT_EQ(recorder.Count("complete"), 1) << c.Name;
		if (c.bMoved)
		{
			EXPECT_EQ(testsupport::ReadFile(Local()), Body) << c.Name;
			EXPECT_FALSE(testsupport::Exists(Part())) << c.Name;
		}
		else
		{
			EXPECT_EQ(testsupport::ReadFile(Part()), Body) << c.Name << ": the part file stays for a resume";
			EXPECT_EQ(testsupport::ReadFile(Local()), before) << c.Name << ": the file in place is untouched";
		}
	}
}

TEST_F(HTTPDownload, TimedOutDownloadKeepsItsPartFile)
{
	// 31 of the 36 body bytes are sent, and then the server stays silent for longer than the
	// client's limit of 0.3 seconds.
	const std::string partial = Reply(Body).substr(0, Reply(Body).size() - 5);
	LoopbackServer server(
	    [partial](int fd, const std::string&)
	    {
		    LoopbackServer::Send(fd, partial);
		    LoopbackServer::SleepMs(1500);
	    });
	const std::string host = server.Host();
	NHTTPMsg msg = FileRequest(host);
	msg.Timeout = 0.3f;
	const std::string checksum = ChecksumText(Body);
	msg.Checksum = checksum.c_str();
	Recorder recorder;
	recorder.Attach(msg);
	RunToEnd(msg);

	EXPECT_EQ(recorder.Events, std::vector<std::string>{"timeout"}) << "no verification, completion or failure report";
	EXPECT_FALSE(testsupport::Exists(Local())) << "an unfinished download is never moved into place";
	EXPECT_EQ(testsupport::ReadFile(Part()), Body.substr(0, Body.size() - 5));
}

TEST_F(HTTPDownload, RenameCallbackTakesOverTheMove)
{
	LoopbackServer server(Answer(Reply(Body)));
	const std::string host = server.Host();
	NHTTPMsg msg = FileRequest(host);
	Recorder recorder;
	recorder.Attach(msg);
	// Attach leaves this unset, and in the other tests the client moves the file itself. Once it
	// is set, the move is up to the callback, which receives both paths before completion is
	// reported.
	msg.RenameCallback = Recorder::RenameCallback();
	RunToEnd(msg);

	EXPECT_EQ(recorder.Events, (std::vector<std::string>{"rename", "complete", "progress"}));
	EXPECT_EQ(recorder.RenameDestination, Local());
	EXPECT_EQ(recorder.RenamePart, Part());
	EXPECT_FALSE(testsupport::Exists(Local())) << "nothing is moved by the client";
	EXPECT_EQ(testsupport::ReadFile(Part()), Body);
}

TEST_F(HTTPDownload, FailedTransferReportsFailureThenEndsWithoutMoving)
{
	// A refused connection, and a connection reset in the middle of the body with no time limit set:
	// the failure is reported, then the end of the transfer runs (verification, completion), and the part
	// file is never moved into place.
	struct Case
	{
		const char* Name;
		bool bReset;
		std::string PartAfter;
		EHTTPFailure Failure;
		int Total; // of the final reports: unknown without a reply of the file
	};
	const std::string whole = PartialReply(Body, 3, 3 + Body.size());
	// The reply promises 36 bytes from position 3 and stops 5 short. The part file then holds the
	// 3 old bytes and 31 new ones, and the total reported is 39.
	const std::string partial = whole.substr(0, whole.size() - 5);
	const std::string partialBody = Body.substr(0, Body.size() - 5);
	const int size = static_cast<int>(3 + Body.size());
	const Case cases[] = {
	    {"connection refused", false, "abc", EHTTPFailure_Connect, -1},
	    {"connection reset mid-body", true, "abc" + partialBody, EHTTPFailure_Cut, size},
	};
	for (const Case& c : cases)
	{
		std::remove(Local().c_str());
		Dir.Write("file.bin.part", "abc");
		const int port = c.bReset ? 0 : nettest::UnusedPort();
		// The second argument is the number of connections to serve: none when the request goes to
		// an unused port.
		LoopbackServer server([&partial](int fd, const std::string&) { ResetAfter(fd, partial); }, c.bReset ? 1 : 0);
		const std::string host = "127.0.0.1:" + std::to_string(c.bReset ? server.Port() : port);
		NHTTPMsg msg = FileRequest(host);
		msg.bResume = true;
		msg.ResumeFrom = 3;
		msg.Checksum = "00000000";
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);

		// The two progress reports after the failure are the checksum's 3 and 4, and the last one
		// is 2. A caller therefore gets a completion call after a failure and must not take it for
		// success.
		EXPECT_EQ(recorder.Events, (std::vector<std::string>{"fail", "progress", "progress", "complete", "progress"}))
		    << c.Name;
		EXPECT_EQ(recorder.Statuses(), (std::vector<int>{3, 4, 2})) << c.Name;
		EXPECT_EQ(recorder.Failure, c.Failure) << c.Name;
		ASSERT_FALSE(recorder.Reports.empty()) << c.Name;
		EXPECT_EQ(recorder.Reports.back().Total, c.Total) << c.Name;
		if (c.Total < 0)
		{
			EXPECT_EQ(recorder.Reports.back().Done, 3) << c.Name << ": the part's bytes from before";
		}
		EXPECT_TRUE(recorder.bBodyNull) << c.Name;
		EXPECT_EQ(testsupport::ReadFile(Part()), c.PartAfter) << c.Name << ": the part file stays for a resume";
		EXPECT_FALSE(testsupport::Exists(Local())) << c.Name;
	}
}

// ---- replies as servers really send them ----

TEST_F(HTTPDownload, OnlyAWholeBodyOfTheFileAskedForIsMovedIntoPlace)
{
	const std::string whole = Reply(Body);
	// The first chunk size is followed by an extension and the second is written in upper case:
	// "a" is 10 and "1A" is 26, together the 36 bytes of the body. The trailer line after the last
	// chunk must not end up in the file.
	const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
	                            "a;name=value\r\n" +
	                            Body.substr(0, 10) + "\r\n" + "1A\r\n" + Body.substr(10) +
	                            "\r\n"
	                            "0\r\nX-Checksum: none\r\n\r\n";
	struct Case
	{
		const char* Name;
		std::string Reply;
		int ResumeFrom; // with the file's first bytes in the part file when above 0
		bool bMoved;
		std::string PartAfter; // when not moved; "-" for no part file
		int Status;
		std::string Location;
		EHTTPFailure Failure = EHTTPFailure_None;
	};
	// A file is accepted with status 200, or with 206 when the range starts where it was asked to.
	// A 206 starting at 0 instead of 3 is refused and leaves the 3 old bytes alone. A 200 in
	// answer to a range restarts the part, since appending would give 39 bytes instead of 36. The
	// cut chunked reply loses 35 bytes: the 25 after the body and the body's last 10, so 26
	// remain.
	const Case cases[] = {
	    {"whole body", whole, 0, true, "", 200, ""},
	    {"closed before Content-Length arrived", whole.substr(0, whole.size() - 10), 0, false,
	     Body.substr(0, Body.size() - 10), 200, "", EHTTPFailure_Cut},
	    {"404 page", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", 0, false, "-", 404, "",
	     EHTTPFailure_Refused},
	    {"301 redirect",
	     "HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.1/new.bin\r\nContent-Length: 5\r\n\r\nmoved", 0,
	     false, "-", 301, "http://127.0.0.1/new.bin", EHTTPFailure_Refused},
	    {"401 page", "HTTP/1.0 401 Unauthorized\r\n\r\nwho are you", 0, false, "-", 401, "", EHTTPFailure_Refused},
	    {"no status line", "garbage\r\n\r\n" + Body, 0, false, "-", 0, "", EHTTPFailure_Refused},
	    {"closed within the header", "HTTP/1.1 200 OK\r\nContent-Len", 0, false, "-", 0, "", EHTTPFailure_NoReply},
	    {"206 of another range", PartialReply(Body, 0, Body.size()), 3, false, Body.substr(0, 3), 206, "",
	     EHTTPFailure_Refused},
	    {"206 of the range asked", PartialReply(Body.substr(3), 3, Body.size()), 3, true, "", 206, ""},
	    {"range ignored: the whole file restarts the part", whole, 3, true, "", 200, ""},
	    {"chunks with an extension and trailers", chunked, 0, true, "", 200, ""},
	    {"chunks cut before the last", chunked.substr(0, chunked.size() - 35), 0, false,
	     Body.substr(0, Body.size() - 10), 200, "", EHTTPFailure_Cut},
	};
	for (const Case& c : cases)
	{
		std::remove(Local().c_str());
		std::remove(Part().c_str());
		if (c.ResumeFrom > 0)
			Dir.Write("file.bin.part", Body.substr(0, static_cast<size_t>(c.ResumeFrom)));
		LoopbackServer server(Answer(c.Reply));
		const std::string host = server.Host();
		NHTTPMsg msg = FileRequest(host);
		msg.bResume = c.ResumeFrom > 0;
		msg.ResumeFrom = c.ResumeFrom;
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);

		// Status 0 means that no usable status line and header were received. A redirect is not
		// followed; its target is passed on in Location.
		EXPECT_EQ(recorder.ReplyStatus, c.Status) << c.Name << ": the status is readable in the callbacks";
		EXPECT_EQ(recorder.Location, c.Location) << c.Name;
		if (c.bMoved)
		{
			EXPECT_EQ(testsupport::ReadFile(Local()), Body) << c.Name;
			EXPECT_EQ(recorder.Count("fail"), 0) << c.Name;
			EXPECT_FALSE(testsupport::Exists(Part())) << c.Name;
			continue;
		}
		EXPECT_FALSE(testsupport::Exists(Local())) << c.Name << ": nothing is moved into place";
		EXPECT_EQ(recorder.Count("fail"), 1) << c.Name << ": reported as a failure";
		EXPECT_EQ(recorder.Failure, c.Failure) << c.Name << ": and why";
		EXPECT_EQ(recorder.Events.back(), "progress") << c.Name << ": the end of the transfer still runs";
		// A cut transfer did begin to deliver the right file, so its sizes are real and are left
		// out of this check.
		if (c.Failure != EHTTPFailure_Cut)
		{
			// No sizes of an error page: the part's bytes from before and an unknown total.
			EXPECT_EQ(recorder.Reports.back(), (Recorder::Progress{c.ResumeFrom, -1, 2})) << c.Name;
			// The size passed on is the resume position plus the unknown total of -1: -1 for a
			// fresh download and 2 when 3 bytes were there before.
			EXPECT_EQ(recorder.TotalSize, c.ResumeFrom - 1) << c.Name;
		}
		if (c.PartAfter == "-")
			EXPECT_FALSE(testsupport::Exists(Part())) << c.Name << ": the reply is not written as the file";
		else
			EXPECT_EQ(testsupport::ReadFile(Part()), c.PartAfter) << c.Name << ": the part file stays for a resume";
	}
}

TEST_F(HTTPDownload, AConnectionKeptOpenAfterTheBodyEndsTheRequest)
{
	// The server holds the connection well past the request's time limit after a whole reply.
	const std::string chunked =
	    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string("24\r\n") + Body + "\r\n0\r\n\r\n";
	// The end of the body is recognised in two ways, by Content-Length and by the last chunk of
	// size 0. The limit of 1 second is shorter than the 2 seconds the server waits, so a client
	// waiting for the close would run into its timeout.
	for (const std::string& reply : {Reply(Body), chunked})
	{
		std::remove(Local().c_str());
		LoopbackServer server(
		    [&reply](int fd, const std::string&)
		    {
			    LoopbackServer::Send(fd, reply);
			    LoopbackServer::SleepMs(2000);
		    });
		const std::string host = server.Host();
		NHTTPMsg msg = FileRequest(host);
		msg.Timeout = 1.0f;
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);
		EXPECT_EQ(recorder.Count("timeout"), 0) << "complete once the body is whole";
		EXPECT_EQ(testsupport::ReadFile(Local()), Body);
	}
}

TEST(HTTPTextRequest, BodiesAreDeliveredWhateverTheStatusAndAsTheyArrived)
{
	struct Case
	{
		const char* Name;
		std::string Reply;
		bool bKeepOpen;
		std::string Body;
		int TotalSize;
		int Status;
	};
	// Text requests are more lenient than downloads: an error page and a body closed too early
	// both count as complete, with the size of what arrived, 9 bytes instead of 100 in the second
	// row. In the chunked row the sizes 4, 5 and E (14) make 23. The third chunk contains line
	// ends of its own, so the decoder has to go by the size and not search for the next CRLF.
	const Case cases[] = {
	    {"404 page", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\nnot found", false,
	     "not found", 9, 404},
	    {"cut short", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\nonly this", false,
	     "only this", 9, 200},
	    {"chunks with extensions and trailers",
	     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
	     "4;a=b\r\nwiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nExpires: never\r\n\r\n",
	     false, "wikipedia in\r\n\r\nchunks.", 23, 200},
	    {"kept open after the body", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\nopen",
	     true, "open", 4, 200},
	};
	for (const Case& c : cases)
	{
		LoopbackServer server(
		    [&c](int fd, const std::string&)
		    {
			    LoopbackServer::Send(fd, c.Reply);
			    if (c.bKeepOpen)
				    LoopbackServer::SleepMs(2000);
		    });
		const std::string host = server.Host();
		NHTTPMsg msg = TextRequest(host, "/text");
		msg.Timeout = 1.0f;
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);
		// Has to stop the test here, because front() on an empty vector is undefined.
		ASSERT_FALSE(recorder.Events.empty()) << c.Name << ": the request ended without a call";
		EXPECT_EQ(recorder.Events.front(), "complete") << c.Name;
		EXPECT_EQ(recorder.Body, c.Body) << c.Name;
		EXPECT_EQ(recorder.TotalSize, c.TotalSize) << c.Name << ": the size of what arrived";
		EXPECT_EQ(recorder.ReplyStatus, c.Status) << c.Name;
	}
}
