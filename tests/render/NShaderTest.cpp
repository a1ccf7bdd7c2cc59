/*
 * Checks the way from a shader description on disk to uniforms and fixed-function state in the
 * live GL. Loading makes a set of techniques and passes; a pass's program is compiled and
 * reflected at its first use, and its handles and scoped mappings exist from then on, so the
 * helpers build a pass before looking into it. Drawing follows setShader, setTechnique,
 * beginTechnique, beginPass, and state updates read the pass this makes current. The renderer,
 * managers and GL context are shared between tests, so what a test changes is undone afterwards.
 * Errors are observed through recorded message boxes and a captured log.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstring>
#include <string>

#include "RenderTestGL.h"
#include "support/TestSupport.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "data/NStreamMgr.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderMgr.h"
#include "render/NShaderParam.h"
#include "render/NShaderParamInformant.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{

// Gives each test the fixture folder as a source of shader files and an empty list of boxes, and
// puts the GL state back afterwards. Without a renderer the test is skipped.
class NShaderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (rendertest::Renderer() == nullptr)
			GTEST_SKIP() << rendertest::GLFailure();
		Folder = rendertest::FixtureFolder();
		// Tests name their shader files without a path, so the folder has to be a source before
		// the first shader is loaded.
		NStreamMgr::GetInstance()->AddSourceFolder(Folder.c_str());
		testsupport::ClearShownBoxes();
	}
	void TearDown() override
	{
		NStreamMgr::GetInstance()->RemoveSourceFolder((Folder + "/").c_str());
		// Leave the fixed-function state as the renderer's default for later tests.
		glUseProgram(0);
		// Blend, alpha test, depth and polygon mode belong to the context and not to a shader.
		// What a pass switched on would otherwise carry over into the next test.
		glDisable(GL_BLEND);
		glDisable(GL_ALPHA_TEST);
		glDepthMask(GL_TRUE);
		glDepthFunc(GL_LESS);
		glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
		if (rendertest::Renderer() != nullptr)
			rendertest::Renderer()->setDefaultState();
	}

	// The cast is unchecked, and a shader whose description was missing has a null Handle. Rule
	// that out before following the result.
	static NGLObjectShader* Set(NShader& shader) { return static_cast<NGLObjectShader*>(shader.Handle); }
	// The pass, built as its first draw would build it.
	static NGLObjectTechniquePass* Pass(NShader& shader, int technique, int pass)
	{
		// Neither index is checked against its count. A built pass is left as it is by BuildPass,
		// so repeated calls with the same indices return the same program and handles.
		NGLObjectTechniquePass* found = Set(shader)->Techniques.Data[technique]->Passes.Data[pass];
		rendertest::Renderer()->BuildPass(found);
		return found;
	}
	// Builds every pass of every technique, in order.
	static void BuildAll(NShader& shader)
	{
		// The order counts: the test for broken shaders compares the message boxes one by one in
		// the order in which the passes are built.
		NGLObjectShader* set = Set(shader);
		for (uint32_t t = 0; t < set->Techniques.Count; ++t)
			for (uint32_t p = 0; p < set->Techniques.Data[t]->Passes.Count; ++p)
				rendertest::Renderer()->BuildPass(set->Techniques.Data[t]->Passes.Data[p]);
	}
	static NShaderParamSet* Scope(NShader& shader, NGLObjectTechniquePass* pass, EParamScope scope)
	{
		// The wrappers are keyed by pass, and the mappings appear as the pass is built. Take the
		// pass from Pass or begin it first, or the sets have nothing to find.
		return shader.ParamSetWrappers[pass]->Sets[scope];
	}
	static bool HasMapping(NShaderParamSet* set, const char* name)
	{
		// The one-argument hashed string ignores case, so this finds a mapping whatever the case
		// of the name given. The handle lookup of the renderer is stricter and wants the exact
		// name.
		for (uint32_t i = 0; i < set->Mappings.Count; ++i)
			if (set->Mappings.Data[i]->Name == NHashedString(name))
				return true;
		return false;
	}

	// Applies the render states of a pass whose "RenderStates" section holds the given lines.
	static void ApplyRenderStates(const char* lines)
	{
		// A header and a closing newline turn a bare line such as "ZFunc = Sometimes" into a
		// complete section. Several lines can be given, separated by newlines.
		const std::string text = std::string("[RenderStates]\n") + lines + "\n";
		NGLObjectTechniquePass pass;
		pass.ParseStateFile(text.c_str(), static_cast<int>(text.size()));
		// The map is made from the parsed text, so parsing has to come first. The pass never gets
		// a program, which keeps shader compilation out of the state tests.
		pass.BuildRenderStateMap();
		NRenderer* renderer = rendertest::Renderer();
		// UpdateRenderStates takes its states from CurrentPass, so setting that pointer replaces
		// the whole begin sequence. The pass is a local, so the pointer must be null again before
		// this returns.
		renderer->CurrentPass = &pass;
		renderer->UpdateRenderStates();
		renderer->CurrentPass = nullptr;
	}

	std::string Folder;
};

TEST_F(NShaderTest, TechniquesAndPassesKeepDescriptionOrder)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NGLObjectShader* set = Set(shader);
	// Positions matter as well as names, because beginPass selects a pass by its index.
	ASSERT_EQ(set->Techniques.Count, 2u);
	EXPECT_TRUE(set->Techniques.Data[0]->Name == "Main");
	EXPECT_TRUE(set->Techniques.Data[1]->Name == "Second");
	NGLObjectTechnique* main = set->Techniques.Data[0];
	ASSERT_EQ(main->Passes.Count, 2u) << "the nameless pass is skipped";
	EXPECT_TRUE(main->Passes.Data[0]->Name == "P0");
	EXPECT_TRUE(main->Passes.Data[1]->Name == "P1");
	// GLName is 0 until a pass is built, so the link status can be asked for only after this.
	BuildAll(shader);
	for (uint32_t p = 0; p < main->Passes.Count; ++p)
	{
		// Starts as GL_FALSE so that a query that fails cannot pass for a linked program.
		GLint linked = GL_FALSE;
		glGetProgramiv(main->Passes.Data[p]->GLName, GL_LINK_STATUS, &linked);
		EXPECT_EQ(linked, GL_TRUE) << p;
	}
	EXPECT_TRUE(testsupport::ShownBoxes().empty());

	// Techniques are found by name in any case.
	EXPECT_EQ(rendertest::Renderer()->getShaderTechniqueHandle(&shader, "main"), main);
	// The two lookups return different things: the renderer gives the GL-side technique itself,
	// the shader gives its own object, whose Handle points to that technique.
	ASSERT_NE(shader.GetTechnique(NHashedString("SECOND")), nullptr);
	EXPECT_EQ(shader.GetTechnique(NHashedString("SECOND"))->Handle, set->Techniques.Data[1]);
	EXPECT_EQ(shader.GetTechnique(NHashedString("Missing")), nullptr);
	// The extension's length is all that matters.
	NShader sameSet("TestShader.abc", NHashedString("Other"));
	// Both names come down to "TestShader" once the four characters of the extension are gone,
	// which is why the same two techniques appear.
	ASSERT_NE(sameSet.Handle, nullptr);
	EXPECT_EQ(Set(sameSet)->Techniques.Count, 2u);
}

TEST_F(NShaderTest, PassesAreCompiledWhenFirstUsed)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NGLObjectShader* set = Set(shader);
	for (uint32_t t = 0; t < set->Techniques.Count; ++t)
		for (uint32_t p = 0; p < set->Techniques.Data[t]->Passes.Count; ++p)
		{
			NGLObjectTechniquePass* pass = set->Techniques.Data[t]->Passes.Data[p];
			// A pending pass has GLName 0 and no handles, yet HasProgram is true. GLName 0
			// therefore does not mean that a pass cannot be drawn; a pass with a missing source
			// file is told apart by HasProgram being false.
			EXPECT_TRUE(pass->IsBuildPending()) << t << "/" << p;
			EXPECT_EQ(pass->GLName, 0u) << "no program before the first use: " << t << "/" << p;
			EXPECT_TRUE(pass->HasProgram()) << "a pending pass is drawable: " << t << "/" << p;
			EXPECT_EQ(pass->ParamHandles.Count, 0u) << t << "/" << p;
		}

	// Beginning a pass builds that pass alone.
	NRenderer* renderer = rendertest::Renderer();
	NGLObjectTechnique* main = set->Techniques.Data[0];
	NGLObjectTechniquePass* p0 = main->Passes.Data[0];
	NGLObjectTechniquePass* p1 = main->Passes.Data[1];
	// Each call builds on the one before: the index given to beginPass counts within the technique
	// set, which belongs to the shader set.
	renderer->setShader(&shader);
	renderer->setTechnique(main);
	renderer->beginTechnique();
	renderer->beginPass(0);
	ASSERT_EQ(renderer->CurrentPass, p0);
	EXPECT_FALSE(p0->IsBuildPending());
	GLint linked = GL_FALSE;
	glGetProgramiv(p0->GLName, GL_LINK_STATUS, &linked);
	EXPECT_EQ(linked, GL_TRUE);
	GLint program = 0;
	glGetIntegerv(GL_CURRENT_PROGRAM, &program);
	EXPECT_EQ(static_cast<GLuint>(program), p0->GLName);
	EXPECT_TRUE(HasMapping(Scope(shader, p0, PS_MATERIAL), "DiffuseTex")) << "reflected as it was built";
	// The neighbour in the same technique and the pass of the other one stay pending, so beginning
	// one pass costs one build.
	EXPECT_TRUE(p1->IsBuildPending());
	EXPECT_TRUE(set->Techniques.Data[1]->Passes.Data[0]->IsBuildPending());

	// Asking a pending pass for a handle builds it; a built pass is never built again.
	EXPECT_NE(renderer->getShaderParamHandle(p1, "MatColor"), nullptr);
	// Handles come from reflecting a linked program. Without building first, the lookup could only
	// have answered null for a name that does exist.
	EXPECT_FALSE(p1->IsBuildPending());
	// Name and handle count are kept to compare after two further ways into the build, beginPass
	// and BuildPass. A second build would show as a new program name or as handles added twice.
	const GLuint first = p0->GLName;
	const uint32_t handles = p0->ParamHandles.Count;
	renderer->beginPass(0);
	renderer->BuildPass(p0);
	EXPECT_EQ(p0->GLName, first);
	EXPECT_EQ(p0->ParamHandles.Count, handles);
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
	renderer->endPass();
}

TEST_F(NShaderTest, ReflectionFindsUniformsSamplersAndScopes)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NGLObjectTechniquePass* pass = Pass(shader, 0, 0);
	NRenderer* renderer = rendertest::Renderer();

	// Arrays are keyed as the GL reports them.
	NGLObjectShaderParamHandle* weights = renderer->getShaderParamHandle(pass, "Weights[0]");
	ASSERT_NE(weights, nullptr);
	// GL lists an array uniform once, under its first element and with the element count as size.
	// Hence one handle "Weights[0]" of size 3 and nothing under the bare "Weights".
	EXPECT_EQ(weights->Size, 3);
	EXPECT_EQ(renderer->getShaderParamHandle(pass, "Weights"), nullptr);
	EXPECT_EQ(renderer->getShaderParamHandle(pass, "weights[0]"), nullptr) << "names are exact";
	// Asked again because a lookup that stored something on the first miss could answer
	// differently the next time.
	EXPECT_EQ(renderer->getShaderParamHandle(pass, "Weights"), nullptr) << "also on a second look";
	NGLObjectShaderParamHandle* tint = renderer->getShaderParamHandle(pass, "Tint");
	ASSERT_NE(tint, nullptr);
	EXPECT_EQ(tint->Type, static_cast<unsigned>(GL_FLOAT_VEC3));

	// Both samplers read DiffuseTex; units follow the hashed-id order of the section names.
	NGLObjectShaderTextureParamHandle* texture =
	    dynamic_cast<NGLObjectShaderTextureParamHandle*>(renderer->getShaderParamHandle(pass, "DiffuseTex"));
	// The texture's handle gathers the handles of the samplers that read it, so one value set on
	// DiffuseTex can reach both units. The cast gives null if the lookup returned a plain handle.
	ASSERT_NE(texture, nullptr);
	ASSERT_EQ(texture->Samplers.Count, 2u);
	const NHashedString diffuse("DiffuseSampler", true);
	const NHashedString detail("DetailSampler", true);
	// Which sampler comes first depends on the hash values, so the test works it out rather than
	// assuming it. The lower id takes unit 0 and the other unit 1, and the texture's sampler list
	// has the same order.
	const bool diffuseFirst = diffuse.getID() < detail.getID();
	NGLObjectShaderParamHandle* diffuseHandle = renderer->getShaderParamHandle(pass, "DiffuseSampler");
	NGLObjectShaderParamHandle* detailHandle = renderer->getShaderParamHandle(pass, "DetailSampler");
	ASSERT_NE(diffuseHandle, nullptr);
	ASSERT_NE(detailHandle, nullptr);
	ASSERT_NE(diffuseHandle->Sampler, nullptr);
	ASSERT_NE(detailHandle->Sampler, nullptr);
	EXPECT_EQ(diffuseHandle->Sampler->TextureUnit, diffuseFirst ? 0 : 1);
	EXPECT_EQ(detailHandle->Sampler->TextureUnit, diffuseFirst ? 1 : 0);
	EXPECT_EQ(texture->Samplers.Data[0], diffuseFirst ? diffuseHandle : detailHandle);

	// Declared uniforms by scope; one absent from the program and one short line are skipped.
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_MATERIAL), "Weights[0]"));
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_MATERIAL), "DiffuseTex"));
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_MATINST), "MatColor"));
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_RENDERABLE), "Tint"));
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_RENDINST), "WorldViewProj")) << "instance is rendinst";
	EXPECT_TRUE(HasMapping(Scope(shader, pass, PS_RENDINST), "Rot"));
	// All scopes are searched, since a line that should have been skipped might have landed in a
	// scope other than the one it named.
	for (int scope = 0; scope < PS_COUNT; ++scope)
	{
		EXPECT_FALSE(HasMapping(Scope(shader, pass, static_cast<EParamScope>(scope)), "NotInProgram"));
		EXPECT_FALSE(HasMapping(Scope(shader, pass, static_cast<EParamScope>(scope)), "TooShort"));
	}
	NShaderParamSet* material = Scope(shader, pass, PS_MATERIAL);
	for (uint32_t i = 0; i < material->Mappings.Count; ++i)
	{
		// One mapping is checked in full. Its handle must be the very object the lookup returned,
		// as the setters write through it to the uniform.
		NShaderParamMapping* mapping = material->Mappings.Data[i];
		if (mapping->Name == NHashedString("Weights[0]"))
		{
			EXPECT_EQ(mapping->Type, SPT_FLOAT);
			EXPECT_EQ(mapping->Count, 3);
			EXPECT_EQ(mapping->Handle, weights);
		}
	}
	EXPECT_EQ(pass->Shader, &shader);
	// Units restart in every pass: P1 has no samplers at all.
	EXPECT_EQ(renderer->getShaderParamHandle(Pass(shader, 0, 1), "DiffuseSampler"), nullptr);
}

TEST_F(NShaderTest, RenderStatesApplyWithTheirWordTables)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NRenderer* renderer = rendertest::Renderer();
	// Depth writing is switched on first, so the GL_FALSE read later must come from the pass.
	glDepthMask(GL_TRUE);
	renderer->setShader(&shader);
	EXPECT_TRUE(renderer->IsShaderActive(&shader));
	renderer->setTechnique(shader.GetTechnique(NHashedString("Main"))->Handle);
	renderer->beginTechnique();
	EXPECT_EQ(renderer->PassCount, 2u);
	renderer->beginPass(0);
	ASSERT_EQ(renderer->CurrentPass, Pass(shader, 0, 0));
	GLint program = 0;
	glGetIntegerv(GL_CURRENT_PROGRAM, &program);
	EXPECT_EQ(static_cast<GLuint>(program), Pass(shader, 0, 0)->GLName);

	EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "\"true\" in any case";
	GLint src = 0;
	GLint dst = 0;
	glGetIntegerv(GL_BLEND_SRC_RGB, &src);
	glGetIntegerv(GL_BLEND_DST_RGB, &dst);
	EXPECT_EQ(src, GL_SRC_ALPHA);
	EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
	GLboolean depthMask = GL_TRUE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	EXPECT_EQ(depthMask, GL_FALSE) << "\"Yes\" is not true";
	GLint depthFunc = 0;
	glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
	EXPECT_EQ(depthFunc, GL_LEQUAL);
	EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
	// With back faces culled, calling clockwise triangles the front makes the counter-clockwise
	// ones the back, and those are dropped.
	GLint frontFace = 0;
	glGetIntegerv(GL_FRONT_FACE, &frontFace);
	EXPECT_EQ(frontFace, GL_CW) << "CCW culls counter-clockwise faces";
	// GL_POLYGON_MODE may write two values, front and back, so a single integer would be overrun.
	GLint polygonMode[2] = {};
	glGetIntegerv(GL_POLYGON_MODE, polygonMode);
	EXPECT_EQ(polygonMode[0], GL_LINE);
	EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
	GLint alphaFunc = 0;
	GLfloat alphaRef = 0.0f;
	glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
	glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
	EXPECT_EQ(alphaFunc, GL_GREATER);
	EXPECT_FLOAT_EQ(alphaRef, 1.0f) << "300 / 255 is limited to 1";

	// P1: an unknown cull word leaves culling and the front face alone.
	glDisable(GL_CULL_FACE);
	// P1 begins with culling off and the front face still GL_CW from P0. A cull word that is not
	// in the table has to leave both as they are.
	renderer->beginPass(1);
	EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
	glGetIntegerv(GL_FRONT_FACE, &frontFace);
	EXPECT_EQ(frontFace, GL_CW);
	// P0 had blending on, so beginning P1 must have turned it off.
	EXPECT_FALSE(glIsEnabled(GL_BLEND));

	// Past the technique's passes nothing is begun.
	renderer->beginPass(2);
	// The technique has passes 0 and 1. Index 2 sets CurrentPass to null instead of leaving P1
	// current, so nothing is drawn with the wrong pass.
	EXPECT_EQ(renderer->CurrentPass, nullptr);
	renderer->endPass();
}

TEST_F(NShaderTest, RenderStatesThatAreAbsentOrHalfGivenLeaveTheGLAlone)
{
	// Before counts in the depth, front face and polygon rows. The blend rows start from GL_ONE
	// and GL_ZERO whatever it says, and the stencil row presets nothing.
	struct Row
	{
		const char* States;
		GLenum Query;
		GLint Before;
		GLint Expected;
	};
	// Each row presets one GL value, applies a pass's states and reads the value back.
	const Row rows[] = {
	    {"SrcBlend = SrcAlpha", GL_BLEND_SRC_RGB, GL_ONE, GL_ONE},
	    {"DestBlend = InvSrcAlpha", GL_BLEND_DST_RGB, GL_ZERO, GL_ZERO},
	    {"SrcBlend = Zero\nDestBlend = InvDestColor", GL_BLEND_DST_RGB, GL_ZERO, GL_ONE_MINUS_DST_COLOR},
	    {"ZWriteEnable = true", GL_DEPTH_WRITEMASK, GL_FALSE, GL_TRUE},
	    {"ZWriteEnable = False", GL_DEPTH_WRITEMASK, GL_TRUE, GL_FALSE},
	    {"CullMode = None", GL_FRONT_FACE, GL_CW, GL_CCW},
	    {"CullMode = cw", GL_FRONT_FACE, GL_CW, GL_CCW},
	    {"CullMode = Both", GL_FRONT_FACE, GL_CW, GL_CW},
	    {"ZFunc = Sometimes", GL_DEPTH_FUNC, GL_LESS, GL_ALWAYS},
	    {"FillMode = Solid", GL_POLYGON_MODE, GL_LINE, GL_FILL},
	    {"StencilEnable = True", GL_STENCIL_TEST, GL_FALSE, GL_FALSE},
	};
	// "SrcBlend = SrcAlpha" alone leaves GL_ONE, because a lone factor is not sent; with "Zero"
	// and "InvDestColor" both given, the destination becomes GL_ONE_MINUS_DST_COLOR. Unknown words
	// differ by table: "ZFunc = Sometimes" turns GL_LESS into GL_ALWAYS, while "CullMode = Both"
	// keeps the front face at GL_CW.
	for (const Row& row : rows)
	{
		switch (row.Query)
		{
		case GL_BLEND_SRC_RGB:
		case GL_BLEND_DST_RGB:
			glBlendFunc(GL_ONE, GL_ZERO);
			break;
		case GL_DEPTH_WRITEMASK:
			glDepthMask(static_cast<GLboolean>(row.Before));
			break;
		case GL_FRONT_FACE:
			glFrontFace(static_cast<GLenum>(row.Before));
			break;
		case GL_DEPTH_FUNC:
			glDepthFunc(static_cast<GLenum>(row.Before));
			break;
		case GL_POLYGON_MODE:
			glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(row.Before));
			break;
		// The stencil row comes here: GL starts with the stencil test off, and the row expects a
		// StencilEnable line to leave it off.
		default:
			break;
		}
		ApplyRenderStates(row.States);
		// Two elements because the polygon mode query may write a pair. No row expects -1, so a
		// query that fails is noticed.
		GLint value[2] = {-1, -1};
		if (row.Query == GL_STENCIL_TEST)
			value[0] = glIsEnabled(GL_STENCIL_TEST);
		else
			glGetIntegerv(row.Query, value);
		EXPECT_EQ(value[0], row.Expected) << row.States;
	}

	// The alpha reference: 0 when absent, limited to 0 from below.
	for (const char* states : {"AlphaFunc = Greater", "AlphaFunc = Greater\nAlphaRef = -5"})
	{
		// The reference starts at 0.5, so a 0 afterwards proves it was written. A missing AlphaRef
		// counts as 0, and -5 / 255 is below the range and is raised to 0.
		glAlphaFunc(GL_ALWAYS, 0.5f);
		ApplyRenderStates(states);
		GLint alphaFunc = 0;
		GLfloat alphaRef = -1.0f;
		glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
		glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
		EXPECT_EQ(alphaFunc, GL_GREATER) << states;
		EXPECT_EQ(alphaRef, 0.0f) << states;
	}
	// These are GL's initial blend factors. TearDown turns blending off but does not itself set
	// the factors.
	glBlendFunc(GL_ONE, GL_ZERO);
}

TEST_F(NShaderTest, WordTables)
{
	// Render state words match in any case; sampler words are hashed with true as second argument
	// and must match exactly. An unknown word still gets a valid value, GL_ALWAYS for comparisons
	// and GL_REPEAT for addressing.
	EXPECT_EQ(NRenderer::GetCompareFunc(NHashedString("greaterequal")), static_cast<unsigned>(GL_GEQUAL));
	EXPECT_EQ(NRenderer::GetCompareFunc(NHashedString("Sometimes")), static_cast<unsigned>(GL_ALWAYS));
	EXPECT_EQ(NRenderer::GetBlendFunc(NHashedString("SrcAlphaSat")), static_cast<unsigned>(GL_SRC_ALPHA_SATURATE));
	EXPECT_EQ(NRenderer::GetBlendFunc(NHashedString("BothSrcAlpha")), static_cast<unsigned>(GL_ONE));
	EXPECT_EQ(NRenderer::GetFillFunc(NHashedString("point")), static_cast<unsigned>(GL_POINT));
	EXPECT_EQ(NRenderer::GetAddressMode(NHashedString("MirrorOnce", true)), 0x8743u);
	EXPECT_EQ(NRenderer::GetAddressMode(NHashedString("clamp", true)), static_cast<unsigned>(GL_REPEAT))
	    << "sampler words are exact";
	// 0 is not a GL filter. It stands for no filtering between mip levels and must not be sent to
	// GL as it is.
	EXPECT_EQ(NRenderer::GetFilterMode(NHashedString("None", true)), 0u);
	EXPECT_EQ(NRenderer::GetFilterMode(NHashedString("Anisotropic", true)), static_cast<unsigned>(GL_LINEAR));
	EXPECT_TRUE(NRenderer::GetBoolean(NHashedString("TRUE")));
	EXPECT_FALSE(NRenderer::GetBoolean(NHashedString("False")));
	EXPECT_FALSE(NRenderer::GetBoolean(NHashedString("1")));
	// Both outputs start with values the function does not write, so untouched can be told from
	// written: "None" sets both, the unknown "Both" sets neither.
	unsigned front = 1234;
	unsigned char enable = 77;
	NRenderer::GetCullFunc(NHashedString("None"), front, enable);
	EXPECT_EQ(front, static_cast<unsigned>(GL_CCW));
	EXPECT_EQ(enable, 0);
	front = 1234;
	enable = 77;
	NRenderer::GetCullFunc(NHashedString("Both"), front, enable);
	EXPECT_EQ(front, 1234u);
	EXPECT_EQ(enable, 77);
}

TEST_F(NShaderTest, BindingATextureAppliesSamplerStatesOnEverySampler)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NRenderer* renderer = rendertest::Renderer();
	NTexMgr* textures = NTexMgr::GetInstance();
	// The texture has to be registered under its name first, since the mapping is given just that
	// name and the manager has to find the texture by it.
	NTexture* texture = textures->makeTexture(4, 4, NTF_ARGB8, NHashedString("BoundTexture"), false, false, false);
	const GLuint name = static_cast<NGLObject*>(texture->Texture)->GLName;

	renderer->setShader(&shader);
	renderer->setTechnique(shader.GetTechnique(NHashedString("Main"))->Handle);
	renderer->beginTechnique();
	// The pass must be current before the texture is set, because the sampler states are taken
	// from CurrentPass.
	renderer->beginPass(0);
	NGLObjectTechniquePass* pass = Pass(shader, 0, 0);
	NShaderParamSet* material = Scope(shader, pass, PS_MATERIAL);
	NShaderParamMapping* diffuseTex = nullptr;
	for (uint32_t i = 0; i < material->Mappings.Count; ++i)
		if (material->Mappings.Data[i]->Name == NHashedString("DiffuseTex"))
			diffuseTex = material->Mappings.Data[i];
	ASSERT_NE(diffuseTex, nullptr);
	// Setting the name binds at once and not at the next draw; the GL state is read below without
	// anything having been drawn. The manager also records the texture under this mapping.
	diffuseTex->SetStringValue(NHashedString("BoundTexture"));
	EXPECT_EQ(textures->Bindings[diffuseTex], texture);

	const int diffuseUnit = renderer->getShaderParamHandle(pass, "DiffuseSampler")->Sampler->TextureUnit;
	const int detailUnit = renderer->getShaderParamHandle(pass, "DetailSampler")->Sampler->TextureUnit;
	GLint active = 0;
	// The samplers use units 0 and 1 and are bound in that order, so unit 1 is left active
	// whichever of the two has it.
	glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
	EXPECT_EQ(active, GL_TEXTURE1) << "the last sampler's unit stays active";
	for (int unit : {diffuseUnit, detailUnit})
	{
		glActiveTexture(GL_TEXTURE0 + unit);
		GLint bound = 0;
		glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
		EXPECT_EQ(static_cast<GLuint>(bound), name) << unit;
	}
	GLint uniform = -1;
	glGetUniformiv(pass->GLName, renderer->getShaderParamHandle(pass, "DetailSampler")->GetLocation(), &uniform);
	// A sampler uniform holds a unit number and not a texture name. Uniforms start at 0 after
	// linking, so unless it is set both samplers would read unit 0.
	EXPECT_EQ(uniform, detailUnit);

	// Both samplers show the same texture object, whose parameters the last bind set; apply each
	// sampler's states on their own.
	glActiveTexture(GL_TEXTURE0 + detailUnit);
	// Texture parameters go to the object bound on the active unit, which is why the unit is
	// chosen first. The call is given names and no unit.
	renderer->UpdateTextureStates(NHashedString("DetailSampler", true), NHashedString("BoundTexture"));
	GLint wrapS = 0, wrapT = 0, mag = 0, min = 0;
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
	EXPECT_EQ(wrapS, GL_REPEAT) << "\"clamp\" is not \"Clamp\"";
	EXPECT_EQ(wrapT, GL_CLAMP_TO_BORDER);
	EXPECT_EQ(mag, GL_LINEAR);
	EXPECT_EQ(min, GL_NEAREST) << "no mip levels: MinFilter alone";

	// The detail sampler's unit is still active, but the same texture is bound there, so these
	// states overwrite the ones just read on one object.
	renderer->UpdateTextureStates(NHashedString("DiffuseSampler", true), NHashedString("BoundTexture"));
	GLfloat border[4] = {};
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
	glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
	glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
	EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
	EXPECT_EQ(wrapT, GL_MIRRORED_REPEAT);
	EXPECT_EQ(mag, GL_NEAREST);
	EXPECT_EQ(min, GL_LINEAR);
	EXPECT_FLOAT_EQ(border[0], 1.0f);
	EXPECT_FLOAT_EQ(border[1], 0.0f);
	EXPECT_FLOAT_EQ(border[2], 0.0f);
	// An alpha of 128 out of 255 is about 0.502. It is not exact in binary, hence the tolerance.
	EXPECT_NEAR(border[3], 128.0f / 255.0f, 1e-4f);

	// The null name drops the record and leaves the GL binding alone.
	glActiveTexture(GL_TEXTURE0 + diffuseUnit);
	diffuseTex->SetStringValue(gNullStr);
	EXPECT_FALSE(textures->Bindings.exists(diffuseTex));
	GLint stillBound = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &stillBound);
	EXPECT_EQ(static_cast<GLuint>(stillBound), name);
	// Bound again so that the unload below has a live record to clear.
	diffuseTex->SetStringValue(NHashedString("BoundTexture"));
	ASSERT_TRUE(textures->Bindings.exists(diffuseTex));

	// Unloading the bound texture clears the binding before the texture goes.
	textures->unloadTexture(NHashedString("BoundTexture"));
	// The record holds a pointer to the texture. Left in place, it would point to a texture that
	// no longer exists.
	EXPECT_FALSE(textures->Bindings.exists(diffuseTex));
	// The active unit is context state too, and TearDown does not set it.
	glActiveTexture(GL_TEXTURE0);
}

TEST_F(NShaderTest, MinifyingFilterCombinesMinAndMipFilters)
{
	NRenderer* renderer = rendertest::Renderer();
	NTexMgr* textures = NTexMgr::GetInstance();
	// The two textures differ in the fifth argument alone, which asks for mip levels; the asserts
	// below confirm the result.
	NTexture* mipped = textures->makeTexture(4, 4, NTF_ARGB8, NHashedString("MippedTex"), true, false, false);
	NTexture* plain = textures->makeTexture(4, 4, NTF_ARGB8, NHashedString("PlainTex"), false, false, false);
	ASSERT_TRUE(mipped->HasMips());
	ASSERT_FALSE(plain->HasMips());
	// A filter the states do not send leaves this one in place.
	const GLint untouched = GL_NEAREST;
	struct Row
	{
		const char* States;
		const char* Texture;
		GLint Expected;
	};
	// GL names the filter within a level first and the one between levels second, so Linear with
	// Point gives GL_LINEAR_MIPMAP_NEAREST. Anisotropic takes GL_LINEAR_MIPMAP_LINEAR even with a
	// mip word of Point. On a texture without mips the mip word has no influence on the result,
	// yet both words must be present: "MinFilter = Linear" alone sends nothing.
	const Row rows[] = {
	    {"MinFilter = Linear\nMipFilter = Linear", "MippedTex", GL_LINEAR_MIPMAP_LINEAR},
	    {"MinFilter = Linear\nMipFilter = Point", "MippedTex", GL_LINEAR_MIPMAP_NEAREST},
	    {"MinFilter = Point\nMipFilter = Linear", "MippedTex", GL_NEAREST_MIPMAP_LINEAR},
	    {"MinFilter = Point\nMipFilter = Point", "MippedTex", GL_NEAREST_MIPMAP_NEAREST},
	    {"MinFilter = Linear\nMipFilter = None", "MippedTex", GL_LINEAR},
	    {"MinFilter = Point\nMipFilter = None", "MippedTex", GL_NEAREST},
	    {"MinFilter = Anisotropic\nMipFilter = Point", "MippedTex", GL_LINEAR_MIPMAP_LINEAR},
	    {"MinFilter = Point\nMipFilter = Linear", "PlainTex", GL_NEAREST},
	    {"MinFilter = Linear\nMipFilter = Point", "PlainTex", GL_LINEAR},
	    {"MinFilter = Linear", "PlainTex", untouched},
	    {"MipFilter = Linear", "MippedTex", untouched},
	};
	for (const Row& row : rows)
	{
		// The section is named after the sampler, so this "S" and the one given to
		// UpdateTextureStates have to agree.
		const std::string text = std::string("[S]\n") + row.States + "\n";
		NGLObjectTechniquePass pass;
		pass.ParseStateFile(text.c_str(), static_cast<int>(text.size()));
		pass.BuildTextureStateMap();
		renderer->CurrentPass = &pass;
		NTexture* texture = textures->get(NHashedString(row.Texture));
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, static_cast<NGLObject*>(texture->Texture)->GLName);
		// Preset for every row, as several rows use the same texture and the filter from the row
		// before would still be on it.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, untouched);
		renderer->UpdateTextureStates(NHashedString("S", true), NHashedString(row.Texture));
		GLint filter = 0;
		glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
		EXPECT_EQ(filter, row.Expected) << row.States << " on " << row.Texture;
		// The pass ends with this round of the loop, so the shared renderer must not keep its
		// address.
		renderer->CurrentPass = nullptr;
	}
	glBindTexture(GL_TEXTURE_2D, 0);
	// The manager keeps textures by name beyond the test, so both have to be unloaded here.
	textures->unloadTexture(NHashedString("MippedTex"));
	textures->unloadTexture(NHashedString("PlainTex"));
}

TEST_F(NShaderTest, SettersReachTheUniformsByTheirGLType)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NRenderer* renderer = rendertest::Renderer();
	NGLObjectTechniquePass* pass = Pass(shader, 0, 0);
	// The uniform setters write to the program in use, so this has to come before the first value
	// is set.
	glUseProgram(pass->GLName);

	NShaderParamMapping tint("Tint", pass, SPT_VECTOR, 1);
	// Tint is a vec3 in the program although the value has four parts. The setter goes by the
	// uniform's own type and sends 1, 2, 3; GL would refuse a four-part write to a vec3.
	tint.SetVectorValue(NVec4(1.0f, 2.0f, 3.0f, 4.0f));
	GLfloat values[16] = {};
	glGetUniformfv(pass->GLName, tint.Handle->GetLocation(), values);
	EXPECT_EQ(values[0], 1.0f);
	EXPECT_EQ(values[1], 2.0f);
	EXPECT_EQ(values[2], 3.0f);

	NShaderParamMapping rot("Rot", pass, SPT_MATRIX, 1);
	NMat4 matrix;
	for (int i = 0; i < 16; ++i)
		matrix.m[i] = static_cast<float>(i + 1);
	rot.SetMatrixValue(matrix);
	glGetUniformfv(pass->GLName, rot.Handle->GetLocation(), values);
	// Rot is a 3x3 matrix, so of the values 1 to 16 the first three of each group of four are
	// sent: 1 2 3, 5 6 7, 9 10 11. The values 4, 8, 12 and the last group are left out.
	const float expected[9] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(values[i], expected[i]) << i;

	NShaderParamMapping weights("Weights[0]", pass, SPT_FLOAT, 3);
	float w[3] = {0.5f, 0.25f, 0.125f};
	weights.SetFloatArrayValue(w, 3);
	// The last element is read although the mapping names the first, which shows that all three
	// were sent from the location of "Weights[0]".
	glGetUniformfv(pass->GLName, glGetUniformLocation(pass->GLName, "Weights[2]"), values);
	EXPECT_EQ(values[0], 0.125f);

	// A declaration the pass does not have: every setter is skipped.
	NShaderParamMapping unknown("weights", pass, SPT_FLOAT, 1);
	// "weights" fails on its case and on the missing "[0]", so the mapping has no handle. Each
	// setter has to test for that before it asks for a location.
	EXPECT_EQ(unknown.Handle, nullptr);
	unknown.SetFloatValue(3.0f);
	unknown.SetMatrixValue(matrix);
	unknown.SetStringValue(NHashedString("Nothing"));
	// GL keeps an error until it is read, so this also covers the successful setters above.
	EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
	(void)renderer;
}

TEST_F(NShaderTest, SyntaxErrorGivesOneCompileAndOneLinkBoxAndCompilingGoesOn)
{
	NShader shader("Broken.fxo", NHashedString("Broken"));
	ASSERT_NE(shader.Handle, nullptr);
	EXPECT_TRUE(testsupport::ShownBoxes().empty()) << "nothing is compiled before the passes are used";
	// The sound pass is built too, between the two broken ones, so it has to add no box to the
	// count.
	BuildAll(shader);
	struct Expected
	{
		const char* Title;
		const char* Start; // the message up to the GL's info log
	};
	// Each broken pass gives one compile box for its broken program and one link box.
	const Expected expected[] = {
	    {"GLSL Shader Compile Error",
	     "Error in vertex shader compilation.\n\nSource file: Broken_T_Bad_VS.glsl\nTechnique: T\nPass: Bad\n\n"},
	    {"GLSL Program Link Error", "Error in shader linking.\n\nSource files: Broken_T_Bad_VS.glsl / "
	                                "Broken_T_Bad_PS.glsl\nTechnique: T\nPass: Bad\n\n"},
	    {"GLSL Shader Compile Error", "Error in pixel shader compilation.\n\nSource file: Broken_T_BadPixel_PS.glsl\n"
	                                  "Technique: T\nPass: BadPixel\n\n"},
	    {"GLSL Program Link Error", "Error in shader linking.\n\nSource files: Broken_T_BadPixel_VS.glsl / "
	                                "Broken_T_BadPixel_PS.glsl\nTechnique: T\nPass: BadPixel\n\n"},
	};
	const auto boxes = testsupport::ShownBoxes();
	// Two of the three passes are broken, and each gives a compile box followed by a link box: 2 x
	// 2 = 4.
	ASSERT_EQ(boxes.size(), 4u);
	for (size_t i = 0; i < boxes.size(); ++i)
	{
		EXPECT_EQ(boxes[i].Title, expected[i].Title) << i;
		EXPECT_EQ(boxes[i].Style, 1) << i;
		// rfind from position 0 can match at the start alone, which makes this a prefix test. What
		// follows is the driver's own text and differs between systems, so the next check asks
		// merely for there to be some.
		EXPECT_EQ(boxes[i].Message.rfind(expected[i].Start, 0), 0u) << boxes[i].Message;
		EXPECT_GT(boxes[i].Message.size(), strlen(expected[i].Start)) << "the info log follows: " << i;
	}
	NGLObjectTechnique* technique = Set(shader)->Techniques.Data[0];
	ASSERT_EQ(technique->Passes.Count, 3u);
	GLint linked = GL_FALSE;
	glGetProgramiv(technique->Passes.Data[1]->GLName, GL_LINK_STATUS, &linked);
	EXPECT_EQ(linked, GL_TRUE) << "the pass after the failure compiles";
	// A GLName other than 0 therefore does not prove that the pass has linked; the link status has
	// to be asked for.
	EXPECT_NE(technique->Passes.Data[2]->GLName, 0u) << "a failed pass keeps its program name";
}

TEST_F(NShaderTest, MissingPassFileKeepsThePassWithoutAProgram)
{
	// The count is taken before the inner block and compared after it, when the shader's
	// destructor has run.
	const uint32_t before = NGLObjMgr::GetInstance()->Objects.Count;
	{
		// The capture is opened before the shader is made, because a missing source is reported at
		// load and not when the pass is first used.
		testsupport::NLogCapture log;
		NShader shader("Partial.fxo", NHashedString("Partial"));
		ASSERT_NE(shader.Handle, nullptr);
		EXPECT_NE(log.Text().find("Dev Error: shader 'Partial.fxo' technique 'T' pass 'NoPixel' is not built: "
		                          "'Partial_T_NoPixel_PS.glsl' is missing"),
		          std::string::npos)
		    << log.Text();
		NGLObjectTechnique* technique = Set(shader)->Techniques.Data[0];
		ASSERT_EQ(technique->Passes.Count, 2u);
		// The pass stays in the list so that later ones keep their index, and HasProgram is what
		// tells that it cannot be drawn.
		EXPECT_FALSE(technique->Passes.Data[0]->HasProgram());
		EXPECT_TRUE(technique->Passes.Data[1]->HasProgram()) << "the later pass keeps index 1";
		EXPECT_TRUE(testsupport::ShownBoxes().empty());

		NRenderer* renderer = rendertest::Renderer();
		renderer->setShader(&shader);
		renderer->setTechnique(technique);
		renderer->beginTechnique();
		// Beginning the unbuilt pass sets no current pass, and the next one can be begun straight
		// after it without an endPass.
		renderer->beginPass(0);
		EXPECT_EQ(renderer->CurrentPass, nullptr) << "never drawn";
		renderer->beginPass(1);
		EXPECT_EQ(renderer->CurrentPass, technique->Passes.Data[1]);
		renderer->endPass();
	}
	EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, before) << "everything released";
}

TEST_F(NShaderTest, MissingOrEmptyDescriptions)
{
	const uint32_t before = NGLObjMgr::GetInstance()->Objects.Count;
	{
		NShader missing("NoSuchShader.fxo", NHashedString("Missing"));
		// No description gives a null Handle, whereas an empty one gives a valid set with no
		// techniques. A test for null alone does not tell whether there is anything to draw.
		EXPECT_EQ(missing.Handle, nullptr);
		EXPECT_EQ(missing.GetTechnique(NHashedString("Main")), nullptr);
		bool assigned = false;
		// The informant and pass are null as well, so without a set AssignParams has to return
		// before it uses either. It leaves the flag as it was.
		missing.AssignParams(PS_MATERIAL, nullptr, gNullStr, assigned, nullptr);
		EXPECT_FALSE(assigned);
		void* none = nullptr;
		rendertest::Renderer()->FreeShader(none);

		NShader empty("Empty.fxo", NHashedString("Empty"));
		ASSERT_NE(empty.Handle, nullptr) << "a set without passes is the empty shader";
		EXPECT_EQ(Set(empty)->Techniques.Count, 0u);
	}
	EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, before);
}

TEST_F(NShaderTest, FreeThenDestroyReleasesTheSetOnce)
{
	const uint32_t before = NGLObjMgr::GetInstance()->Objects.Count;
	// Made on the heap so that free and the destructor can be run as two separate steps with the
	// object count read between them.
	NShader* shader = new NShader("TestShader.fxo", NHashedString("Freed Early"));
	ASSERT_NE(shader->Handle, nullptr);
	EXPECT_GT(NGLObjMgr::GetInstance()->Objects.Count, before);
	shader->free();
	EXPECT_EQ(shader->Handle, nullptr) << "a freed set cannot be released again";
	EXPECT_EQ(shader->Name, gNullStr);
	EXPECT_EQ(shader->GetTechnique(NHashedString("Main")), nullptr);
	// free has already released the whole set, so the count is back to its start before the
	// destructor runs.
	EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, before);
	// The destructor meets a null Handle. A second release would take the count below its starting
	// value.
	delete shader;
	EXPECT_EQ(NGLObjMgr::GetInstance()->Objects.Count, before);
}

// Answers "MatColor" and defers everything else.
class NColourInformant : public NShaderParamInformant
{
public:
	// True tells the caller that the value has been set. Answered counts the parameters answered
	// and not the ones asked about.
	bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester) override
	{
		if (mapping->Name == NHashedString("MatColor"))
		{
			++Answered;
			mapping->SetVectorValue(NVec4(0.25f, 0.5f, 0.75f, 1.0f));
			return true;
		}
		// The base class passes the question on to the deferred informant, if one is set.
		// Returning false here instead would cut the chain short.
		return NShaderParamInformant::SetParam(mapping, passName, requester);
	}
	int Answered = 0;
};

TEST_F(NShaderTest, AssignParamsAsksTheScopesInformant)
{
	NShader shader("TestShader.fxo", NHashedString("Test Shader"));
	ASSERT_NE(shader.Handle, nullptr);
	NGLObjectTechniquePass* p1 = Pass(shader, 0, 1);
	// The informant writes the uniform directly, so the program must be in use before AssignParams
	// runs.
	glUseProgram(p1->GLName);
	NColourInformant informant;
	bool assigned = false;
	// The scope decides which mappings are offered. With none of them in this scope the informant
	// is not asked and the flag stays false.
	shader.AssignParams(PS_RENDERABLE, &informant, gNullStr, assigned, p1);
	EXPECT_FALSE(assigned) << "P1 declares no renderable uniform";
	EXPECT_EQ(informant.Answered, 0);
	shader.AssignParams(PS_MATERIAL, &informant, gNullStr, assigned, p1);
	EXPECT_TRUE(assigned);
	EXPECT_EQ(informant.Answered, 1);
	GLfloat colour[4] = {};
	glGetUniformfv(p1->GLName, glGetUniformLocation(p1->GLName, "MatColor"), colour);
	// The third component identifies the informant's colour, whose parts are all different.
	EXPECT_EQ(colour[2], 0.75f);
	// The flag is still true from the call before, so the unchanged count is what shows that this
	// scope asked nothing.
	shader.AssignParams(static_cast<EParamScope>(7), &informant, gNullStr, assigned, p1);
	EXPECT_EQ(informant.Answered, 1);
}

TEST(NShaderParamInformant, DeferredChainsRefuseLoopsAndLongChains)
{
	NShaderParamInformant chain[12];
	NShaderParamInformant a;
	// A refused link leaves the pointer null. If it were accepted, a question that nobody answers
	// would go round without end.
	a.SetDeferredSPI(&a);
	EXPECT_EQ(a.DeferredSPI, nullptr) << "not itself";

	NShaderParamInformant b;
	b.SetDeferredSPI(&a);
	// b already defers to a, so this link would close a circle of two. The setter has to walk the
	// chain of its argument to find that out.
	a.SetDeferredSPI(&b);
	EXPECT_EQ(a.DeferredSPI, nullptr) << "no loop through b";

	// chain[0] -> chain[1] -> ... -> chain[9]: ten members.
	for (int i = 0; i < 9; ++i)
		chain[i].SetDeferredSPI(&chain[i + 1]);
	NShaderParamInformant top;
	top.SetDeferredSPI(&chain[0]);
	EXPECT_EQ(top.DeferredSPI, &chain[0]) << "a chain of ten is accepted";
	// The limit is measured from the informant linked to. chain[10] on its own is short enough for
	// chain[9], but chain[0] now begins a chain of eleven, so a new link to it is refused.
	chain[9].SetDeferredSPI(&chain[10]);
	NShaderParamInformant other;
	other.SetDeferredSPI(&chain[0]);
	EXPECT_EQ(other.DeferredSPI, nullptr) << "a chain of eleven is refused";
	top.SetDeferredSPI(nullptr);
	EXPECT_EQ(top.DeferredSPI, nullptr);

	NShaderParamMapping mapping("Anything", nullptr, SPT_FLOAT, 1);
	// With the chain detached no one can answer, and the base class reports false. The mapping is
	// not written to and can therefore be made without a pass.
	EXPECT_FALSE(top.SetParam(&mapping, gNullStr, &top));
}

TEST_F(NShaderTest, ShaderManagerCountsLoadsByName)
{
	NShaderMgr* manager = NShaderMgr::GetInstance();
	const NHashedString name("Tuner Shader");
	// This load and the next one under the same name both count, so it takes two unloads to let
	// the shader go.
	NShader* first = manager->loadShader("TestShader.fxo", name);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(manager->loadShader("Broken.fxo", name), first) << "the cached name wins over the file";
	EXPECT_TRUE(testsupport::ShownBoxes().empty()) << "the second file was never compiled";
	// With no file and a name that is not cached there is nothing to load, and null is returned.
	EXPECT_EQ(manager->loadShader(nullptr, NHashedString("Nothing")), nullptr);
	// Every unload clears the texture bindings of the shader's mappings, also one that keeps it.
	NGLObjectTechniquePass* pass = Pass(*first, 0, 0);
	NShaderParamMapping* diffuseTex = nullptr;
	NShaderParamSet* material = Scope(*first, pass, PS_MATERIAL);
	for (uint32_t i = 0; i < material->Mappings.Count; ++i)
		if (material->Mappings.Data[i]->Name == NHashedString("DiffuseTex"))
			diffuseTex = material->Mappings.Data[i];
	ASSERT_NE(diffuseTex, nullptr);
	NTexMgr* textures = NTexMgr::GetInstance();
	textures->makeTexture(2, 2, NTF_ARGB8, NHashedString("TunerTexture"), false, false, false);
	NRenderer* renderer = rendertest::Renderer();
	renderer->setShader(first);
	renderer->setTechnique(first->GetTechnique(NHashedString("Main"))->Handle);
	renderer->beginTechnique();
	// The binding needs a current pass with its sampler states, so the whole begin sequence comes
	// before the value is set.
	renderer->beginPass(0);
	diffuseTex->SetStringValue(NHashedString("TunerTexture"));
	ASSERT_TRUE(textures->Bindings.exists(diffuseTex));
	// The count goes from 2 to 1 and the shader stays loaded, but the record of the texture is
	// already gone. To use the shader again, its textures have to be set anew.
	manager->unloadShader(name);
	EXPECT_TRUE(manager->isLoaded(name));
	EXPECT_FALSE(textures->Bindings.exists(diffuseTex));
	textures->unloadTexture(NHashedString("TunerTexture"));
	// The last load is given back here, so the shader, its pass and the mapping must not be
	// followed after this. One more unload under the same name finds nothing and has no effect.
	manager->unloadShader(name);
	EXPECT_FALSE(manager->isLoaded(name));
	manager->unloadShader(name);
}

} // namespace
