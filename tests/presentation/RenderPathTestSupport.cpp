/*
 * Gives each render path test a clean renderer and lets it feed render path data in as XML or raw
 * bytes. SetUp resets the shared renderer, installs the fixture's view, folder and handlers, and
 * notes where the log stands; TearDown undoes this. XML is cooked to bytes, written to the stream
 * folder under a fresh name and loaded by that name, so it goes through the same loader as a real
 * file. Tests then read the result from the pass tree, the asked class list and the log.
 */
#include "RenderPathTestSupport.h"

#include "GLTestWindow.h"
#include "core/NHashedString.h"
#include "data/NConfigFile.h"
#include "data/NDefFile.h"
#include "data/NStreamMgr.h"
#include "presentation/NDefaultRenderPathHandlers.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NPostMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"

namespace renderpathtest
{

namespace
{

// Records the class before deciding, so refused classes are listed too. "NoSuchClass" gets null,
// which lets a test exercise the path of an unhandled class.
NPostMaterial* TestPostHandler(NHashedString className, const NDefFileNode&)
{
	const char* text = className.getString();
	AskedClasses().push_back(text != nullptr ? text : "");
	if (className == NHashedString("NoSuchClass"))
		return nullptr;
	return new NPostMaterial(EEnforcement_None);
}

int Count(const std::string& text, const std::string& needle)
{
	int count = 0;
	for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
		++count;
	return count;
}

} // namespace

std::vector<std::string>& AskedClasses()
{
	static std::vector<std::string> classes;
	return classes;
}

// The new root is made after the wipe, so that passes applied next have a parent.
void ResetRenderer(NRenderer* renderer)
{
	renderer->DestroyAllAssets();
	renderer->CreateRootPass();
}

void RenderPathTest::SetUp()
{
	const gltest::NGLTestWindow& window = gltest::OpenGLTestWindow("render path tests", 320, 240);
	// The skip returns from SetUp with Renderer still null. googletest runs TearDown even then,
	// which is why TearDown tests for null first.
	if (window.Renderer == nullptr)
		GTEST_SKIP() << "no GL window: " << window.Failure;
	Renderer = window.Renderer;
	ResetRenderer(Renderer);
	NGameView::Install(&View);
	NStreamMgr::GetInstance()->AddSourceFolder(Folder.Path().c_str());
	NRenderPathApplicator::ClearHandlers();
	NRenderPathApplicator::AddHandler(NDefaultRenderPathHandlers::DefaultHandler);
	NPostMaterialApplicator::ClearHandlers();
	NPostMaterialApplicator::AddHandler(TestPostHandler);
	AskedClasses().clear();
	// Taken last, so that messages logged by the setup itself are not counted by DevErrors.
	LogStart = Log.Text().size();
}

void RenderPathTest::TearDown()
{
	if (Renderer == nullptr)
		return;
	ResetRenderer(Renderer);
	NRenderPathApplicator::ClearHandlers();
	NPostMaterialApplicator::ClearHandlers();
	// The folder is removed both with and without the trailing slash, so it goes under either
	// spelling.
	std::string prefix = Folder.Path() + "/";
	NStreamMgr::GetInstance()->RemoveSourceFolder(prefix.c_str());
	NStreamMgr::GetInstance()->RemoveSourceFolder(Folder.Path().c_str());
	// The view is a member of the fixture and dies with it, so the installed pointer must be
	// cleared here.
	NGameView::Install(nullptr);
	NConfigFile::DestroyInstance();
}

std::string RenderPathTest::Cook(const std::string& xml)
{
	const std::string source = Folder.Write("source.xml", xml);
	NDefFile def;
	def.BuildFromXMLFile(source.c_str(), true);
	const std::string cooked = Folder.File("cooked.tmp");
	EXPECT_TRUE(def.SaveCooked(cooked.c_str()));
	return testsupport::ReadFile(cooked);
}

void RenderPathTest::Apply(const std::string& xml)
{
	ApplyBytes(Cook(xml));
}

// The counter gives RenderPath_0.ndd, then RenderPath_1.ndd, so a second apply in one test never
// reuses a name. The bytes are written as given, damaged ones included.
void RenderPathTest::ApplyBytes(const std::string& bytes)
{
	const std::string name = "RenderPath_" + std::to_string(FileCounter++) + ".ndd";
	Folder.Write(name, bytes);
	NRenderPathApplicator::LoadAndApplyRenderPathData(name.c_str());
}

int RenderPathTest::DevErrors() const
{
	const std::string text = Log.Text();
	// The size test keeps substr from throwing should the log be shorter than it was at SetUp; the
	// count is then 0.
	return Count(text.size() > LogStart ? text.substr(LogStart) : std::string(), "Dev Error: ");
}

std::string RenderPathTest::NameOf(const NRenderPassInterface* pass)
{
	if (pass == nullptr)
		return "(null)";
	const char* text = pass->Name.getString();
	return text != nullptr ? text : "";
}

// A null pass gives an empty list, while a null entry in the list still takes its place as
// "(null)".
std::vector<std::string> RenderPathTest::SubpassNames(const NRenderPass_Subpasses* pass)
{
	std::vector<std::string> names;
	if (pass == nullptr)
		return names;
	for (uint32_t i = 0; i < pass->Subpasses.Count; ++i)
		names.push_back(NameOf(pass->Subpasses.Data[i]));
	return names;
}

std::vector<std::string> RenderPathTest::RootNames() const
{
	return SubpassNames(Renderer->RootPass);
}

} // namespace renderpathtest
