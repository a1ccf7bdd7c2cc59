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

// Whether a line logged while logging is off may still reach standard output: only an existing
// logger with an unlogged filter takes such lines (none is made for them).
bool UnloggedWanted()
{
	return NLogger::Instance != nullptr && NLogger::Instance->HasUnloggedFilter();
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

// With logging off, a line goes to the unlogged filter's test alone (standard output, no file).
void NLog(const char* text)
{
	if (text == nullptr)
		return;
	if (LoggingOn())
		WriteLine(text);
	else if (UnloggedWanted())
		NLogger::Instance->OutWriteUnlogged(text);
}

void NLogDevError(const char* text)
{
	const bool on = LoggingOn();
	if (!on && !UnloggedWanted())
		return;
	char line[LineCapacity];
	std::snprintf(line, sizeof(line), "%s%s", DevErrorPrefix, text != nullptr ? text : "");
	if (on)
		WriteLine(line);
	else
		NLogger::Instance->OutWriteUnlogged(line);
}

void NLogf(const char* format, ...)
{
	if (format == nullptr)
		return;
	const bool on = LoggingOn();
	if (!on && !UnloggedWanted())
		return;
	char line[LineCapacity];
	va_list args;
	va_start(args, format);
	Format(line, "", format, args);
	va_end(args);
	if (on)
		WriteLine(line);
	else
		NLogger::Instance->OutWriteUnlogged(line);
}

void NLogDevErrorf(const char* format, ...)
{
	if (format == nullptr)
		return;
	const bool on = LoggingOn();
	if (!on && !UnloggedWanted())
		return;
	char line[LineCapacity];
	va_list args;
	va_start(args, format);
	Format(line, DevErrorPrefix, format, args);
	va_end(args);
	if (on)
		WriteLine(line);
	else
		NLogger::Instance->OutWriteUnlogged(line);
}
