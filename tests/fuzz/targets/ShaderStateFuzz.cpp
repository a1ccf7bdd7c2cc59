// Shader pass state files ("_State.ini"): parsed into the pass as the renderer does when it builds a
// shader; applying the states needs a GL context.
#include "FuzzSupport.h"
#include "render/NGLObjectTechniquePass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string text(reinterpret_cast<const char*>(data), size);
	NGLObjectTechniquePass pass;
	pass.ParseStateFile(text.c_str(), static_cast<int>(text.size()));
	return 0;
}
