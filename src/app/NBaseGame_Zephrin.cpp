#include "app/NBaseGame_Zephrin.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include <SDL.h>

#include "app/NBaseGame.h"
#include "core/NHashedString.h"
#include "core/NPlatform.h"
#include "core/NLog.h"
#include "data/NHTTPMgr.h"
#include "data/NHTTPMsg.h"
#include "data/NURLEncoder.h"
#include "data/NZephrinHelper.h"

// What a launched post needs until its reply was taken: the queue it reports to, its exchange, the kind
// its completion means and the request's mutex, which the client leaves to its caller.
struct NZephrinPost
{
	NZephrinReplyQueue* Queue = nullptr;
	uint32_t Generation = 0;
	EZephrinReply OnComplete = EZephrinReply::Failed;
	NMutex* RequestMutex = nullptr;
};

namespace
{

const char* const ZephrinPath = "/zeph/dev/index.php";
const char* const ZephrinReferer = "Zephrin";
const char* const ZephrinContentType = "application/x-www-form-urlencoded";
const char* const ZephrinContext = "drellwick_client";
constexpr float ZephrinTimeoutSeconds = 10.0f;
// Console lines of the reply dump: 255 characters and the terminator.
constexpr int DumpLineBytes = 256;

const char* OrEmpty(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

// The value of attribute of the element child inside the document element "zephrin", or the empty text.
NString ReadZephrinAttribute(const NSXMLElement& document, const char* child, const char* attribute)
{
	const NSXMLElement* zephrin = document.Children(NString("zephrin"));
	if (zephrin == nullptr)
		return NString();
	const NSXMLElement* element = zephrin->Children(NString(child));
	if (element == nullptr)
		return NString();
	const NString* value = element->Attributes(NString(attribute));
	return value != nullptr ? *value : NString();
}

// Encodes the form and starts one post of the current exchange; a completion reports kind.
void SendZephrinPost(NBaseGame& game, const NUtilMap<NString, NString>& form, EZephrinReply kind)
{
	NString body;
	NURLEncoder::AllocURLEncodedPOSTData(form, body);
	NHTTPMsg msg;
	msg.Status = 1;
	msg.RequestType = 2;
	msg.Host = OrEmpty(game.ZephrinHost);
	msg.RequestPath = ZephrinPath;
	msg.Referer = ZephrinReferer;
	msg.ContentType = ZephrinContentType;
	msg.Data = OrEmpty(body);
	msg.DataLength = body.GetLength() > 0 ? body.GetLength() : 0;
	msg.Timeout = ZephrinTimeoutSeconds;
	if (!game.ZephrinReplies.Launch(msg, game.ZephrinGeneration, kind))
		NLogDevError("Zephrin: no request thread could be started; the exchange fails");
}

} // namespace

// ---- The reply queue ----

NZephrinReplyQueue::~NZephrinReplyQueue()
{
	{
		// Every launched post reports exactly once (completion or failure), at the latest when the
		// client's time limit has passed.
		std::unique_lock<std::mutex> lock(Mutex);
		AllReported.wait(lock, [this] { return Pending == 0; });
	}
	(void)TakeAll();
}

bool NZephrinReplyQueue::Launch(NHTTPMsg& msg, uint32_t generation, EZephrinReply onComplete)
{
	NZephrinPost* post = new NZephrinPost;
	post->Queue = this;
	post->Generation = generation;
	post->OnComplete = onComplete;
	msg.CompleteCallback = &NZephrinReplyQueue::OnComplete;
	msg.CompleteUserData = post;
	msg.FailCallback = &NZephrinReplyQueue::OnFail;
	msg.FailUserData = post;
	msg.TimeoutCallback = nullptr;
	{
		std::lock_guard<std::mutex> lock(Mutex);
		++Pending;
	}
	NMutex* requestMutex = NHTTPMgr::LaunchHTTPThread(msg);
	if (requestMutex == nullptr)
	{
		// No thread will ever report: the exchange ends as a failed connection.
		Push(post, EZephrinReply::Failed, nullptr, 0);
		return false;
	}
	{
		// Read by TakeAll on this same thread, so even a reply that arrived already finds it.
		std::lock_guard<std::mutex> lock(Mutex);
		post->RequestMutex = requestMutex;
	}
	return true;
}

std::vector<NZephrinReply> NZephrinReplyQueue::TakeAll()
{
	std::vector<std::pair<NZephrinPost*, NZephrinReply>> taken;
	{
		std::lock_guard<std::mutex> lock(Mutex);
		taken.swap(Replies);
	}
	std::vector<NZephrinReply> replies;
	replies.reserve(taken.size());
	for (std::pair<NZephrinPost*, NZephrinReply>& entry : taken)
	{
		NZephrinPost* post = entry.first;
		if (post->RequestMutex != nullptr)
		{
			// The request thread holds its mutex while it runs the callbacks; once it is free again
			// the thread no longer uses it.
			post->RequestMutex->Lock();
			post->RequestMutex->Unlock();
			delete post->RequestMutex;
		}
		delete post;
		replies.push_back(std::move(entry.second));
	}
	return replies;
}

int NZephrinReplyQueue::GetPendingCount()
{
	std::lock_guard<std::mutex> lock(Mutex);
	return Pending;
}

void NZephrinReplyQueue::OnComplete(char* body, int length, void* data)
{
	NZephrinPost* post = static_cast<NZephrinPost*>(data);
	post->Queue->Push(post, post->OnComplete, body, length);
}

void NZephrinReplyQueue::OnFail(void* data)
{
	NZephrinPost* post = static_cast<NZephrinPost*>(data);
	post->Queue->Push(post, EZephrinReply::Failed, nullptr, 0);
}

void NZephrinReplyQueue::Push(NZephrinPost* post, EZephrinReply kind, const char* body, int length)
{
	// Runs on a request thread: only standard containers here, nothing of the engine.
	NZephrinReply reply;
	reply.Generation = post->Generation;
	reply.Kind = kind;
	if (body != nullptr)
	{
		// Only text replies carry a terminator, so the length bounds the copy; the copy gets one
		// whatever the content type was.
		reply.bHasBody = true;
		if (length > 0)
			reply.Body.assign(body, strnlen(body, static_cast<size_t>(length)));
	}
	std::lock_guard<std::mutex> lock(Mutex);
	Replies.emplace_back(post, std::move(reply));
	--Pending;
	AllReported.notify_all();
}

// ---- The exchange ----

void NBaseGame::OpenZephrinRequest(NUtilMap<NString, NString> params, ZephrinCallback callback)
{
	ZephrinRequestParams = params;
	ZephrinRequestCallback = callback;
	++ZephrinGeneration;

	NUtilMap<NString, NString> form;
	form[NString("action")] = NString("handshake");
	form[NString("context")] = NString(ZephrinContext);
	form[NString("id_client")] = GetHashedComputerName();
	SendZephrinPost(*this, form, EZephrinReply::HandshakeDone);
}

void NBaseGame::CloseZephrinRequest(NString key)
{
	NUtilMap<NString, NString> form;
	form[NString("context")] = NString(ZephrinContext);
	form[NString("id_client")] = GetHashedComputerName();
	form[NString("key_act")] = key;
	for (NUtilMapIter<NString, NString> it(ZephrinRequestParams); it.IsValid(); it.next())
		form[it.GetKey()] = it.GetValue();
	SendZephrinPost(*this, form, EZephrinReply::RequestDone);
	ZephrinRequestParams.clear();
}

void NBaseGame::OnZephrinRequestOpened(char* reply, int, void* user)
{
	NBaseGame* game = static_cast<NBaseGame*>(user);
	if (game == nullptr)
		return;
	game->DebuggerHook();
	NSXMLElement document;
	document.Parse(reply);
	// A reply without the key still gets the second post: the service decides what an empty key means.
	game->CloseZephrinRequest(ReadZephrinAttribute(document, "zeph_action", "key"));
}

void NBaseGame::OnZephrinRequestClosed(char* reply, int, void* user)
{
	NBaseGame* game = static_cast<NBaseGame*>(user);
	if (game == nullptr)
		return;
	game->DebuggerHook();
	NSXMLElement document;
	document.Parse(reply);
	// Cleared before the call, so that an exchange the callback opens keeps its own callback.
	ZephrinCallback callback = game->ZephrinRequestCallback;
	game->ZephrinRequestCallback = nullptr;
	if (callback != nullptr)
		callback(document, game);
}

void NBaseGame::OnZephrinConnectionFailed(void* user)
{
	NBaseGame* game = static_cast<NBaseGame*>(user);
	if (game == nullptr)
		return;
	game->DebuggerHook();
	game->Console.ConsoleLog("ZEPHRIN CONNECTION FAILED.");
	game->ZephrinRequestParams.clear();
	game->ZephrinRequestCallback = nullptr;
}

void NBaseGame::PumpZephrinReplies()
{
	std::vector<NZephrinReply> replies = ZephrinReplies.TakeAll();
	for (NZephrinReply& reply : replies)
	{
		// Tested reply by reply: a handler may open a new exchange, which replaces the one the rest of
		// the batch belongs to.
		if (reply.Generation != ZephrinGeneration)
		{
			NLogf("Zephrin: a reply of replaced exchange %u dropped", reply.Generation);
			continue;
		}
		char* body = reply.bHasBody ? reply.Body.data() : nullptr;
		const int length = static_cast<int>(reply.Body.size());
		switch (reply.Kind)
		{
		case EZephrinReply::HandshakeDone:
			OnZephrinRequestOpened(body, length, this);
			break;
		case EZephrinReply::RequestDone:
			OnZephrinRequestClosed(body, length, this);
			break;
		case EZephrinReply::Failed:
			OnZephrinConnectionFailed(this);
			break;
		}
	}
}

// ---- The console command ----

void NBaseGame::CC_Zephrin(NUtilVector<char*>& args, void*)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const int id = game->GetZephrinID();
	if (id == 0)
	{
		game->Console.ConsoleLogf("Error: %s does not specify a Vatch ID.", game->GetProjectName());
		return;
	}
	if (args.Count < 2 || args.Data[1] == nullptr)
	{
		game->Console.ConsoleLog("\"zephrin\" command requires action");
		return;
	}
	char idText[16];
	std::snprintf(idText, sizeof(idText), "%d", id);
	const NString action(args.Data[1]);
	NUtilMap<NString, NString> fields;
	if (action ^ "Create")
	{
		fields[NString("action")] = NString("createevent");
		fields[NString("id_game")] = NString(idText);
		fields[NString("id_event")] = NString("2");
		fields[NString("id_award")] = NString("4");
		fields[NString("uses")] = NString("15");
		fields[NString("%player")] = NString("Placeholdermans");
		fields[NString("%thing")] = NString("a shambling horror");
		fields[NString("%loot")] = NString("500 gold coins");
		game->OpenZephrinRequest(fields, &NBaseGame::DEBUG_ZephCallback);
	}
	else if (action ^ "Redeem")
	{
		fields[NString("action")] = NString("redeemcode");
		fields[NString("id_game")] = NString(idText);
		fields[NString("key_code")] = NZephrinHelper::GetZephrinKeyCode(nullptr);
		game->OpenZephrinRequest(fields, &NBaseGame::DEBUG_ZephCallback);
	}
}

