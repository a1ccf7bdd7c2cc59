// WinSock 2 for the HTTP client on Windows: each connection starts WinSock and cleans it up again.
#include "data/NSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstring>

#include "data/NHTTPMgr.h"

namespace
{
// Starts WinSock 2.2 for the caller; every true is matched by one WSACleanup.
bool StartWinSock()
{
	// WinSock counts its starts, so nested use by Resolve and Connect is fine as long as each
	// success gets its own WSACleanup.
	WSADATA data;
	return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}
} // namespace

NSocket::~NSocket()
{
	Close();
}

bool NSocket::Resolve(const char* name, int port, sockaddr_in& address)
{
	// StartWinSock is tested last, so an empty name returns without a start that would need
	// cleaning up.
	if (name == nullptr || name[0] == 0 || !StartWinSock())
		return false;
	addrinfo hints = {};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
	// A port up to 65535 takes five digits and the closing zero, so 8 bytes hold it.
	char service[8];
	std::snprintf(service, sizeof(service), "%d", port);
	addrinfo* answers = nullptr;
	bool bFound = false;
	if (getaddrinfo(name, service, &hints, &answers) == 0 && answers != nullptr)
	{
		for (addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next)
		{
			if (answer->ai_family == AF_INET && answer->ai_addr != nullptr && answer->ai_addrlen >= sizeof(sockaddr_in))
			{
				// Copied out because freeaddrinfo below releases the memory the answer lies in.
				std::memcpy(&address, answer->ai_addr, sizeof(sockaddr_in));
				bFound = true;
				break;
			}
		}
		freeaddrinfo(answers);
	}
	WSACleanup();
	return bFound;
}

bool NSocket::Connect(const char* host, int receiveSliceMilliseconds)
{
	Close();
	if (!StartWinSock())
		return false;
	// Set before the steps that can fail, so that Close on the failure path gives this start back.
	bStarted = true;
	const SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
	sockaddr_in address = {};
	if (sock == INVALID_SOCKET || !NHTTPMgr::ResolveHostAddress(host, address) ||
	    connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
	{
		// Handle is still -1 here, so Close would miss this socket; it is closed by hand before
		// Close ends WinSock.
		if (sock != INVALID_SOCKET)
			closesocket(sock);
		Close();
		return false;
	}
	Handle = static_cast<intptr_t>(sock);
	// WinSock takes the receive time-out in milliseconds.
	const DWORD slice = static_cast<DWORD>(receiveSliceMilliseconds);
	setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&slice), sizeof(slice));
	return true;
}

void NSocket::Send(const char* bytes, int length)
{
	if (Handle < 0 || bytes == nullptr || length <= 0)
		return;
	(void)send(static_cast<SOCKET>(Handle), bytes, length, 0);
}

int NSocket::Receive(char* buffer, int size)
{
	if (Handle < 0)
		return ReceiveFailed;
	// For a size above 0, a result of 0 means the peer ended the connection in order.
	const int got = recv(static_cast<SOCKET>(Handle), buffer, size, 0);
	if (got >= 0)
		return got;
	// Fetched at once, before another WinSock call can replace the code. Running out the time-out
	// set in Connect gives ReceiveAgain, not a failure.
	const int error = WSAGetLastError();
	if (error == WSAETIMEDOUT || error == WSAEWOULDBLOCK || error == WSAEINTR)
		return ReceiveAgain;
	return ReceiveFailed;
}

void NSocket::Close()
{
	// The socket is closed before WSACleanup, and both fields are reset, so a repeated Close does
	// nothing.
	if (Handle >= 0)
		closesocket(static_cast<SOCKET>(Handle));
	Handle = -1;
	if (bStarted)
		WSACleanup();
	bStarted = false;
}
