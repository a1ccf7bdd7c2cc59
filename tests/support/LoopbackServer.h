#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest
{

// A scripted HTTP server on 127.0.0.1 and a free port, for the client's tests. Each accepted connection's
// request is read whole (header, and for a POST the announced body and the closing CRLF), recorded, and
// handed to the script, which writes the reply and returns; the connection is closed afterwards. Every
// wait is bounded: the server stops after the given number of connections or 15 seconds.
class LoopbackServer
{
public:
	// Runs on the server thread: fd is the connection, request the bytes received.
	typedef std::function<void(int fd, const std::string& request)> Script;

	// port 0 takes a free port; another port is bound as given and may fail (see Listening).
	explicit LoopbackServer(Script script, int connections = 1, int port = 0);
	// Stops accepting and waits for the server thread.
	~LoopbackServer();
	LoopbackServer(const LoopbackServer&) = delete;
	LoopbackServer& operator=(const LoopbackServer&) = delete;

	// Whether the server could bind and listen.
	bool Listening() const { return ListenFd >= 0; }
	int Port() const { return PortNumber; }
	// "127.0.0.1:<port>".
	std::string Host() const;
	// The requests received so far.
	std::vector<std::string> Requests();

	// Writes all bytes (bounded retries).
	static void Send(int fd, const std::string& bytes);
	static void SleepMs(int milliseconds);

private:
	void Run(int connections);
	static std::string ReadRequest(int fd);

	int ListenFd = -1;
	int PortNumber = 0;
	Script Handler;
	std::atomic<bool> bStop{false};
	std::mutex Mutex;
	std::vector<std::string> Received;
	std::thread Thread;
};

// Polls condition every 5 ms for at most seconds; returns its last answer.
bool WaitUntil(const std::function<bool()>& condition, double seconds);

// A port on 127.0.0.1 where nothing listens (bound once, then released).
int UnusedPort();

} // namespace nettest
