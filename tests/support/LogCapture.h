#pragma once

#include <string>

#include "core/NCore.h"
#include "support/TestSupport.h"

namespace testsupport
{

// For the object's lifetime: the core's logging switch is on and the log goes to a temporary
// data folder, so a test can read back the lines it logged.
class NLogCapture : public NCore
{
public:
	NLogCapture();
	~NLogCapture() override;
	bool DoLogging() override { return true; }
	// Everything logged so far while the capture was installed.
	std::string Text() const;

private:
	testsupport::TempDataHome Home;
	NCore* Previous = nullptr;
};

} // namespace testsupport
