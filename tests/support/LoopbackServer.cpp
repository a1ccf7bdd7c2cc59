/*
 * Serves a test's scripted replies over real loopback sockets. The constructor opens the listening
 * socket and then starts a thread in Run, which takes connections one after another: it reads the
 * request, records it under the mutex, lets the script answer on the raw descriptor and closes it.
 * The test thread can read the record through Requests meanwhile. Short polls let both loops
 * notice their deadline, and the accept loop the stop flag, without blocking for long.
 */
#include "support/LoopbackServer.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest
{

namespace
{

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

// Listens on 127.0.0.1 at port (0: a free one, written back into port); -1 when that fails.
int ListenOnLoopback(int& port)
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0)
		return -1;
	const int yes = 1;
	setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = htons(static_cast<uint16_t>(port));
	socklen_t length = sizeof(address);
	// With port 0 the kernel picks the number at bind, so getsockname has to read it back. On
	// failure port keeps the caller's value.
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0 ||
	    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
	{
		close(fd);
		return -1;
	}
	port = ntohs(address.sin_port);
	return fd;
}

} // namespace

LoopbackServer::LoopbackServer(Script script, int connections, int port) : Handler(std::move(script))
{
	PortNumber = port;
	ListenFd = ListenOnLoopback(PortNumber);
	Thread = std::thread([this, connections] { Run(connections); });
}

LoopbackServer::~LoopbackServer()
{
	// The join comes before the close, so Run never polls a descriptor that is already closed.
	bStop = true;
	if (Thread.joinable())
		Thread.join();
	if (ListenFd >= 0)
		close(ListenFd);
}

std::string LoopbackServer::Host() const
{
	return "127.0.0.1:" + std::to_string(PortNumber);
}

std::vector<std::string> LoopbackServer::Requests()
{
	std::lock_guard<std::mutex> lock(Mutex);
	return Received;
}

void LoopbackServer::Run(int connections)
{
	const Clock::time_point start = Clock::now();
	int served = 0;
	while (ListenFd >= 0 && served < connections && !bStop && SecondsSince(start) < 15.0)
	{
		pollfd waiting = {ListenFd, POLLIN, 0};
		if (poll(&waiting, 1, 20) <= 0)
			continue;
		const int fd = accept(ListenFd, nullptr, nullptr);
		if (fd < 0)
			continue;
		++served;
		const std::string request = ReadRequest(fd);
		{
			// The lock covers just the push, so a slow script does not hold up Requests.
			std::lock_guard<std::mutex> lock(Mutex);
			Received.push_back(request);
		}
		Handler(fd, request);
		close(fd);
	}
}

std::string LoopbackServer::ReadRequest(int fd)
{
	std::string request;
	size_t wanted = 0;
	const Clock::time_point start = Clock::now();
	while (SecondsSince(start) < 3.0)
	{
		if (wanted == 0)
		{
			const size_t blank = request.find("\r\n\r\n");
			if (blank != std::string::npos)
			{
				// With the blank line at 100 and a length of 5, wanted is 104 + 5 + 2 = 111. The
				// 16 skips the searched header text, and a match after the blank line belongs to
				// the body.
				wanted = blank + 4;
				const size_t length = request.find("Content-Length: ");
				if (length != std::string::npos && length < blank)
					wanted += static_cast<size_t>(std::atoi(request.c_str() + length + 16)) + 2;
			}
		}
		if (wanted != 0 && request.size() >= wanted)
			break;
		pollfd waiting = {fd, POLLIN, 0};
		if (poll(&waiting, 1, 20) <= 0)
			continue;
		char bytes[4096];
		const ssize_t got = recv(fd, bytes, sizeof(bytes), 0);
		if (got <= 0)
			break;
		request.append(bytes, static_cast<size_t>(got));
	}
	return request;
}

void LoopbackServer::Send(int fd, const std::string& bytes)
{
	size_t sent = 0;
	for (int attempt = 0; attempt < 1000 && sent < bytes.size(); ++attempt)
	{
		// MSG_NOSIGNAL turns a peer that has gone into an error return; SIGPIPE would by default
		// end the test process.
		const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
		if (n <= 0)
			return;
		sent += static_cast<size_t>(n);
	}
}

void LoopbackServer::SleepMs(int milliseconds)
{
	std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaitUntil(const std::function<bool()>& condition, double seconds)
{
	const Clock::time_point start = Clock::now();
	while (!condition())
	{
		// One last call after the deadline, so a condition that came true during the final sleep
		// still counts.
		if (SecondsSince(start) > seconds)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return true;
}

int UnusedPort()
{
	int port = 0;
	const int fd = ListenOnLoopback(port);
	if (fd >= 0)
		close(fd);
	return port;
}

} // namespace nettest
