#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/NString.h"
#include "data/NHTTPMsg.h"

namespace nettest
{

// Records what a request's callbacks report, in order. The callbacks run on the request thread.
struct Recorder
{
	struct Progress
	{
		int Done;
		int Total;
		int Status;
		bool operator==(const Progress& other) const
		{
			return Done == other.Done && Total == other.Total && Status == other.Status;
		}
	};

	std::mutex Mutex;
	// "complete", "fail", "timeout", "progress", "rename" in call order.
	std::vector<std::string> Events;
	std::vector<Progress> Reports;
	bool bBodyNull = true;
	// The first TotalSize bytes of the body.
	std::string Body;
	// The byte after them, read only when a test says a terminator is there.
	bool bReadTerminator = false;
	int Terminator = -1;
	int TotalSize = 0;
	// The reply's status and Location header as the completion or failure callback read them (-1 and
	// empty while neither ran).
	int ReplyStatus = -1;
	std::string Location;
	// Why the request failed, as the failure callback read it (-1 while it did not run).
	int Failure = -1;
	std::string RenameDestination;
	std::string RenamePart;

	// Sets every callback and user pointer of msg to this recorder.
	void Attach(NHTTPMsg& msg);
	// A rename callback that records into the recorder attached last.
	static NHTTPRenameCallback RenameCallback();
	int Count(const std::string& event);
	// Statuses of the progress reports in order.
	std::vector<int> Statuses();
};

} // namespace nettest
