// The tests' wait for a helper process they start (a server on loopback): it ends when the helper says
// it is ready, and otherwise says whether the helper ended first or stayed silent.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace
{

// Runs script under sh with its standard output and error going to the file.
pid_t StartHelperScript(const std::string& script, const std::string& outputPath)
{
	const pid_t pid = fork();
	if (pid == 0)
	{
		if (freopen(outputPath.c_str(), "w", stdout) == nullptr)
			_exit(126);
		dup2(STDOUT_FILENO, STDERR_FILENO);
		execlp("sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
		_exit(127);
	}
	return pid;
}

void StopHelper(pid_t pid)
{
	if (pid > 0)
	{
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
}

TEST(HelperProcess, TheWaitEndsAtTheReadyLineOrSaysWhyNot)
{
	const struct
	{
		const char* Name;
		const char* Script;
		// What the helper has printed before the wait starts ("" for nothing awaited): a loaded machine
		// can take longer than a short wait to start the shell, and only output already there is certain
		// to be in the answer.
		const char* Printed;
		double Seconds;
		// What the answer holds ("" for ready) and whether the helper still runs after the wait.
		std::vector<std::string> Why;
		bool bRunning;
	} cases[] = {
	    {"ready after other output", "echo starting; sleep 1; echo ready; exec sleep 60", "", 60.0, {}, true},
	    {"ended first",
	     "echo 'bind: address in use' >&2; exit 3",
	     "",
	     60.0,
	     {"ended before it said \"ready\"", "exit status 3", "bind: address in use"},
	     false},
	    {"killed", "echo partial; kill -9 $$", "", 60.0, {"ended before", "signal 9", "partial"}, false},
	    {"silent", "echo starting; exec sleep 60", "starting", 0.5, {"still running", "after 0.5 s", "starting"}, true},
	};
	for (const auto& c : cases)
	{
		testsupport::TempDir folder;
		const std::string output = folder.File("output.txt");
		pid_t pid = StartHelperScript(c.Script, output);
		ASSERT_GT(pid, 0) << c.Name;
		const pid_t started = pid;
		if (*c.Printed != '\0')
		{
			const std::string printed = testsupport::WaitForReadyLine(pid, output, c.Printed);
			if (!printed.empty())
			{
				ADD_FAILURE() << c.Name << ": " << printed;
				StopHelper(pid);
				continue;
			}
		}
		const std::string why = testsupport::WaitForReadyLine(pid, output, "ready", c.Seconds);
		if (c.Why.empty())
		{
			EXPECT_EQ(why, "") << c.Name;
		}
		for (const std::string& part : c.Why)
			EXPECT_NE(why.find(part), std::string::npos) << c.Name << ": " << why;
		// An ended helper is reaped and its id forgotten; a running one is left to the caller to stop.
		EXPECT_EQ(pid, c.bRunning ? started : -1) << c.Name;
		if (c.bRunning)
		{
			EXPECT_EQ(waitpid(started, nullptr, WNOHANG), 0) << c.Name << ": still running";
		}
		StopHelper(pid);
	}
}

} // namespace
