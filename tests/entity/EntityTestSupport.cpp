/*
 * Gives the entity tests empty logic tables, captured log text, short builders for definition
 * nodes, and a log of the actions run. RecordingTables empties that log and registers
 * ActionLog::Callback; nodes from RecordingEvent carry their own name as action text, so the log's
 * texts can name the events that ran. The tables, the log and the logger are shared statics, so
 * they are cleared before use.
 */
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
		// The logger made by body goes while the capture still stands, so the next test starts
		// with none.
		delete NLogger::Instance;
		NLogger::Instance = nullptr;
	}
	return text;
}

size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	// Matches do not overlap: the search goes on after the whole part, so "aa" is found twice in
	// "aaaa". part must not be empty, or the search would never move on.
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

} // namespace entitytest

namespace entitytest
{

NDefFileNode Node(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first, false), key.second);
	return node;
}

NDefFileNode With(NDefFileNode node, std::initializer_list<NDefFileNode> children)
{
	for (const NDefFileNode& child : children)
		node.AddChild(child);
	return node;
}

NDefFileNode ActionNode(const char* text)
{
	return Node("Action", {{"Text", text}});
}

std::vector<ActionLog::Entry> ActionLog::Entries;

bool ActionLog::Callback(const NHashedString&, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	std::string joined;
	// The tokens give and sword are stored as "give|sword".
	for (uint32_t i = 0; i < tokens.Count; ++i)
		joined += (i > 0 ? "|" : "") + std::string(tokens.Data[i].getString());
	Entries.push_back({joined, self.Key, other.Key});
	return true;
}

std::vector<std::string> ActionLog::Texts()
{
	std::vector<std::string> texts;
	for (const Entry& entry : Entries)
		texts.push_back(entry.tokens);
	return texts;
}

void ActionLog::Record(const char* text)
{
	Entries.push_back({text, 0, 0});
}

RecordingTables::RecordingTables()
{
	ActionLog::Entries.clear();
	NLogicApplicator::AddActionCallback(ActionLog::Callback);
}

NDefFileNode RecordingEvent(const char* name)
{
	return With(Node("Event", {{"Name", name}}), {ActionNode(name)});
}

} // namespace entitytest
