#include "PatcherTestSupport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace patchertest
{

const char* const Credentials = "wexfold-usr:pQ7-vorn-k3y";

namespace
{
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

// The environment with the extra name=value texts replacing same-named entries.
std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
	std::vector<std::string> out;
	for (char** entry = environ; *entry != nullptr; ++entry)
	{
		const std::string text = *entry;
		const std::string name = text.substr(0, text.find('='));
		bool bReplaced = false;
		for (const std::string& e : extra)
			if (e.substr(0, e.find('=')) == name)
				bReplaced = true;
		if (!bReplaced)
			out.push_back(text);
	}
	out.insert(out.end(), extra.begin(), extra.end());
	return out;
}

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, int outFd)
{
	std::vector<std::string> env = Environment(environment);
	std::vector<char*> argv;
	for (const std::string& a : command)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);
	std::vector<char*> envp;
	for (std::string& e : env)
		envp.push_back(e.data());
	envp.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (outFd >= 0)
	{
		posix_spawn_file_actions_adddup2(&actions, outFd, 1);
		posix_spawn_file_actions_adddup2(&actions, outFd, 2);
	}
	else
	{
		posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	}
	pid_t pid = -1;
	if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
		pid = -1;
	posix_spawn_file_actions_destroy(&actions);
	return pid;
}

// The value of a string field in one JSON line of the server's log (null values give "").
std::string Field(const std::string& line, const std::string& name)
{
	const std::string key = "\"" + name + "\": \"";
	const size_t at = line.find(key);
	if (at == std::string::npos)
		return "";
	const size_t start = at + key.size();
	return line.substr(start, line.find('"', start) - start);
}
} // namespace

PatchServer::PatchServer(const std::string& folder, const std::string& modes)
{
	const std::string modesPath = Work.Write("modes.json", modes.empty() ? "{}" : modes);
	Work.Write("requests.log", "");
	const std::string outputPath = Work.File("server.txt");
	const int outFd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (outFd >= 0)
	{
		Pid = Spawn({"python3", testsupport::SourcePath("patcher/tests/PatchServer.py"),
		             std::to_string(TAVRIN_PATCH_TEST_PORT), folder, Work.File("requests.log"), modesPath, Credentials},
		            {}, outFd);
		close(outFd);
	}
	// The server says "listening" once its port is bound, then the port must answer; what failed is told.
	const std::string where =
	    "the patch server (PatchServer.py on 127.0.0.1:" + std::to_string(TAVRIN_PATCH_TEST_PORT) + ")";
	const std::string why = testsupport::WaitForReadyLine(Pid, outputPath, "listening");
	if (!why.empty())
		ADD_FAILURE() << where << ": " << why;
	else if (!Connects(TAVRIN_PATCH_TEST_PORT))
		ADD_FAILURE() << where << " said it was listening, but its port does not answer";
	else
		bRunning = true;
}

