#pragma once

#include <ctime>

// The processor time of the calling thread in seconds: on a shared machine it leaves out the time
// other work takes, so batches timed in turn compare fairly whatever the load.
inline double ThreadSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
