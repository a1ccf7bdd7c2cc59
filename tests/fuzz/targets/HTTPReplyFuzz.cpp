// HTTP replies: the bytes are the whole reply of a server on 127.0.0.1, received, split into header and
// body and stripped by the client's request thread exactly as for any text request. The reply is only
// reachable through a socket, so each input costs one loopback connection.
//
// An input that begins with the line "#file" is the reply to a file request instead: one that resumes a
// part file of 100 bytes with an expected checksum, as the patcher asks, so the status line, the
// Content-Range and the chunk framing decide what reaches the part and whether it is moved into place.
#include <cstdio>
#include <cstring>

#include "FuzzSupport.h"
#include "core/NPlatform.h"
#include "support/LoopbackServer.h"
#include "data/NHTTPMgr.h"
#include "data/NHTTPMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const char FileForm[] = "#file\n";
	const bool bFile = size >= sizeof(FileForm) - 1 && std::memcmp(data, FileForm, sizeof(FileForm) - 1) == 0;
	const size_t skip = bFile ? sizeof(FileForm) - 1 : 0;
	const std::string reply(reinterpret_cast<const char*>(data) + skip, size - skip);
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
	std::string local;
	if (bFile)
	{
		static const uint8_t PartBytes[100] = {};
		const std::string part = fuzzsupport::WriteInput(PartBytes, sizeof(PartBytes), "download.bin.part");
		local = part.substr(0, part.size() - 5);
		std::remove(local.c_str());
		msg.LocalFile = local.c_str();
		msg.Checksum = "0123abcd";
		msg.bResume = true;
		msg.ResumeFrom = static_cast<int32_t>(sizeof(PartBytes));
	}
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