void NBaseGame::DEBUG_ZephCallback(NSXMLElement& reply, void*)
{
	DEBUG_ZephCallback_RecConsoleLog(reply, 0);
	const NString url = ReadZephrinAttribute(reply, "zeph_event", "url");
	if (!url.IsEmpty())
		NZephrinHelper::SetZephrinURL(nullptr, url);
}

void NBaseGame::DEBUG_ZephCallback_RecConsoleLog(NSXMLElement element, int depth)
{
	NBaseGame* game = GetInstance();
	if (game == nullptr)
		return;
	const int indent = depth * 4;
	char line[DumpLineBytes];
	for (NUtilMapIter<NString, NString> it(element.Attributes); it.IsValid(); it.next())
	{
		std::snprintf(line, sizeof(line), "%*s%s: %s", indent, "", OrEmpty(it.GetKey()), OrEmpty(it.GetValue()));
		game->Console.ConsoleLog(line);
	}
	if (!element.Content.IsEmpty())
	{
		std::snprintf(line, sizeof(line), "%*s%s", indent, "", OrEmpty(element.Content));
		game->Console.ConsoleLog(line);
	}
	for (NUtilMapIter<NSXMLElement, NString> it(element.Children); it.IsValid(); it.next())
	{
		std::snprintf(line, sizeof(line), "%*s[%s]", indent, "", OrEmpty(it.GetKey()));
		game->Console.ConsoleLog(line);
		DEBUG_ZephCallback_RecConsoleLog(it.GetValue(), depth + 1);
	}
}
