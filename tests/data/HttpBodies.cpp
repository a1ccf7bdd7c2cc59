/*
 * Builds and takes apart HTTP text with plain string searches, enough for well-formed test
 * traffic.
 */
#include "HttpBodies.h"

#include <cstdlib>

#include "data/NURLEncoder.h"

namespace nettest
{

std::string Reply(const std::string& body, const char* type)
{
	return std::string("HTTP/1.1 200 OK\r\nContent-Type: ") + type +
	       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string BodyOf(const std::string& request)
{
	const size_t end = request.find("\r\n\r\n");
	const size_t length = request.find("Content-Length: ");
	if (end == std::string::npos || length == std::string::npos)
		return "<no body>";
	// Skips the 4 bytes of the blank line and the 16 of "Content-Length: "; substr returns less
	// when fewer bytes arrived.
	return request.substr(end + 4, static_cast<size_t>(std::atoi(request.c_str() + length + 16)));
}

std::string Decoded(const std::string& body)
{
	char* out = nullptr;
	int length = 0;
	NURLEncoder::Decode(body.c_str(), static_cast<int>(body.size()), out, length);
	const std::string text(out, static_cast<size_t>(length));
	// The decoded buffer belongs to this function; text has copied it by length.
	delete[] out;
	return text;
}

} // namespace nettest
