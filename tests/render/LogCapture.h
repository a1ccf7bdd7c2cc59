#pragma once

#include "support/LogCapture.h"

namespace rendertest
{
using testsupport::NLogCapture;
} // namespace rendertest
