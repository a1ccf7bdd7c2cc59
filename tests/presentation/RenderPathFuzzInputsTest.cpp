// What fuzz_renderpath reads, drawn: its seeds (the shipped render paths, cooked) and its saved
// reproducers, each applied by name on the GL window with the engine's handlers, render targets and
// quads included, then a frame drawn. The fuzz target itself has no GL context.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderPathTestSupport.h"
#include "core/NUtilMap.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"

using namespace renderpathtest;

namespace
{

// The files of folder whose names start with prefix, sorted.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& prefix)
{
	std::vector<std::filesystem::path> files;
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(folder, error))
		if (entry.is_regular_file() && entry.path().filename().string().rfind(prefix, 0) == 0)
			files.push_back(entry.path());
	std::sort(files.begin(), files.end());
	return files;
}

} // namespace

// Each input's frame leaves no GL error, and every viewport it left is finite and within the bound
// the reader keeps, so its pixels are ones GL takes.
TEST_F(RenderPathTest, EveryFuzzInputDrawsAFrame)
{
	std::vector<std::filesystem::path> inputs;
	for (const char* content : {"engine", "game"})
	{
		const std::vector<std::filesystem::path> shipped =
		    FilesIn(std::filesystem::path(TAVRIN_CONTENT_SOURCES) / content / "defs", "RenderPath_");
		EXPECT_FALSE(shipped.empty()) << "content/" << content << " has its render path";
		inputs.insert(inputs.end(), shipped.begin(), shipped.end());
	}
	const std::vector<std::filesystem::path> saved = FilesIn(TAVRIN_RENDERPATH_REPRODUCERS, "");
	EXPECT_FALSE(saved.empty()) << "the damaged viewports are kept as reproducers";
	inputs.insert(inputs.end(), saved.begin(), saved.end());

	for (const std::filesystem::path& input : inputs)
	{
		const std::string what = input.filename().string();
		ResetRenderer(Renderer);
		const std::string bytes = testsupport::ReadFile(input.string());
		// A shipped path is cooked as the build cooks it; a reproducer is a cooked input already.
		ApplyBytes(input.extension() == ".xml" ? Cook(bytes) : bytes);
		for (NUtilMapIter<NRenderPassInterface*, NHashedString> it(Renderer->PassMap); it.IsValid(); it.next())
			if (NRenderPass_SetViewport* pass = Cast<NRenderPass_SetViewport>(it.GetValue()))
			{
				const NRenderViewport& v = pass->Viewport;
				for (float value : {v.X, v.Y, v.Width, v.Height, v.Near, v.Far})
					EXPECT_LE(std::fabs(value), NRenderViewport::MaxFraction) << what << ", viewport " << NameOf(pass);
			}
		while (glGetError() != GL_NO_ERROR)
		{
		}
		Renderer->RenderAll();
		EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
	}
}
