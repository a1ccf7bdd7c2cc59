#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "entity/NLogicCore.h"

namespace entitytest
{

// Empties the logic core's callback lists and deferred queue and seeds the tokenizer's symbols,
// on construction and again on destruction, so no test sees another's tables.
class LogicTables
{
public:
	LogicTables();
	~LogicTables();
	LogicTables(const LogicTables&) = delete;
	LogicTables& operator=(const LogicTables&) = delete;
};

// Runs body with logging on into a fresh log; returns the lines logged meanwhile.
std::string LoggedDuring(const std::function<void()>& body);
// How often part occurs in text.
size_t CountOf(const std::string& text, const std::string& part);

} // namespace entitytest

#include <initializer_list>
#include <utility>

#include "data/NDefFileNode.h"

namespace entitytest
{

// A node named name with the key-values given, in order.
NDefFileNode Node(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys = {});
// The node with the children appended, in order.
NDefFileNode With(NDefFileNode node, std::initializer_list<NDefFileNode> children);
// An "Action" node whose Text is text.
NDefFileNode ActionNode(const char* text);

// Records every action text run through the logic core ("verb|arg|..."), in order, with the self
// and other keys; answers true for every verb.
struct ActionLog
{
	struct Entry
	{
		std::string tokens;
		uint32_t self;
		uint32_t other;
	};
	static std::vector<Entry> Entries;
	static bool Callback(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// The token texts only.
	static std::vector<std::string> Texts();
	// Adds a line of the test's own (a delegate's name), with no self or other.
	static void Record(const char* text);
};

// The logic tables emptied as LogicTables empties them, then the action log emptied and routed in:
// a fixture that holds one sees every action its test runs, from the first.
class RecordingTables : public LogicTables
{
public:
	RecordingTables();
};

// An "Event" block named name whose body records name in the action log.
NDefFileNode RecordingEvent(const char* name);

} // namespace entitytest
