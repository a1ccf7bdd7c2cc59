#include "support/OwnProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

void RunInOwnProcess(const std::function<void()>& body)
{
	// Nothing buffered before the fork may be written twice.
	std::fflush(stdout);
	std::fflush(stderr);
	const pid_t child = fork();
	ASSERT_NE(child, -1) << "fork: " << std::strerror(errno);
	if (child == 0)
	{
		body();
		// exit, not _exit: the child ends as the case run alone ends, through the static destructors and a
		// sanitizer's leak check, and its buffered output is written.
		std::exit(testing::Test::HasFailure() ? 1 : 0);
	}
	int status = 0;
	while (waitpid(child, &status, 0) == -1)
		if (errno != EINTR)
		{
			ADD_FAILURE() << "waitpid: " << std::strerror(errno);
			return;
		}
	if (WIFSIGNALED(status))
	{
		const int number = WTERMSIG(status);
		ADD_FAILURE() << "the case's own process died of signal " << number << " (" << strsignal(number) << ")";
		return;
	}
	const int exitStatus = WEXITSTATUS(status);
	EXPECT_EQ(exitStatus, 0) << "the case's own process failed (its failures are printed above)";
}

} // namespace testsupport
