/*
 * Passes text to the logger's file and output writes, dropping it when it is null, the core is
 * missing or logging is off.
 */
#include "render/NRendererLog.h"

#include <string>

#include "core/NCore.h"
#include "core/NLogger.h"

void RendererLog(const char* text)
{
	NCore* core = NCore::GetInstance();
	if (text == nullptr || core == nullptr || !core->DoLogging())
		return;
	NLogger* logger = NLogger::GetInstance();
	logger->SafeWrite(text);
	logger->OutWrite(text);
}

void RendererDevError(const char* text)
{
	std::string line = "Dev Error: ";
	line += text ? text : "";
	RendererLog(line.c_str());
}
