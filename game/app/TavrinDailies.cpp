// The daily-challenge requests: a form post to the online request service, whose XML reply goes to
// the handler the caller chose. The posts run on HTTP request threads; their replies wait in
// DailiesReplies until the main thread's frame hands them to the handlers, so the stored handler and
// the console are only touched on the main thread.
#include "app/TavrinDailies.h"

#include "app/TavrinGame.h"

#include "core/NLog.h"
#include "data/NHTTPMsg.h"
#include "data/NSXMLElement.h"
#include "data/NURLEncoder.h"

namespace
{

const char* const DailiesPath = "/dailies/index.php";
const char* const DailiesReferer = "TavrinDailies";
const char* const DailiesContentType = "application/x-www-form-urlencoded";
const char* const DailiesContext = "drellwick_client";
constexpr float DailiesTimeoutSeconds = 10.0f;

const char* OrEmpty(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

} // namespace

void TavrinDailies::OpenTavrinDailiesRequest(NUtilMap<NString, NString> form, DailiesCallback callback)
{
	dailiesReplyCallback.store(callback);
	form[NString("context")] = NString(DailiesContext);
	form[NString("id_client")] = Game.GetHashedComputerName();

	NString body;
	NURLEncoder::AllocURLEncodedPOSTData(form, body);
	NHTTPMsg msg;
	msg.Status = 1;
	msg.RequestType = 2;
	msg.Host = OrEmpty(Game.ZephrinHost);
	msg.RequestPath = DailiesPath;
	msg.Referer = DailiesReferer;
	msg.ContentType = DailiesContentType;
	msg.Data = OrEmpty(body);
	msg.DataLength = body.GetLength() > 0 ? body.GetLength() : 0;
	msg.Timeout = DailiesTimeoutSeconds;
	// Every dailies post belongs to one exchange: a second request does not drop the first one's reply,
	// which goes to whatever handler is stored when it arrives.
	if (!DailiesReplies.Launch(msg, 0, EZephrinReply::RequestDone))
		NLogDevError("Dailies: no request thread could be started; the request fails");
}

void TavrinDailies::OnTavrinDailiesRequestOpened(char* data, int, void* user)
{
	TavrinGame* game = static_cast<TavrinGame*>(user);
	if (game == nullptr)
		return;
	game->DebuggerHook();
	NSXMLElement element;
	element.Parse(data);
	// Taken and cleared in one step: a handler that sends a new request keeps that request's handler.
	DailiesCallback callback = game->dailies.dailiesReplyCallback.exchange(nullptr);
	if (callback != nullptr)
		callback(element, game);
}

void TavrinDailies::OnTavrinDailiesConnectionFailed(void* user)
{
	TavrinGame* game = static_cast<TavrinGame*>(user);
	if (game == nullptr)
		return;
	game->DebuggerHook();
	game->Console.ConsoleLog("TAVRIN DAILIES CONNECTION FAILED.");
	game->dailies.dailiesReplyCallback.store(nullptr);
}

void TavrinDailies::PumpDailiesReplies()
{
	std::vector<NZephrinReply> replies = DailiesReplies.TakeAll();
	for (NZephrinReply& reply : replies)
	{
		if (reply.Kind == EZephrinReply::Failed || !reply.bHasBody)
		{
			OnTavrinDailiesConnectionFailed(&Game);
			continue;
		}
		OnTavrinDailiesRequestOpened(reply.Body.data(), static_cast<int>(reply.Body.size()), &Game);
	}
}

void TavrinDailies::CC_TavrinDailies(NUtilVector<char*>& words, void*)
{
	TavrinGame* game = TavrinGame::GetInstance();
	if (words.Count < 2 || words.Data[1] == nullptr)
	{
		game->Console.ConsoleLog("\"daily\" command requires action");
		return;
	}
	const NString action(words.Data[1]);
	NUtilMap<NString, NString> form;
	if (action ^ "Check")
		form[NString("action")] = NString("canclaimdaily");
	else if (action ^ "Claim")
		form[NString("action")] = NString("claimdaily");
	else
		return;
	game->dailies.OpenTavrinDailiesRequest(form, &TavrinDailies::DEBUG_DailiesCallback);
}

void TavrinDailies::DEBUG_DailiesCallback(NSXMLElement& element, void*)
{
	DEBUG_DailiesCallback_RecConsoleLog(element, 0);
}

void TavrinDailies::DEBUG_DailiesCallback_RecConsoleLog(NSXMLElement element, int depth)
{
	// The same dump as the online exchange's replies: attributes, content, then each child indented.
	NBaseGame::DEBUG_ZephCallback_RecConsoleLog(element, depth);
}
