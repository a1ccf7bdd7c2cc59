/*
 * Installs itself as the global core, remembers the one it displaced, and reads the log file back
 * on request.
 */
#include "support/LogCapture.h"

#include "core/NLogger.h"

namespace testsupport
{

NLogCapture::NLogCapture() : Previous(NCore::Instance)
{
	NCore::Instance = this;
}

NLogCapture::~NLogCapture()
{
	NCore::Instance = Previous;
}

std::string NLogCapture::Text() const
{
	return testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
}

} // namespace testsupport