PatchServer::~PatchServer()
{
	if (Pid > 0)
	{
		kill(Pid, SIGTERM);
		waitpid(Pid, nullptr, 0);
	}
	// The port is free again before the next test binds it.
	for (int i = 0; i < 200 && Connects(TAVRIN_PATCH_TEST_PORT); ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::vector<PatchServer::Request> PatchServer::Requests() const
{
	std::vector<Request> out;
	const std::string log = testsupport::ReadFile(Work.File("requests.log"));
	size_t start = 0;
	while (start < log.size())
	{
		size_t end = log.find('\n', start);
		if (end == std::string::npos)
			end = log.size();
		const std::string line = log.substr(start, end - start);
		if (!line.empty())
			out.push_back(
			    {Field(line, "path"), Field(line, "referer"), Field(line, "authorization"), Field(line, "range")});
		start = end + 1;
	}
	return out;
}

std::string PatchList(const std::string& exe, const std::string& remotePath, const std::string& localPath,
                      const std::vector<FileEntry>& files)
{
	std::string text = "<?xml version=\"1.0\"?>\n<patchinfo exe=\"" + exe + "\" remotepath=\"" + remotePath +
	                   "\" localpath=\"" + localPath + "\"/>\n";
	for (const FileEntry& file : files)
	{
		text += "<patchfile";
		if (!file.Local.empty())
			text += " local=\"" + file.Local + "\"";
		if (!file.Remote.empty())
			text += " remote=\"" + file.Remote + "\"";
		if (!file.Checksum.empty())
			text += " checksum=\"" + file.Checksum + "\"";
		text += "/>\n";
	}
	return text;
}

std::string Checksum(const std::string& bytes)
{
	uint32_t value = 0;
	for (size_t i = 0; i < bytes.size(); ++i)
		value ^= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
	char text[16];
	std::snprintf(text, sizeof(text), "%08x", value);
	return text;
}

std::string Pattern(int size, int seed)
{
	std::string bytes;
	for (int i = 0; i < size; ++i)
		bytes.push_back(static_cast<char>((i * 7 + i / 251 + seed * 13) & 0xFF));
	return bytes;
}

std::vector<FailedDownload> FailedDownloads()
{
	return {
	    {"401", R"({"p1/a.bin": {"status": 401}})", "Download failed: the server answered HTTP 401."},
	    {"404", R"({"p1/a.bin": {"status": 404}})", "Download failed: the server answered HTTP 404."},
	    {"refused", nullptr,
	     "Download failed: could not connect to the patch server 127.0.0.1:" + std::to_string(TAVRIN_PATCH_TEST_PORT) +
	         "."},
	};
}

RunResult Run(const std::vector<std::string>& command, const std::vector<std::string>& environment, double seconds)
{
	// The output goes to a file, not a pipe: programs the run starts (the game, wine's server) may keep
	// the descriptor open long after the run has ended.
	RunResult result;
	testsupport::TempDir folder;
	const std::string outputPath = folder.File("output.txt");
	const int outFd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (outFd < 0)
		return result;
	const pid_t pid = Spawn(command, environment, outFd);
	close(outFd);
	if (pid <= 0)
		return result;
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	int status = 0;
	while (waitpid(pid, &status, WNOHANG) == 0)
	{
		if (std::chrono::steady_clock::now() > deadline)
		{
			kill(pid, SIGKILL);
			waitpid(pid, &status, 0);
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	result.Output = testsupport::ReadFile(outputPath);
	result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return result;
}

pid_t Start(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
	return Spawn(command, environment, -1);
}

bool WaitFor(pid_t pid, double seconds)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
	while (std::chrono::steady_clock::now() < deadline)
	{
		if (waitpid(pid, nullptr, WNOHANG) == pid)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

std::string Console::Row(int row) const
{
	const auto found = Rows.find(row);
	if (found == Rows.end())
		return "";
	std::string text = found->second;
	while (!text.empty() && text.back() == ' ')
		text.pop_back();
	return text;
}

int Console::AttributeAt(int row, int column) const
{
	const auto found = Attributes.find(row);
	if (found == Attributes.end() || static_cast<size_t>(column * 2 + 2) > found->second.size())
		return -1;
	return static_cast<int>(std::strtol(found->second.substr(static_cast<size_t>(column) * 2, 2).c_str(), nullptr, 16));
}

int Console::AttributeOf(int row, const std::string& text) const
{
	const size_t at = Row(row).find(text);
	return at == std::string::npos ? -1 : AttributeAt(row, static_cast<int>(at));
}

bool Console::Wrote(const std::string& text) const
{
	return Find(text) >= 0;
}

int Console::Find(const std::string& text, int from) const
{
	for (size_t i = static_cast<size_t>(from < 0 ? 0 : from); i < Transcript.size(); ++i)
		if (Transcript[i].find(text) != std::string::npos)
			return static_cast<int>(i);
	return -1;
}

Console ParseConsole(const std::string& output)
{
	Console console;
	size_t start = 0;
	while (start < output.size())
	{
		size_t end = output.find('\n', start);
		if (end == std::string::npos)
			end = output.size();
		const std::string line = output.substr(start, end - start);
		start = end + 1;
		if (line.rfind("W|", 0) == 0)
			console.Transcript.push_back(line.substr(2));
		else if (line.size() >= 5 && line[4] == '|' && (line[0] == 'T' || line[0] == 'A'))
		{
			const int row = std::atoi(line.substr(1, 3).c_str());
			(line[0] == 'T' ? console.Rows : console.Attributes)[row] = line.substr(5);
		}
	}
	return console;
}

} // namespace patchertest
