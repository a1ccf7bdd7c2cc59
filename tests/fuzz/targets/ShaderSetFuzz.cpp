// Shader-set descriptions ("_GLSL.xml"): the text the renderer parses into techniques and passes
// before it compiles anything (compiling needs a GL context).
#include <vector>

#include "FuzzSupport.h"
#include "data/NXMLFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The renderer hands the parser a zero-terminated copy of the file.
	std::vector<char> text(data, data + size);
	text.push_back(0);
	NUtilVector<NXMLTree*> trees;
	NXMLFile::ParseTreesFromText(trees, text.data(), static_cast<int>(size), nullptr);
	for (uint32_t i = 0; i < trees.Count; ++i)
		delete trees.Data[i];
	return 0;
}
