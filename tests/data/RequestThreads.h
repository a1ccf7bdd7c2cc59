#pragma once

struct NHTTPMsg;

// Waiting for the HTTP client's request threads in tests. A request's callbacks reach the test's own
// objects (a recorder, a server's script, a game), and the client offers no way to stop a request, so
// a test lets every request end before those objects go, whatever the outcome.
namespace nettest
{

// Waits until no request thread runs. A request still running after a minute (its time limits are a
// few seconds; a minute leaves room for a loaded machine or an emulator) fails the running test, and
// the wait goes on; one still running after five minutes ends the test program with a message, since
// nothing after it could run safely. Returns whether the threads ended within the minute.
bool AwaitRequestThreads();

// Launches msg and waits for it as above, then destroys the request's mutex, which the client leaves
// to its caller. Returns only once no request runs, also when the test has failed.
void RunToEnd(NHTTPMsg& msg);

} // namespace nettest
