#include "core/NLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/NCore.h"
#include "core/NLogger.h"

namespace
{

bool LoggingOn()
{
	// Late in shutdown the settings object may be gone; then nothing is logged.
	NCore* core = NCore::GetInstance();
	return core != nullptr && core->DoLogging();
}

void WriteLine(const char* line)
{
	NLogger* logger = NLogger::GetInstance();
	logger->SafeWrite(line);
	logger->OutWrite(line);
}

constexpr char DevErrorPrefix[] = "Dev Error: ";
constexpr size_t LineCapacity = 4096;

// Formats prefix + the formatted text into line (cut to its capacity).
void Format(char (&line)[LineCapacity], const char* prefix, const char* format, va_list args)
{
	const size_t prefixLength = std::strlen(prefix);
	std::memcpy(line, prefix, prefixLength + 1);
	std::vsnprintf(line + prefixLength, LineCapacity - prefixLength, format, args);
}

} // namespace

void NLog(const char* text)
{
	if (text == nullptr || !LoggingOn())
		return;
	WriteLine(text);
}

void NLogDevError(const char* text)
{
	if (!LoggingOn())
		return;
	char line[LineCapacity];
	std::snprintf(line, sizeof(line), "%s%s", DevErrorPrefix, text != nullptr ? text : "");
	WriteLine(line);
}

void NLogf(const char* format, ...)
{
	if (format == nullptr || !LoggingOn())
		return;
	char line[LineCapacity];
	va_list args;
	va_start(args, format);
	Format(line, "", format, args);
	va_end(args);
	WriteLine(line);
}

void NLogDevErrorf(const char* format, ...)
{
	if (format == nullptr || !LoggingOn())
		return;
	char line[LineCapacity];
	va_list args;
	va_start(args, format);
	Format(line, DevErrorPrefix, format, args);
	va_end(args);
	WriteLine(line);
}
