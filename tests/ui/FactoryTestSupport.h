#pragma once

#include <string>

#include "support/TestSupport.h"

namespace entitytest
{

// A folder of cooked definition files served through the stream manager: each definition is
// written as XML, cooked with NDefFile and read back through the definition manager. Resets the
// definition and stream managers and the creation callback lists on construction and destruction.
class CookedDefs
{
public:
	CookedDefs();
	~CookedDefs();
	CookedDefs(const CookedDefs&) = delete;
	CookedDefs& operator=(const CookedDefs&) = delete;

	// Cooks the XML text into the folder as name (for example "Crate.ndd"); its top-level elements
	// are the definition's blocks.
	void Add(const std::string& name, const std::string& xml);
	// The full path of a file of the folder.
	std::string Path(const std::string& name) const { return Dir.File(name); }

private:
	testsupport::TempDir Dir;
};

} // namespace entitytest
