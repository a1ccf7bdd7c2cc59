#include "EntityTestSupport.h"

#include "core/NLogger.h"
#include "core/NString.h"
#include "support/LogCapture.h"

namespace entitytest
{

namespace
{
void ClearTables()
{
	NLogicApplicator::ActionCallbacks.free();
	NLogicApplicator::QueryCallbacks.free();
	NLogicCore::DeferredActions.free();
}
} // namespace

LogicTables::LogicTables()
{
	ClearTables();
	NString::SeedStandardSymbols();
}

LogicTables::~LogicTables()
{
	ClearTables();
}

std::string LoggedDuring(const std::function<void()>& body)
{
	// A logger made earlier writes under another test's data folder: start a fresh one.
	delete NLogger::Instance;
	NLogger::Instance = nullptr;
	std::string text;
	{
		testsupport::NLogCapture capture;
		body();
		text = capture.Text();
		delete NLogger::Instance;
		NLogger::Instance = nullptr;
	}
	return text;
}

size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

} // namespace entitytest
