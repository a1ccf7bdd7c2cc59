#pragma once

#include <functional>
#include <string>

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
