#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NColor.h"
#include "presentation/NGameView.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

class NRenderer;
class NRenderPassInterface;
class NRenderPass_Subpasses;

namespace renderpathtest
{

// A game view with a settable render size.
class NTestView : public NGameView
{
public:
	int GetRenderWidth() const override { return Width; }
	int GetRenderHeight() const override { return Height; }
	float GetRenderAspect() const override { return static_cast<float>(Width) / static_cast<float>(Height); }
	int Width = 640;
	int Height = 360;
};

// Classes of post material the test handler was asked for, in order.
std::vector<std::string>& AskedClasses();

// The shared GL window with the renderer on it; a render-path fixture: an empty pass tree with a
// root pass, the engine's render-path handler and a test post-material handler that makes a plain
// post material for every class but "Unknown", a 640 x 360 game view, a temporary stream folder
// and a log capture. Everything made is released after each test.
class RenderPathTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Cooks the XML text (top-level elements become the root's children) and applies it as a
	// render-path file.
	void Apply(const std::string& xml);
	// Writes bytes as a file of the stream folder and applies it.
	void ApplyBytes(const std::string& bytes);
	// The cooked form of the XML text.
	std::string Cook(const std::string& xml);
	// "Dev Error: " lines logged since SetUp.
	int DevErrors() const;
	// The names of the root pass's sub-passes, in order.
	std::vector<std::string> RootNames() const;
	static std::string NameOf(const NRenderPassInterface* pass);
	static std::vector<std::string> SubpassNames(const NRenderPass_Subpasses* pass);

	NRenderer* Renderer = nullptr;
	NTestView View;
	testsupport::TempDir Folder;
	testsupport::NLogCapture Log;
	size_t LogStart = 0;
	int FileCounter = 0;
};

// Empties the renderer's pass tree, groups, targets and managed assets and makes a new root pass.
void ResetRenderer(NRenderer* renderer);

} // namespace renderpathtest
