/*
 * Checks how a render target lives beside three registries: the renderer's list of targets, the
 * texture manager, where a named target publishes its texture, and the GL object manager. Targets
 * are built at once or deferred, then cleared, read back, reset and destroyed, while pixels and
 * registry entries are compared. ClearTarget followed by ReadBack is the usual path for pixels.
 * The registries are shared by the tests, and several checks compare counts before and after, so a
 * test must leave no target behind and must switch bDeferTargetBuild off again.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <vector>

#include "RenderTestGL.h"
#include "core/NColor.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

class NRenderTargetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (rendertest::Renderer() == nullptr)
			GTEST_SKIP() << rendertest::GLFailure();
	}
	void TearDown() override
	{
		// GoogleTest calls TearDown even when SetUp has skipped the test, so the renderer may
		// still be null here.
		if (rendertest::Renderer() != nullptr)
			rendertest::Renderer()->restoreBackBuffer();
	}

	// Making the target active also builds a deferred one. The back buffer is bound again at the
	// end, so the target does not stay active for what follows.
	static void ClearTarget(NRenderTarget& target, NColor8 colour)
	{
		target.setAsActiveTarget();
		rendertest::Renderer()->clear(colour, 1.0f);
		rendertest::Renderer()->restoreBackBuffer();
	}

	static std::vector<NColor8> ReadBack(NRenderTarget& target)
	{
		// Takes the target's present size, and CopyToBuffer wants bytes: 8 x 4 pixels make 128.
		std::vector<NColor8> pixels(static_cast<size_t>(target.Width * target.Height));
		target.CopyToBuffer(pixels.data(), static_cast<unsigned>(pixels.size() * 4));
		return pixels;
	}
};

TEST_F(NRenderTargetTest, ClearedToRedReadsBackRedAlsoAfterAReset)
{
	NRenderer* renderer = rendertest::Renderer();
	NRenderTarget target(EEnforcement_None, NHashedString("RedTarget"), 8, 4, NTF_ARGB8, false, false);
	EXPECT_TRUE(target.bDepthStencil) << "every target gets a depth-stencil buffer";
	ClearTarget(target, NColor8(255, 0, 0, 255));
	for (const NColor8& pixel : ReadBack(target))
		ASSERT_EQ(pixel, NColor8(255, 0, 0, 255));

	const void* oldFramebuffer = target.RenderTarget;
	// Finds the target's place by address. Both returns must have one type for the lambda's result
	// to be deduced, hence the unsigned 999, which stands for not found.
	const uint32_t listIndex = [&]
	{
		for (uint32_t i = 0; i < renderer->RenderTargets.Count; ++i)
			if (renderer->RenderTargets.Data[i] == &target)
				return i;
		return 999u;
	}();
	ASSERT_NE(listIndex, 999u);

	int width = rendertest::WindowWidth;
	int height = rendertest::WindowHeight;
	bool vsync = false;
	// The reset must not move the target in the list, and the published entry must end up with the
	// texture the target then holds, or a lookup by name would give a stale one.
	renderer->reset(rendertest::Window(), width, height, vsync);
	EXPECT_NE(target.RenderTarget, nullptr);
	EXPECT_EQ(renderer->RenderTargets.Data[listIndex], &target) << "same place in the list";
	EXPECT_EQ(target.Name, NHashedString("RedTarget"));
	NTexture* published = NTexMgr::GetInstance()->get(NHashedString("RedTarget"));
	ASSERT_NE(published, nullptr);
	EXPECT_EQ(published->Texture, target.Texture);
	(void)oldFramebuffer;

	ClearTarget(target, NColor8(255, 0, 0, 255));
	for (const NColor8& pixel : ReadBack(target))
		ASSERT_EQ(pixel, NColor8(255, 0, 0, 255));
}

// A reset keeps the surfaces whose size stayed (their pixels too) and rebuilds those whose size changed.
TEST_F(NRenderTargetTest, ResetRebuildsOnlyTargetsWhoseSizeChanged)
{
	NRenderer* renderer = rendertest::Renderer();
	NRenderTarget kept(EEnforcement_None, NHashedString("KeptTarget"), 8, 4, NTF_ARGB8, false, true);
	NRenderTarget resized(EEnforcement_None, NHashedString("ResizedTarget"), 8, 4, NTF_ARGB8, false, false);
	ClearTarget(kept, NColor8(1, 2, 3, 255));
	const void* keptFramebuffer = kept.RenderTarget;
	const void* keptTexture = kept.Texture;
	// Writing these fields changes the wanted size while the surface stays 8 x 4. BuiltWidth and
	// BuiltHeight tell what the surface really has, and must catch up in the reset.
	resized.Width = 16;
	resized.Height = 8;

	int width = rendertest::WindowWidth;
	int height = rendertest::WindowHeight;
	bool vsync = false;
	renderer->reset(rendertest::Window(), width, height, vsync);

	EXPECT_EQ(kept.RenderTarget, keptFramebuffer) << "same size: the same framebuffer";
	EXPECT_EQ(kept.Texture, keptTexture);
	EXPECT_NE(kept.Depth, nullptr);
	EXPECT_EQ(ReadBack(kept)[0], NColor8(1, 2, 3, 255)) << "its picture stays";
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString("KeptTarget"))->Texture, kept.Texture);
	EXPECT_EQ(resized.BuiltWidth, 16);
	EXPECT_EQ(resized.BuiltHeight, 8);
	ClearTarget(resized, NColor8(4, 5, 6, 255));
	const std::vector<NColor8> pixels = ReadBack(resized);
	// 16 x 8 = 128 pixels. The old surface had 32, so finding the new colour at index 127 shows
	// that the larger one is in use.
	ASSERT_EQ(pixels.size(), 128u);
	EXPECT_EQ(pixels[127], NColor8(4, 5, 6, 255)) << "the new size is drawn whole";
	EXPECT_EQ(NTexMgr::GetInstance()->get(NHashedString("ResizedTarget"))->Texture, resized.Texture);
}

// A target made while the renderer defers targets is listed and published at once, and gets its
// surface when first drawn into; one never drawn costs nothing and leaves no entry behind.
TEST_F(NRenderTargetTest, DeferredTargetIsBuiltOnFirstUse)
{
	NRenderer* renderer = rendertest::Renderer();
	NTexMgr* manager = NTexMgr::GetInstance();
	// The constructor acts on the flag, so it is raised for these two targets alone and lowered
	// before anything else is made.
	renderer->bDeferTargetBuild = true;
	NRenderTarget* drawn =
	    new NRenderTarget(EEnforcement_None, NHashedString("DeferredDrawn"), 4, 2, NTF_ARGB8, false, true);
	NRenderTarget* idle =
	    new NRenderTarget(EEnforcement_None, NHashedString("DeferredIdle"), 4, 2, NTF_ARGB8, false, false);
	renderer->bDeferTargetBuild = false;

	for (NRenderTarget* target : {drawn, idle})
	{
		EXPECT_TRUE(target->bDeferred);
		EXPECT_EQ(target->RenderTarget, nullptr) << "no surface yet";
		NTexture* published = manager->get(target->Name);
		ASSERT_NE(published, nullptr) << "the name is known at once";
		// The entry points back at its target, which gives a lock on the still empty texture a way
		// to build the surface later.
		EXPECT_EQ(published->Target, target);
		EXPECT_EQ(published->Texture, nullptr);
	}
	int width = rendertest::WindowWidth;
	int height = rendertest::WindowHeight;
	bool vsync = false;
	renderer->reset(rendertest::Window(), width, height, vsync);
	EXPECT_EQ(drawn->RenderTarget, nullptr) << "a reset builds no deferred target";

	// The test reaches a build by two ways: activating the target here, and locking its published
	// texture below.
	ClearTarget(*drawn, NColor8(7, 0, 7, 255));
	EXPECT_FALSE(drawn->bDeferred);
	ASSERT_NE(drawn->RenderTarget, nullptr);
	EXPECT_NE(drawn->Depth, nullptr);
	EXPECT_EQ(manager->get(NHashedString("DeferredDrawn"))->Texture, drawn->Texture) << "published again, built";
	EXPECT_EQ(ReadBack(*drawn)[7], NColor8(7, 0, 7, 255));

	// Fetched before the build and compared after it: the build must fill in this same object,
	// since replacing it would leave callers with a dangling pointer.
	NTexture* entry = manager->get(NHashedString("DeferredIdle"));
	ASSERT_NE(entry->lock(0), nullptr) << "locking its published texture builds it too";
	entry->unlock(0);
	EXPECT_FALSE(idle->bDeferred);
	EXPECT_EQ(manager->get(NHashedString("DeferredIdle")), entry) << "the entry a caller holds stays valid";
	EXPECT_EQ(entry->Texture, idle->Texture);
	delete idle;
	delete drawn;
	EXPECT_FALSE(manager->isLoaded(NHashedString("DeferredIdle")));
	EXPECT_FALSE(manager->isLoaded(NHashedString("DeferredDrawn")));

	renderer->bDeferTargetBuild = true;
	const uint32_t before = renderer->RenderTargets.Count;
	delete new NRenderTarget(EEnforcement_None, NHashedString("DeferredNever"), 4, 2, NTF_ARGB8, false, false);
	renderer->bDeferTargetBuild = false;
	EXPECT_EQ(renderer->RenderTargets.Count, before) << "a target never used leaves the list";
	EXPECT_FALSE(manager->isLoaded(NHashedString("DeferredNever")));
}

TEST_F(NRenderTargetTest, ReadBackIsClampedToTheSurface)
{
	NRenderTarget target(EEnforcement_None, gNullStr, 2, 2, NTF_ARGB8, false, true);
	ClearTarget(target, NColor8(0, 0, 255, 255));
	// Ask for twice the surface: the bytes beyond 2 x 2 x 4 must stay untouched.
	std::vector<NColor8> buffer(8, NColor8(7, 7, 7, 7));
	target.CopyToBuffer(buffer.data(), 8 * 4);
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(buffer[i], NColor8(0, 0, 255, 255)) << i;
	for (int i = 4; i < 8; ++i)
		EXPECT_EQ(buffer[i], NColor8(7, 7, 7, 7)) << i;
}

TEST_F(NRenderTargetTest, NamelessTargetIsListedButNotPublished)
{
	NRenderer* renderer = rendertest::Renderer();
	const uint32_t before = renderer->RenderTargets.Count;
	const uint32_t objectsBefore = NGLObjMgr::GetInstance()->Objects.Count;
	{
		// The inner block ends the target's life before the counts are compared again.
		NRenderTarget target(EEnforcement_None, gNullStr, 4, 4, NTF_ARGB8, false, false);
		EXPECT_EQ(renderer->RenderTargets.Count, before + 1);
		EXPECT_EQ(NTexMgr::GetInstance()->get(gNullStr), nullptr);
		EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, objectsBefore + 3) << "texture, framebuffer, renderbuffer";
	}
	EXPECT_EQ(renderer->RenderTargets.Count, before);
	EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, objectsBefore) << "texture, framebuffer, renderbuffer released";
}

TEST_F(NRenderTargetTest, SettingATargetTakesItsSizeAsTheRenderSize)
{
	NRenderer* renderer = rendertest::Renderer();
	NRenderTarget target(EEnforcement_None, gNullStr, 16, 8, NTF_ARGB8, false, false);
	target.setAsActiveTarget();
	EXPECT_TRUE(target.bActive);
	EXPECT_EQ(renderer->RenderWidth, 16);
	EXPECT_EQ(renderer->RenderHeight, 8);
	GLint viewport[4] = {};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(viewport[2], 16);
	EXPECT_EQ(viewport[3], 8);
	// The render size follows the active target, so going back to the window has to restore its
	// width too.
	renderer->restoreBackBuffer();
	EXPECT_EQ(renderer->RenderWidth, rendertest::WindowWidth);
}

TEST_F(NRenderTargetTest, IncompleteFramebufferIsLogged)
{
	// The capture has to exist before the target, whose constructor builds the framebuffer and
	// logs the message.
	testsupport::NLogCapture log;
	{
		// No format: the colour texture has no image, so the framebuffer cannot be complete.
		NRenderTarget target(EEnforcement_None, NHashedString("Formless"), 4, 4, NTF_NONE, false, false);
		EXPECT_NE(target.RenderTarget, nullptr) << "the target is still built";
	}
	// glGetError hands out one recorded error per call, so loop until none is left; otherwise a
	// later test could read errors caused here.
	while (glGetError() != GL_NO_ERROR)
	{
	}
	EXPECT_NE(log.Text().find("Dev Error: render target 'Formless' (4x4, format 0) is incomplete"), std::string::npos)
	    << log.Text();
}

TEST_F(NRenderTargetTest, TwoTargetsOfOneNameShareTheEntry)
{
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString name("TwinTarget");
	NRenderTarget* first = new NRenderTarget(EEnforcement_None, name, 4, 4, NTF_ARGB8, false, false);
	NRenderTarget second(EEnforcement_None, name, 2, 2, NTF_ARGB8, false, false);
	NTexture* published = manager->get(name);
	ASSERT_NE(published, nullptr);
	EXPECT_EQ(published->Target, &second) << "the second registration replaces the texture object";
	EXPECT_EQ(published->Texture, second.Texture);
	EXPECT_EQ(manager->Textures[name].RefCount, 1) << "the count is kept";

	// Releasing either target unloads the shared entry; the other target keeps its GL objects.
	delete first;
	// The entry goes by name, although it pointed at the second target by then. That target is
	// later destroyed with its name already unloaded, which its destructor must cope with.
	EXPECT_FALSE(manager->isLoaded(name));
	EXPECT_NE(second.Texture, nullptr);
	ClearTarget(second, NColor8(0, 255, 0, 255));
	EXPECT_EQ(ReadBack(second)[0], NColor8(0, 255, 0, 255));
}

TEST_F(NRenderTargetTest, UnloadingATargetsTextureKeepsItsGLTexture)
{
	NTexMgr* manager = NTexMgr::GetInstance();
	const NHashedString name("OwnedByTarget");
	NRenderTarget target(EEnforcement_None, name, 2, 2, NTF_ARGB8, false, false);
	// The plain GL name is kept because glIsTexture needs it, whatever becomes of the manager's
	// entry.
	const GLuint colour = static_cast<NGLObject*>(target.Texture)->GLName;
	manager->unloadTexture(name);
	EXPECT_FALSE(manager->isLoaded(name));
	EXPECT_TRUE(glIsTexture(colour)) << "the target deletes its own texture";
	// Drawing and reading once more shows that the texture is still attached and usable, not
	// merely still known to GL.
	ClearTarget(target, NColor8(9, 9, 9, 255));
	EXPECT_EQ(ReadBack(target)[3], NColor8(9, 9, 9, 255));
}

TEST_F(NRenderTargetTest, DestroyAllRenderTargetsEmptiesTheList)
{
	NRenderer* renderer = rendertest::Renderer();
	// Targets of other tests are gone by now; these two are owned by the list once made.
	new NRenderTarget(EEnforcement_None, NHashedString("DoomedA"), 4, 4, NTF_ARGB8, false, false);
	// No pointer is kept: DestroyAllRenderTargets deletes them, and a delete here would be a
	// second one.
	new NRenderTarget(EEnforcement_None, NHashedString("DoomedB"), 4, 4, NTF_ARGB8, false, false);
	renderer->DestroyAllRenderTargets();
	EXPECT_EQ(renderer->RenderTargets.Count, 0u);
	EXPECT_FALSE(NTexMgr::GetInstance()->isLoaded(NHashedString("DoomedA")));
	// The second call meets an empty list and must leave it so.
	renderer->DestroyAllRenderTargets();
	EXPECT_EQ(renderer->RenderTargets.Count, 0u);
}

} // namespace
