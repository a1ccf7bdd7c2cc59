#pragma once

#include <cstdint>

struct sockaddr_in;

// One TCP connection of an HTTP request, over the platform's sockets (NSocket_Posix.cpp: BSD sockets;
// NSocket_Win32.cpp: WinSock 2, started for each connection and cleaned up when it closes). Receives
// wait at most the slice given to Connect, so the caller can test its own time limit between them.
class NSocket
{
public:
	// Receive's results besides a byte count: the slice passed without data (or a signal came), and any
	// other failure. 0 means the peer closed the connection.
	static constexpr int ReceiveAgain = -1;
	static constexpr int ReceiveFailed = -2;

	NSocket() = default;
	// Closes the connection when open.
	~NSocket();
	NSocket(const NSocket&) = delete;
	NSocket& operator=(const NSocket&) = delete;

	// Looks host ("name" or "name:port", NHTTPMgr::SplitHostPort) up and connects to its first IPv4
	// address; false when the lookup gives nothing or the connection fails (the socket is closed again).
	[[nodiscard]] bool Connect(const char* host, int receiveSliceMilliseconds);
	// Sends the bytes with one call; a peer that already closed raises no signal.
	void Send(const char* bytes, int length);
	// Receives up to size bytes: their count, 0 when the peer closed, ReceiveAgain or ReceiveFailed.
	int Receive(char* buffer, int size);
	// Closes the connection (nothing when closed).
	void Close();

	// Fills address with the first IPv4 address of name for stream TCP on port; false when the lookup
	// gives nothing.
	[[nodiscard]] static bool Resolve(const char* name, int port, sockaddr_in& address);

private:
	intptr_t Handle = -1;
	bool bStarted = false;
};
