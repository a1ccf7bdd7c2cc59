// HTTP replies: the bytes are the whole reply of a server on 127.0.0.1, received, split into header and
// body and stripped by the client's request thread exactly as for any text request. The reply is only
// reachable through a socket, so each input costs one loopback connection.
#include <SDL.h>

#include "FuzzSupport.h"
#include "core/NPlatform.h"
#include "support/LoopbackServer.h"
#include "data/NHTTPMgr.h"
#include "data/NHTTPMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string reply(reinterpret_cast<const char*>(data), size);
	nettest::LoopbackServer server([&reply](int fd, const std::string&) { nettest::LoopbackServer::Send(fd, reply); });
	if (!server.Listening())
		return 0;
	const std::string host = server.Host();
	NHTTPMsg msg;
	msg.Status = 1;
	msg.RequestType = 1;
	msg.Host = host.c_str();
	msg.RequestPath = "/reply";
	msg.Timeout = 5.0f;
	NMutex* mutex = NHTTPMgr::LaunchHTTPThread(msg);
	if (mutex == nullptr)
		return 0;
	if (!nettest::WaitUntil([] { return NHTTPMgr::GetThreadCount() == 0; }, 10.0))
		__builtin_trap(); // a request that never ends is a hang of the client
	mutex->Lock();
	mutex->Unlock();
	delete mutex;
	return 0;
}
