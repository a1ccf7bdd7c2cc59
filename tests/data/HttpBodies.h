#pragma once

#include <string>

// Building replies for a loopback server and reading the requests it recorded, for the tests of
// every client that posts a form (the dailies, the account service).
namespace nettest
{

// A whole HTTP reply: status 200, the content type, the body's length, "Connection: close", the body.
std::string Reply(const std::string& body, const char* type = "text/xml");
// The body of a recorded POST: the Content-Length bytes after the header; "<no body>" without one.
std::string BodyOf(const std::string& request);
// A form body with its %-escapes and '+' decoded, as the client's encoder reads it back.
std::string Decoded(const std::string& body);

} // namespace nettest
