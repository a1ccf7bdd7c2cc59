// BSD sockets for the HTTP client on Linux.
#include "data/NSocket.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/NString.h"
#include "data/NHTTPMgr.h"

NSocket::~NSocket()
{
	Close();
}

bool NSocket::Resolve(const char* name, int port, sockaddr_in& address)
{
	if (name == nullptr || name[0] == 0)
		return false;
	addrinfo hints = {};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
	// Room for the five digits of the highest port, 65535, and the terminating zero.
	char service[8];
	std::snprintf(service, sizeof(service), "%d", port);
	addrinfo* answers = nullptr;
	if (getaddrinfo(name, service, &hints, &answers) != 0 || answers == nullptr)
		return false;
	bool bFound = false;
	for (addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next)
	{
		if (answer->ai_family == AF_INET && answer->ai_addr != nullptr && answer->ai_addrlen >= sizeof(sockaddr_in))
		{
			// The address is copied out because freeaddrinfo releases the whole answer list below.
			std::memcpy(&address, answer->ai_addr, sizeof(sockaddr_in));
			bFound = true;
			break;
		}
	}
	freeaddrinfo(answers);
	return bFound;
}

bool NSocket::Connect(const char* host, int receiveSliceMilliseconds)
{
	// A reused object gives up its old connection first, even when the new attempt then fails.
	Close();
	const int sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
	sockaddr_in address = {};
	if (sock < 0 || !NHTTPMgr::ResolveHostAddress(host, address) ||
	    connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
	{
		if (sock >= 0)
			close(sock);
		return false;
	}
	// The handle is stored only once connected, so after a failure the other methods still see a
	// closed socket.
	Handle = sock;
	timeval slice = {};
	// Split into whole seconds and the rest in microseconds: 1500 ms becomes 1 s and 500000 us. A
	// slice of 0 would make receives wait without limit.
	slice.tv_sec = receiveSliceMilliseconds / 1000;
	slice.tv_usec = (receiveSliceMilliseconds % 1000) * 1000;
	setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof(slice));
	return true;
}

void NSocket::Send(const char* bytes, int length)
{
	if (Handle < 0 || bytes == nullptr || length <= 0)
		return;
	// A server that already closed must not raise SIGPIPE and end the whole program.
	(void)send(static_cast<int>(Handle), bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
}

int NSocket::Receive(char* buffer, int size)
{
	if (Handle < 0)
		return ReceiveFailed;
	const ssize_t got = recv(static_cast<int>(Handle), buffer, static_cast<size_t>(size), 0);
	if (got >= 0)
		return static_cast<int>(got);
	// An expired SO_RCVTIMEO shows up as EAGAIN or EWOULDBLOCK; the connection is still usable, so
	// the caller may receive again.
	if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
		return ReceiveAgain;
	return ReceiveFailed;
}

void NSocket::Close()
{
	if (Handle >= 0)
		close(static_cast<int>(Handle));
	// Resetting the handle makes a second Close, such as the destructor's, do nothing instead of
	// closing a descriptor number since reused elsewhere.
	Handle = -1;
}
