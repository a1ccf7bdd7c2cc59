/*
 * Makes a test wait for its HTTP request threads, by watching the client's thread count, so
 * callbacks cannot outlive the objects they use.
 */
#include "RequestThreads.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/NPlatform.h"
#include "data/NHTTPMgr.h"
#include "support/LoopbackServer.h"

namespace nettest
{

namespace
{

bool NoRequestRuns()
{
	return NHTTPMgr::GetThreadCount() == 0;
}

} // namespace

bool AwaitRequestThreads()
{
	if (WaitUntil(NoRequestRuns, 60.0))
		return true;
	ADD_FAILURE() << "a request thread still runs after a minute";
	// Another 240 seconds make five minutes in all; threads that end in this time still give
	// false, as the test has already failed.
	if (WaitUntil(NoRequestRuns, 240.0))
		return false;
	std::fprintf(stderr, "a request thread still runs after five minutes; its callbacks would reach freed "
	                     "objects, so the test program stops here\n");
	std::fflush(stderr);
	std::abort();
}

void RunToEnd(NHTTPMsg& msg)
{
	NMutex* mutex = NHTTPMgr::LaunchHTTPThread(msg);
	ASSERT_NE(mutex, nullptr) << "the request should start";
	AwaitRequestThreads();
	EXPECT_FALSE(NHTTPMgr::ThreadsAreActive());
	// The count falls as the thread's last step; the mutex is free again before that.
	mutex->Lock();
	mutex->Unlock();
	delete mutex;
}

} // namespace nettest
