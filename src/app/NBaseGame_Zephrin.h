#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class NHTTPMsg;
struct NZephrinPost;

// How one post of the online request exchange ended.
enum class EZephrinReply : uint8_t
{
	HandshakeDone, // the handshake post was answered
	RequestDone,   // the post of the caller's fields was answered
	Failed,        // no connection, nothing received in time, or no request thread
};

// One reply as a request thread left it for the main thread.
struct NZephrinReply
{
	// The exchange the post belonged to.
	uint32_t Generation = 0;
	EZephrinReply Kind = EZephrinReply::Failed;
	// False when the client delivered no body at all.
	bool bHasBody = false;
	// The body up to its first zero byte and never past the length the client reported; always
	// zero-terminated, whatever the reply's content type.
	std::string Body;
};

// Hands the exchange's replies from the HTTP request threads to the main thread. The request threads
// only append to the queue under its lock; the main thread launches posts and takes the replies in the
// order they arrived. The queue owns what a launched post needs until its reply was taken, the request's
// mutex included, and its destructor waits for every launched post to report, so no request thread is
// left with a pointer into a game that is gone.
class NZephrinReplyQueue
{
public:
	NZephrinReplyQueue() = default;
	~NZephrinReplyQueue();
	NZephrinReplyQueue(const NZephrinReplyQueue&) = delete;
	NZephrinReplyQueue& operator=(const NZephrinReplyQueue&) = delete;

	// Main thread. Points msg's completion and failure handlers and their user data at this queue,
	// tagged with the generation and the kind a completion reports, and starts the request. False when
	// the client started no thread; a Failed reply of that generation is queued then instead.
	bool Launch(NHTTPMsg& msg, uint32_t generation, EZephrinReply onComplete);
	// Main thread. Every queued reply in arrival order; frees what their posts held.
	std::vector<NZephrinReply> TakeAll();
	// Posts launched whose reply has not arrived yet.
	int GetPendingCount();

private:
	static void OnComplete(char* body, int length, void* post);
	static void OnFail(void* post);
	// Any thread: appends the reply of post and counts the post as done.
	void Push(NZephrinPost* post, EZephrinReply kind, const char* body, int length);

	std::mutex Mutex;
	std::condition_variable AllReported;
	// Replies with the posts they came from, in arrival order.
	std::vector<std::pair<NZephrinPost*, NZephrinReply>> Replies;
	int Pending = 0;
};
