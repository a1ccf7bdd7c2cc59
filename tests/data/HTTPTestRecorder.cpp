/*
 * Turns a request's callbacks into a log that a test can inspect. Attach points the message's
 * callbacks and user pointers at one Recorder; when a callback runs, it locks that recorder,
 * appends its event name and copies out what it was given. Count and Statuses take the same lock,
 * so a test may call them while the request thread is still reporting.
 */
#include "HTTPTestRecorder.h"

#include "data/NHTTPMgr.h"

namespace nettest
{

namespace
{

// The rename callback carries no user pointer; the tests run one request at a time.
Recorder* gRenameRecorder = nullptr;

// Reads the running request's status and Location, as a caller's callback does.
void RecordReply(Recorder* r)
{
	// Writes to r without locking, so the caller must already hold r->Mutex.
	const NHTTPMsg* running = NHTTPMgr::GetRunningRequest();
	if (running == nullptr)
		return;
	r->ReplyStatus = running->ReplyStatus;
	if (const NHashedString* location = running->ResponseHeaders(NHashedString("Location")))
		r->Location = location->getString() != nullptr ? location->getString() : "";
}

void OnComplete(char* body, int totalSize, void* user)
{
	Recorder* r = static_cast<Recorder*>(user);
	std::lock_guard<std::mutex> lock(r->Mutex);
	r->Events.push_back("complete");
	RecordReply(r);
	r->TotalSize = totalSize;
	r->bBodyNull = body == nullptr;
	// Copying by length keeps zero bytes inside the body.
	if (body != nullptr && totalSize > 0)
		r->Body.assign(body, static_cast<size_t>(totalSize));
	// For a body of 5 bytes this reads body[5]. The unsigned cast keeps 0xFF at 255, apart from
	// the -1 that means not read.
	if (body != nullptr && r->bReadTerminator)
		r->Terminator = static_cast<unsigned char>(body[totalSize > 0 ? totalSize : 0]);
}

void OnTimeout(void* user)
{
	Recorder* r = static_cast<Recorder*>(user);
	std::lock_guard<std::mutex> lock(r->Mutex);
	r->Events.push_back("timeout");
}

void OnFail(void* user)
{
	Recorder* r = static_cast<Recorder*>(user);
	std::lock_guard<std::mutex> lock(r->Mutex);
	r->Events.push_back("fail");
	RecordReply(r);
	if (const NHTTPMsg* running = NHTTPMgr::GetRunningRequest())
		r->Failure = running->Failure;
}

void OnProgress(int done, int total, void* user, int status)
{
	Recorder* r = static_cast<Recorder*>(user);
	std::lock_guard<std::mutex> lock(r->Mutex);
	r->Events.push_back("progress");
	r->Reports.push_back({done, total, status});
}

void OnRename(NString destination, NString partFile)
{
	Recorder* r = gRenameRecorder;
	if (r == nullptr)
		return;
	std::lock_guard<std::mutex> lock(r->Mutex);
	r->Events.push_back("rename");
	r->RenameDestination = destination.getString();
	r->RenamePart = partFile.getString();
}

} // namespace

void Recorder::Attach(NHTTPMsg& msg)
{
	// The message and this global hold bare pointers, so the recorder must outlive the request.
	gRenameRecorder = this;
	msg.CompleteCallback = &OnComplete;
	msg.TimeoutCallback = &OnTimeout;
	msg.FailCallback = &OnFail;
	msg.ProgressCallback = &OnProgress;
	msg.CompleteUserData = this;
	msg.TimeoutUserData = this;
	msg.FailUserData = this;
	msg.ProgressUserData = this;
}

NHTTPRenameCallback Recorder::RenameCallback()
{
	return &OnRename;
}

int Recorder::Count(const std::string& event)
{
	// The mutex is not recursive: calling this with Mutex already held would deadlock.
	std::lock_guard<std::mutex> lock(Mutex);
	int count = 0;
	for (const std::string& e : Events)
		count += e == event ? 1 : 0;
	return count;
}

std::vector<int> Recorder::Statuses()
{
	std::lock_guard<std::mutex> lock(Mutex);
	std::vector<int> statuses;
	for (const Progress& p : Reports)
		statuses.push_back(p.Status);
	return statuses;
}

} // namespace nettest
