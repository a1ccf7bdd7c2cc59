// Requests answered by a web server that no one here wrote: Python's standard static-file server,
// started by the test on 127.0.0.1 and serving a temporary folder. It answers HTTP/1.0, ignores
// Range, redirects a folder name without its slash and closes after each reply.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <cstdio>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HTTPTestRecorder.h"
#include "core/NPlatform.h"
#include "RequestThreads.h"
#include "data/NHTTPMgr.h"
#include "support/TestSupport.h"

using nettest::Recorder;
using nettest::RunToEnd;

namespace
{

// A free loopback port, as the kernel hands one out; the server binds it right after.
int FreePort()
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	int port = -1;
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
	    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
		port = ntohs(address.sin_port);
	close(fd);
	return port;
}

bool Connects(int port)
{
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = htons(static_cast<uint16_t>(port));
	const bool bConnected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
	close(fd);
	return bConnected;
}

// Python's static-file server over a folder, for the object's lifetime. Available() is false when
// python3 or its http.server is not installed; otherwise the constructor waits until the server says it
// serves and its port answers, and when it does not, Running() is false and a test failure says which.
class PythonServer
{
public:
	explicit PythonServer(const std::string& folder)
	{
		Port = FreePort();
		if (Port <= 0 || std::system("python3 -c 'import http.server' >/dev/null 2>&1") != 0)
			return;
		bAvailable = true;
		const std::string output = Work.File("server.txt");
		Pid = fork();
		if (Pid == 0)
		{
			const std::string port = std::to_string(Port);
			// Unbuffered, so its "Serving HTTP on" line reaches the file as it is printed.
			freopen(output.c_str(), "w", stdout);
			dup2(STDOUT_FILENO, STDERR_FILENO);
			execlp("python3", "python3", "-u", "-m", "http.server", port.c_str(), "--bind", "127.0.0.1", "--directory",
			       folder.c_str(), static_cast<char*>(nullptr));
			_exit(127);
		}
		const std::string where = "python3 -m http.server on " + Host();
		const std::string why = testsupport::WaitForReadyLine(Pid, output, "Serving HTTP on ");
		if (!why.empty())
			ADD_FAILURE() << where << ": " << why;
		else if (!Connects(Port))
			ADD_FAILURE() << where << " said it serves, but its port does not answer";
		else
			bRunning = true;
	}
	~PythonServer()
	{
		if (Pid > 0)
		{
			kill(Pid, SIGTERM);
			waitpid(Pid, nullptr, 0);
		}
	}
	bool Available() const { return bAvailable; }
	bool Running() const { return bRunning; }
	std::string Host() const { return "127.0.0.1:" + std::to_string(Port); }

private:
	testsupport::TempDir Work;
	int Port = -1;
	pid_t Pid = -1;
	bool bAvailable = false;
	bool bRunning = false;
};

class RealServer : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A megabyte of every byte value, so a shifted or cut body cannot pass.
		for (int i = 0; i < (1 << 20); ++i)
			Big.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
		Served.Write("big.bin", Big);
		Served.Write("hello.txt", "hello from a real server\n");
		Served.Write("folder/inner.txt", "inner");
		Server = std::make_unique<PythonServer>(Served.Path());
		if (!Server->Available())
			GTEST_SKIP() << "python3's http.server is not available";
		ASSERT_TRUE(Server->Running());
		Host = Server->Host();
	}

	NHTTPMsg Request(const char* path, const std::string* localFile)
	{
		NHTTPMsg msg;
		msg.Status = 1;
		msg.RequestType = 1;
		msg.Host = Host.c_str();
		msg.RequestPath = path;
		msg.Referer = "RealServerTest";
		if (localFile != nullptr)
			msg.LocalFile = localFile->c_str();
		return msg;
	}

	std::string Big;
	testsupport::TempDir Served;
	testsupport::TempDir Local;
	std::unique_ptr<PythonServer> Server;
	std::string Host;
};

} // namespace

TEST_F(RealServer, FileRequestsMoveOnlyTheWholeFileAskedFor)
{
	struct Case
	{
		const char* Name;
		const char* Path;
		std::string PartBefore; // a part file left by an earlier run, when not empty
		bool bMoved;
		int Status;
		std::string Location;
	};
	const Case cases[] = {
	    {"a megabyte", "/big.bin", "", true, 200, ""},
	    {"resume ignored by the server: the whole file restarts the part", "/big.bin", Big.substr(0, 1000), true, 200,
	     ""},
	    {"missing file: 404 page", "/absent.bin", "", false, 404, ""},
	    {"folder without its slash: 301", "/folder", "", false, 301, "/folder/"},
	};
	for (const Case& c : cases)
	{
		const std::string local = Local.File("download.bin");
		std::remove(local.c_str());
		std::remove((local + ".part").c_str());
		if (!c.PartBefore.empty())
			Local.Write("download.bin.part", c.PartBefore);
		NHTTPMsg msg = Request(c.Path, &local);
		msg.bResume = !c.PartBefore.empty();
		msg.ResumeFrom = static_cast<int>(c.PartBefore.size());
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);

		EXPECT_EQ(recorder.ReplyStatus, c.Status) << c.Name;
		EXPECT_EQ(recorder.Location, c.Location) << c.Name;
		if (c.bMoved)
		{
			EXPECT_EQ(recorder.Count("fail"), 0) << c.Name;
			EXPECT_TRUE(testsupport::ReadFile(local) == Big) << c.Name << ": the file arrives byte for byte";
		}
		else
		{
			EXPECT_EQ(recorder.Count("fail"), 1) << c.Name;
			EXPECT_FALSE(testsupport::Exists(local)) << c.Name << ": an error page is never the file";
		}
	}
}

TEST_F(RealServer, TextRequestsDeliverTheBodyWithTheStatus)
{
	struct Case
	{
		const char* Name;
		const char* Path;
		int Status;
		std::string Body; // the start of the body
	};
	const Case cases[] = {
	    {"a text file", "/hello.txt", 200, "hello from a real server\n"},
	    {"a 404 page is still delivered", "/absent.txt", 404, "<!DOCTYPE HTML"},
	};
	for (const Case& c : cases)
	{
		NHTTPMsg msg = Request(c.Path, nullptr);
		Recorder recorder;
		recorder.Attach(msg);
		RunToEnd(msg);
		EXPECT_EQ(recorder.ReplyStatus, c.Status) << c.Name;
		EXPECT_EQ(recorder.Count("complete"), 1) << c.Name;
		EXPECT_EQ(recorder.Body.substr(0, c.Body.size()), c.Body) << c.Name;
	}
}
