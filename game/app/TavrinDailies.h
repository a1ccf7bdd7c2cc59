#pragma once

// The daily-challenge requests of the game: form posts to the online request service, whose replies
// the main thread's frame hands to the handler the caller chose.
#include "app/NBaseGame_Zephrin.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

#include <atomic>

class NSXMLElement;
class TavrinGame;

class TavrinDailies
{
public:
	explicit TavrinDailies(TavrinGame& game) : Game(game) {}

	typedef void (*DailiesCallback)(NSXMLElement& reply, void* game);
	// Main thread. Stores the handler (replacing an earlier one), completes the form with "context" and
	// "id_client" and posts it to "/dailies/index.php" on ZephrinHost.
	void OpenTavrinDailiesRequest(NUtilMap<NString, NString> form, DailiesCallback callback);
	// Run on the main thread by PumpDailiesReplies (user: the game): the reply goes to the stored handler,
	// which is taken (and so cleared) at once; a failure logs "TAVRIN DAILIES CONNECTION FAILED." and
	// drops the handler.
	static void OnTavrinDailiesRequestOpened(char* data, int length, void* user);
	static void OnTavrinDailiesConnectionFailed(void* user);
	// Main thread, once per frame: handles every dailies reply that arrived, in arrival order.
	void PumpDailiesReplies();
	// The console command "daily": check | claim.
	static void CC_TavrinDailies(NUtilVector<char*>& words, void* userData);
	// The command's reply handler: dumps the reply to the console.
	static void DEBUG_DailiesCallback(NSXMLElement& element, void* user);
	// Console lines of an element at depth (four blanks each), cut to 255 characters.
	static void DEBUG_DailiesCallback_RecConsoleLog(NSXMLElement element, int depth);
	// The handler of the request in flight; null when none waits.
	std::atomic<DailiesCallback> dailiesReplyCallback{nullptr};
	// The dailies replies on their way from the request threads to the main thread.
	NZephrinReplyQueue DailiesReplies;

private:
	TavrinGame& Game;
};
