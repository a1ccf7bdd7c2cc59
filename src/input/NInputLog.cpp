/*
 * Sends a line to both logger outputs, provided the core exists and has logging enabled.
 */
#include "input/NInputLog.h"

#include "core/NCore.h"
#include "core/NLogger.h"

void InputLog(const char* text)
{
	NCore* core = NCore::GetInstance();
	if (core == nullptr || !core->DoLogging())
		return;
	NLogger* logger = NLogger::GetInstance();
	logger->SafeWrite(text);
	logger->OutWrite(text);
}
