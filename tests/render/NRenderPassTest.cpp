/*
 * Drives the renderer's pass tree against a live GL context and judges it by read-back pixels, GL
 * state and the draw calls NDrawStats recorded. A typical test writes shader sources into a
 * SourceFolder, loads them, puts meshes into named render groups, hangs passes below NRenderer's
 * RootPass through PassTree and calls RenderAll. The passes hold plain pointers to targets and
 * groups made by the test, so no frame may run once these are destroyed. The renderer is one
 * shared instance: its size, flags, groups, shaders and remembered index buffer outlast a test, so
 * changes to them have to be undone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <GL/glew.h>

#include <vector>

#include "DrawTestGL.h"
#include "DrawTestSupport.h"
#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NDrawStats.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NImage.h"
#include "render/NIndBuf.h"
#include "render/NMaterial.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

using namespace drawtest;

namespace
{

// Two small shader sets written by the test: a solid colour and a copy of a source texture,
// both drawing positions given in clip space.
void WriteSmokeShaders(const SourceFolder& folder)
{
	const char* xml = "<technique name=\"Main\"><pass name=\"P0\"/></technique>";
	folder.Put("SmokeSolid_GLSL.xml", xml);
	folder.Put("SmokeSolid_Main_P0_VS.glsl",
	           "#version 120\nattribute vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition, 1.0); }\n");
	folder.Put("SmokeSolid_Main_P0_PS.glsl",
	           "#version 120\nuniform vec4 Color;\nvoid main() { gl_FragColor = Color; }\n");
	// Depth testing, culling and blending are off, so the quad's pixels do not depend on winding
	// or on what the target held. The word material after Color names the scope whose object is
	// asked for the value, here SmokeMaterial::SetParam.
	folder.Put("SmokeSolid_Main_P0_State.ini",
	           "[Attributes]\ninPosition = POSITION\n[RenderStates]\nZEnable = False\n"
	           "CullMode = None\nAlphaBlendEnable = False\n[Uniforms]\nColor = vector,1,material\n");
	folder.Put("SmokeCopy_GLSL.xml", xml);
	folder.Put("SmokeCopy_Main_P0_VS.glsl",
	           "#version 120\nattribute vec3 inPosition;\nattribute vec2 inTexCoord;\nvarying vec2 vUV;\n"
	           "void main() { vUV = inTexCoord; gl_Position = vec4(inPosition, 1.0); }\n");
	folder.Put("SmokeCopy_Main_P0_PS.glsl", "#version 120\nuniform sampler2D Source;\nvarying vec2 vUV;\n"
	                                        "void main() { gl_FragColor = texture2D(Source, vUV); }\n");
	// The shader samples Source, but the material is asked for SourceTex: the [Source] section
	// joins the two. Clamping and point filtering keep blended texels out of the copy, which lets
	// the test compare exact colours.
	folder.Put("SmokeCopy_Main_P0_State.ini",
	           "[Attributes]\ninPosition = POSITION\ninTexCoord = TEXCOORD0\n[RenderStates]\nZEnable = False\nCullMode "
	           "= None\n"
	           "AlphaBlendEnable = False\n[Uniforms]\nSourceTex = texture,1,material\n[Source]\nTexture = SourceTex\n"
	           "AddressU = Clamp\nAddressV = Clamp\nMagFilter = Point\nMinFilter = Point\nMipFilter = None\n");
}

// Answers "Color" with a colour and "SourceTex" with a texture name.
class SmokeMaterial : public NMaterial
{
public:
	SmokeMaterial(NShader* shader, NVec4 colour, NHashedString texture)
	    : NMaterial(EEnforcement_None), Colour(colour), Texture(texture)
	{
		SetDefaultTechnique(shader, NHashedString("Main"));
	}
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override
	{
		if (mapping->Name == NHashedString("Color"))
		{
			mapping->SetVectorValue(Colour);
			return true;
		}
		if (mapping->Name == NHashedString("SourceTex"))
		{
			// Hands over a name, not a texture object: a named render target publishes its texture
			// under its own name, so giving the target's name is enough to sample it.
			mapping->SetStringValue(Texture);
			return true;
		}
		return NMaterial::SetParam(mapping, pass, requester);
	}
	NVec4 Colour;
	NHashedString Texture;
};

// The back buffer's pixels, bottom row first, read before any swap.
std::vector<NColor8> ReadBackBuffer()
{
	std::vector<NColor8> pixels((size_t)WindowWidth * WindowHeight);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	return pixels;
}

// Declare it after the locals its passes point at: C++ destroys locals in reverse order, so the
// passes then go first.
struct PassTree
{
	// Every pass made for a test; deleted with it.
	std::vector<NRenderPassInterface*> Passes;
	// Siblings run in the order they were made, which the tests rely on, for example to clear
	// before drawing. A null parent gives a pass that is owned here but hangs nowhere.
	template <class T> T* Make(NRenderPass_Subpasses* parent)
	{
		T* pass = new T(EEnforcement_None);
		Passes.push_back(pass);
		if (parent)
			parent->AddSubpass(pass);
		return pass;
	}
	~PassTree()
	{
		NRenderer* r = NRenderer::GetInstance();
		// The root outlives the test, so its list is emptied first; otherwise the next RenderAll
		// would walk into deleted passes. This also drops whatever else hung directly below the
		// root.
		if (r->RootPass)
			r->RootPass->Subpasses.clear();
		for (NRenderPassInterface* p : Passes)
			delete p;
	}
};

} // namespace

// One frame paints a 64 x 64 target red, clears the window to blue and copies the target into part
// of it, so red inside the rectangle and blue outside prove target, viewport and copy together.
// The same frames then serve to check the target dump.
TEST(NRenderPasses, SmokeTargetThenViewportCopy)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	ASSERT_NE(r->RootPass, nullptr);
	SourceFolder folder;
	WriteSmokeShaders(folder);
	NShader* solid = r->loadShader("SmokeSolid.fxo", NHashedString("SmokeSolid"));
	NShader* copy = r->loadShader("SmokeCopy.fxo", NHashedString("SmokeCopy"));
	ASSERT_NE(solid->GetTechnique(NHashedString("Main")), nullptr);
	ASSERT_NE(copy->GetTechnique(NHashedString("Main")), nullptr);

	NRenderTarget* target =
	    new NRenderTarget(EEnforcement_None, NHashedString("SmokeTarget"), 64, 64, NTF_ARGB8, false, true);
	SmokeMaterial red(solid, NVec4(1, 0, 0, 1), gNullStr);
	// The name must equal the one given to the target above, since the copy finds its source by
	// it. The zero colour goes unused because SmokeCopy declares no Color.
	SmokeMaterial copier(copy, NVec4(0, 0, 0, 0), NHashedString("SmokeTarget"));
	NMesh quad(EEnforcement_None), screen(EEnforcement_None);
	NPrimGen::CreateQuad(quad, 1, 1);
	NPrimGen::CreateFullscreenQuad(screen, 0, 0, false);
	quad.Material = &red;
	screen.Material = &copier;
	NRenderGroup* intoTarget = r->CreateRenderGroup(NHashedString("__SmokeTargetGroup"));
	NRenderGroup* onScreen = r->CreateRenderGroup(NHashedString("__SmokeScreenGroup"));
	intoTarget->AddRenderable(&quad);
	onScreen->AddRenderable(&screen);

	PassTree tree;
	// Under the root stand, in this order, the target pass with its clear and draw, the screen
	// clear, and the viewport pass. The copy comes last because it samples what the first branch
	// drew.
	auto* setTarget = tree.Make<NRenderPass_SetTarget>(r->RootPass);
	setTarget->Target = target;
	auto* clearTarget = tree.Make<NRenderPass_Clear>(setTarget);
	clearTarget->bClearColor = clearTarget->bClearDepth = true;
	clearTarget->Color = NColor8(0, 0, 0, 255);
	tree.Make<NRenderPass_DrawGroups>(setTarget)->Groups.push(intoTarget);
	auto* clearScreen = tree.Make<NRenderPass_Clear>(r->RootPass);
	clearScreen->bClearColor = true;
	clearScreen->Color = NColor8(0, 0, 255, 255);
	auto* viewport = tree.Make<NRenderPass_SetViewport>(r->RootPass);
	viewport->Viewport.X = 0.25f;
	viewport->Viewport.Y = 0.0f;
	viewport->Viewport.Width = 0.5f;
	viewport->Viewport.Height = 0.5f;
	tree.Make<NRenderPass_DrawGroups>(viewport)->Groups.push(onScreen);

	// The dump is written into the working folder; run it in a folder of its own.
	testsupport::TempDir dumpFolder;
	char previous[1024];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(dumpFolder.Path().c_str()), 0);
	// A target is saved as it is bound, before this frame draws into it: draw one frame first.
	r->RenderAll();
	r->DumpCounter = 0;
	r->bDumpTargets = true;
	r->RenderAll();
	EXPECT_FALSE(r->bDumpTargets) << "the dump covers one frame";
	const std::vector<NColor8> pixels = ReadBackBuffer();
	ASSERT_EQ(chdir(previous), 0);

	// Viewport (0.25, 0, 0.5, 0.5) over 800 x 600: glViewport(200, 300, 400, 300).
	int inside = 0, redOutside = 0;
	for (int y = 0; y < WindowHeight; ++y)
		for (int x = 0; x < WindowWidth; ++x)
		{
			const NColor8& c = pixels[(size_t)y * WindowWidth + x];
			const bool isRed = c.r == 255 && c.g == 0 && c.b == 0;
			// glReadPixels starts at the bottom row, so rows 300 to 599 are the upper half of the
			// window: Y = 0 and Height = 0.5 give a GL bottom edge of 600 - 300 = 300.
			const bool inViewport = x >= 200 && x < 600 && y >= 300 && y < 600;
			if (inViewport && isRed)
				++inside;
			// Counts whatever is not pure blue outside the rectangle, red or not.
			if (!inViewport && !(c.r == 0 && c.g == 0 && c.b == 255))
				++redOutside;
		}
	EXPECT_EQ(inside, 400 * 300) << "the copied target fills the viewport's rectangle";
	EXPECT_EQ(redOutside, 0) << "outside the viewport only the screen clear shows";

	ASSERT_TRUE(testsupport::Exists(dumpFolder.File("RENDER_TARGET_OUTPUT_0000.bmp")));
	EXPECT_FALSE(testsupport::Exists(dumpFolder.File("RENDER_TARGET_OUTPUT_0001.bmp")))
	    << "the back buffer is not dumped";
	SourceFolder reader;
	reader.Put("dump.bmp", testsupport::ReadFile(dumpFolder.File("RENDER_TARGET_OUTPUT_0000.bmp")));
	NImage dump;
	ASSERT_TRUE(dump.loadBMP("dump.bmp"));
	EXPECT_EQ(dump.Width, 64);
	EXPECT_EQ(dump.BytesPerPixel, 3);
	EXPECT_EQ(dump.getPixel(10, 10).r, 255);

	r->RenderAll();
	EXPECT_FALSE(testsupport::Exists(dumpFolder.File("RENDER_TARGET_OUTPUT_0001.bmp")));

	// The draw passes in the tree still point at these groups, and setTarget at the target, until
	// PassTree is destroyed at the end of the test, so no RenderAll may follow from here.
	r->DestroyRenderGroup(NHashedString("__SmokeTargetGroup"));
	r->DestroyRenderGroup(NHashedString("__SmokeScreenGroup"));
	quad.DeleteBuffers();
	screen.DeleteBuffers();
	delete target;
	r->unloadShader(NHashedString("SmokeSolid"));
	r->unloadShader(NHashedString("SmokeCopy"));
}

TEST(NRenderPasses, ViewportRoundsHalvesUp)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	const int savedW = r->RenderWidth, savedH = r->RenderHeight;
	r->RenderWidth = 3;
	r->RenderHeight = 600;
	NRenderViewport v;
	// 3 * 0.5 = 1.5 lies exactly halfway, for X and for Width. The two are rounded separately, so
	// the box covers columns 2 and 3 although the render size ends at column 2.
	v.X = 0.5f;
	v.Width = 0.5f;
	r->RA_UpdateViewport(v);
	GLint box[4];
	glGetIntegerv(GL_VIEWPORT, box);
	EXPECT_EQ(box[0], 2) << "1.5 rounds to 2";
	EXPECT_EQ(box[2], 2);
	r->RenderWidth = 800;
	v = NRenderViewport();
	v.X = 0.25f;
	v.Width = 0.5f;
	v.Height = 0.5f;
	r->RA_UpdateViewport(v);
	glGetIntegerv(GL_VIEWPORT, box);
	EXPECT_EQ(box[0], 200);
	EXPECT_EQ(box[1], 300);
	EXPECT_EQ(box[2], 400);
	EXPECT_EQ(box[3], 300);
	r->RenderWidth = savedW;
	r->RenderHeight = savedH;
	r->restoreBackBuffer();
}

TEST(NRenderPasses, NestedTargetsInvisibleSubtreesAndSkippedRenderables)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	NRenderTarget* outer =
	    new NRenderTarget(EEnforcement_None, NHashedString("NestOuter"), 16, 16, NTF_ARGB8, false, true);
	NRenderTarget* inner =
	    new NRenderTarget(EEnforcement_None, NHashedString("NestInner"), 8, 8, NTF_ARGB8, false, true);
	PassTree tree;
	auto* setOuter = tree.Make<NRenderPass_SetTarget>(r->RootPass);
	setOuter->Target = outer;
	// The order matters: clearOuter, made later, reaches the outer target if leaving the inner
	// pass binds the outer one again. Without that, magenta would land in the inner target or the
	// window.
	auto* setInner = tree.Make<NRenderPass_SetTarget>(setOuter);
	setInner->Target = inner;
	auto* clearInner = tree.Make<NRenderPass_Clear>(setInner);
	clearInner->bClearColor = true;
	clearInner->Color = NColor8(0, 255, 0, 255);
	auto* clearOuter = tree.Make<NRenderPass_Clear>(setOuter);
	clearOuter->bClearColor = true;
	clearOuter->Color = NColor8(255, 0, 255, 255);
	// Comes last and aims at the same outer target, so running it would turn its red from 255 to
	// 1; the check on out[0].r also covers the hidden subtree.
	auto* hidden = tree.Make<NRenderPass_SetTarget>(r->RootPass);
	hidden->Target = outer;
	hidden->bVisible = false;
	auto* hiddenClear = tree.Make<NRenderPass_Clear>(hidden);
	hiddenClear->bClearColor = true;
	hiddenClear->Color = NColor8(1, 2, 3, 255);

	// A renderable without a material, or whose material gives no technique, is skipped, not
	// dereferenced, in a sorted group and in an unsorted one alike.
	NMesh orphan(EEnforcement_None), noTechnique(EEnforcement_None);
	NMaterial empty(EEnforcement_None);
	noTechnique.Material = &empty;
	NRenderGroup* group = r->CreateRenderGroup(NHashedString("__OrphanGroup"));
	group->AddRenderable(&orphan);
	group->AddRenderable(&noTechnique);
	group->bSorting = false;
	tree.Make<NRenderPass_DrawGroups>(setOuter)->Groups.push(group);

	r->bDumpTargets = false;
	r->RenderAll();
	group->bSorting = true;
	r->RenderAll();
	std::vector<NColor8> in(64), out(256);
	inner->CopyToBuffer(in.data(), (unsigned)in.size() * 4);
	outer->CopyToBuffer(out.data(), (unsigned)out.size() * 4);
	EXPECT_EQ(in[0].g, 255) << "the inner target is bound for the clear inside it";
	EXPECT_EQ(out[0].r, 255) << "after the inner pass the outer target is bound again";
	EXPECT_EQ(out[0].b, 255);
	r->DestroyRenderGroup(NHashedString("__OrphanGroup"));
	delete inner;
	delete outer;
}

namespace
{

// Counts the parameters it is asked for, by name.
struct ParamCounts
{
	int A = 0, B = 0, C = 0, D = 0;
	void Count(NShaderParamMapping* mapping)
	{
		const NHashedString name = mapping->Name;
		A += name == NHashedString("ScopeA");
		B += name == NHashedString("ScopeB");
		C += name == NHashedString("ScopeC");
		D += name == NHashedString("ScopeD");
		// Four uniforms of 0.25 add up to 1, so the ScopeSet vertex shader leaves positions at
		// their full size.
		mapping->SetFloatValue(0.25f);
	}
};

// A material, mesh or instance that counts the parameters it is asked for.
template <class Base> class Counting : public Base
{
public:
	Counting() : Base(EEnforcement_None) {}
	// Never passes the question on to Base, and claims to have answered, so one request raises the
	// counter of one object.
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		Asked.Count(mapping);
		return true;
	}
	ParamCounts Asked;
};
using CountingMaterial = Counting<NMaterial>;
using CountingMesh = Counting<NMesh>;
using CountingInst = Counting<NRenderableInst>;

} // namespace

TEST(NRenderPasses, ParameterScopesAreAskedOfTemplatesAndInstances)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	SourceFolder folder;
	folder.Put("ScopeSet_GLSL.xml", "<technique name=\"Main\"><pass name=\"P0\"/></technique>");
	// All four uniforms feed the position; a GLSL compiler may drop an unused uniform, and a
	// dropped one could not be counted.
	folder.Put("ScopeSet_Main_P0_VS.glsl", "#version 120\nattribute vec3 inPosition;\nuniform float ScopeA;\nuniform "
	                                       "float ScopeB;\nuniform float ScopeC;\n"
	                                       "uniform float ScopeD;\nvoid main() { gl_Position = vec4(inPosition * "
	                                       "(ScopeA + ScopeB + ScopeC + ScopeD), 1.0); }\n");
	folder.Put("ScopeSet_Main_P0_PS.glsl", "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
	// The last word of a uniform's entry picks the object to ask: material and matinst lead to the
	// material here, renderable to the template mesh, rendinst to the instance drawn.
	folder.Put("ScopeSet_Main_P0_State.ini",
	           "[Attributes]\ninPosition = POSITION\n[RenderStates]\nZEnable = False\nCullMode = None\n[Uniforms]\n"
	           "ScopeA = float,1,material\nScopeB = float,1,matinst\nScopeC = float,1,renderable\nScopeD = "
	           "float,1,rendinst\n");
	NShader* shader = r->loadShader("ScopeSet.fxo", NHashedString("ScopeSet"));
	CountingMaterial material;
	material.SetDefaultTechnique(shader, NHashedString("Main"));
	ASSERT_NE(material.DefaultTechnique, nullptr);

	// One template drawn itself and through two instances, all with the template's material.
	CountingMesh quad;
	NPrimGen::CreateQuad(quad, 1, 1);
	quad.Material = &material;
	CountingInst first, second;
	first.SetTemplate(&quad);
	second.SetTemplate(&quad);
	NRenderGroup* group = r->CreateRenderGroup(NHashedString("__ScopeGroup"));
	group->AddRenderable(&second);
	group->AddRenderable(&quad);
	group->AddRenderable(&first);
	PassTree tree;
	tree.Make<NRenderPass_DrawGroups>(r->RootPass)->Groups.push(group);

	NDrawStats::Enable(true);
	NDrawStats::Reset();
	r->RenderAll();
	NDrawStats::Enable(false);
	EXPECT_EQ(NDrawStats::Calls(), (std::vector<int>{6, 6, 6})) << "the template draws all three";
	// ScopeA and ScopeC belong to objects shared by the three draws and are set once; ScopeB and
	// ScopeD are asked per draw, with ScopeD spread over the three objects drawn.
	EXPECT_EQ(material.Asked.A, 1) << "material scope: once while the material template stays the same";
	EXPECT_EQ(material.Asked.B, 3) << "instance scope of a material without instances: its template, each time";
	EXPECT_EQ(material.Asked.C + material.Asked.D, 0);
	EXPECT_EQ(quad.Asked.C, 1) << "renderable scope: once while the renderable template stays the same";
	EXPECT_EQ(quad.Asked.D, 1) << "the template drawn as itself answers its instance scope";
	EXPECT_EQ(first.Asked.D, 1);
	EXPECT_EQ(second.Asked.D, 1);
	EXPECT_EQ(first.Asked.A + first.Asked.B + first.Asked.C, 0);

	r->DestroyRenderGroup(NHashedString("__ScopeGroup"));
	first.SetTemplate(nullptr);
	second.SetTemplate(nullptr);
	quad.DeleteBuffers();
	r->unloadShader(NHashedString("ScopeSet"));
}

TEST(NRenderPasses, DrawCallsCountIndices)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	NMesh mesh(EEnforcement_None);
	NPrimGen::CreateQuad(mesh, 2, 2); // 24 indices, 9 vertices
	r->setIndexBuffer(mesh.IndBuf);
	NDrawStats::Enable(true);
	NDrawStats::Reset();
	// Arguments count primitives, while the stats record indices: 2 triangles give 6, 2 lines give
	// 4, -1 stands for the whole buffer, and 100 lines would need 200 but stop at 24.
	r->render(2);
	r->renderLines(2);
	r->render(-1);
	r->renderLines(100);
	NDrawStats::Enable(false);
	EXPECT_EQ(NDrawStats::Calls(), (std::vector<int>{6, 4, 24, 24})) << "never past the bound indices";
	// The renderer remembers the buffer by pointer, so the record is cleared before the buffer
	// goes.
	r->BoundIndexBuffer = nullptr;
	r->BoundIndexCount = 0;
	mesh.DeleteBuffers();
}

// Making, filling or deleting an index buffer binds and unbinds GL's element buffer behind the draws'
// back; the next draw of a mesh drawn before must bind its buffer again, or GL reads the indices from
// address zero (the process dies in the driver).
TEST(NRenderPasses, ADrawBindsItsIndexBufferAgainAfterAnyIndexBufferWork)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	struct Case
	{
		const char* Name;
		void (*Between)(NMesh& drawn);
	};
	const Case cases[] = {
	    {"its own buffer filled again",
	     [](NMesh& drawn)
	     {
		     void* indices = drawn.IndBuf->lock();
		     ASSERT_NE(indices, nullptr);
		     drawn.IndBuf->unlock();
	     }},
	    {"another mesh made",
	     [](NMesh&)
	     {
		     NMesh other(EEnforcement_None);
		     NPrimGen::CreateQuad(other, 1, 1);
		     other.DeleteBuffers();
	     }},
	    {"its buffers deleted and made again",
	     [](NMesh& drawn)
	     {
		     // The replacement may be allocated at the old address, where comparing pointers would
		     // find nothing changed.
		     drawn.DeleteBuffers();
		     NPrimGen::CreateQuad(drawn, 2, 2);
	     }},
	};
	for (const Case& c : cases)
	{
		NMesh mesh(EEnforcement_None);
		NPrimGen::CreateQuad(mesh, 2, 2);
		r->setIndexBuffer(mesh.IndBuf);
		c.Between(mesh);
		// mesh.IndBuf may be the very pointer the renderer remembers, so skipping the bind on that
		// match alone would leave GL with a different buffer or none.
		r->setIndexBuffer(mesh.IndBuf);
		GLint bound = 0;
		glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
		ASSERT_NE(mesh.IndBuf->Handle, nullptr) << c.Name;
		EXPECT_EQ((GLuint)bound, static_cast<NGLObject*>(mesh.IndBuf->Handle)->GLName) << c.Name;
		mesh.DeleteBuffers();
	}
	r->BoundIndexBuffer = nullptr;
	r->BoundIndexCount = 0;
}

namespace
{

// A deferred 16 x 16 target (no GL objects until first needed) and a solid-colour shader set of its
// own, so its pass starts unbuilt; both removed at the end.
struct LazyTargetScene
{
	explicit LazyTargetScene(const char* name) : ShaderName(name)
	{
		NRenderer* r = Renderer();
		const bool bDefer = r->bDeferTargetBuild;
		// The flag takes effect when the target is constructed, so it is raised for that one line
		// and then given its former value.
		r->bDeferTargetBuild = true;
		Target = new NRenderTarget(EEnforcement_None, NHashedString(name), 16, 16, NTF_ARGB8, false, true);
		r->bDeferTargetBuild = bDefer;
		WriteSmokeShaders(Folder);
		// Loads the SmokeSolid sources under the scene's own name, which keeps this shader apart
		// from one another test has loaded and built. The files must be in Folder by now.
		Shader = r->loadShader("SmokeSolid.fxo", NHashedString(name));
	}
	// The scene is the first local in its loop bodies, so this runs after PassTree has dropped the
	// passes that point at Target.
	~LazyTargetScene()
	{
		delete Target;
		Renderer()->unloadShader(ShaderName);
	}
	// Walks from the Main technique through its GL handle to the first pass and gives null where
	// one of these is missing, so the caller asserts before using it.
	NGLObjectTechniquePass* Pass() const
	{
		NTechnique* technique = Shader->GetTechnique(NHashedString("Main"));
		NGLObjectTechnique* handle = technique ? static_cast<NGLObjectTechnique*>(technique->Handle) : nullptr;
		return handle && handle->Passes.Count > 0 ? handle->Passes.Data[0] : nullptr;
	}

	SourceFolder Folder;
	NHashedString ShaderName;
	NRenderTarget* Target = nullptr;
	NShader* Shader = nullptr;
};

// Copies the whole target for one texel; x and y must lie inside it. The callers use a middle row
// of a picture that is the same from top to bottom, so the row order makes no difference.
NColor8 TexelAt(NRenderTarget* target, int x, int y)
{
	std::vector<NColor8> pixels((size_t)target->Width * target->Height);
	target->CopyToBuffer(pixels.data(), (unsigned)pixels.size() * 4);
	return pixels[(size_t)y * target->Width + x];
}

} // namespace

TEST(NRenderPasses, APassWhoseRenderablesDrawNothingBindsNoTargetAndBuildsNoProgram)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	struct Case
	{
		const char* Name;
		// bInstanceVisible also picks what goes into the group: true adds the mesh itself, false
		// adds the hidden instance in its place.
		bool bGeometry, bVisible, bInstanceVisible;
		bool bDraws;
	};
	const Case cases[] = {
	    {"a hidden mesh", true, false, true, false},
	    {"a mesh without a vertex buffer", false, true, true, false},
	    {"a mesh drawn only through a hidden instance", true, true, false, false},
	    {"a mesh that draws", true, true, true, true},
	};
	for (const Case& c : cases)
	{
		LazyTargetScene scene("__LazyPassScene");
		SmokeMaterial red(scene.Shader, NVec4(1, 0, 0, 1), gNullStr);
		NMesh quad(EEnforcement_None);
		if (c.bGeometry)
			NPrimGen::CreateQuad(quad, 1, 1);
		quad.Material = &red;
		quad.bVisible = c.bVisible;
		NRenderableInst instance(EEnforcement_None);
		instance.SetTemplate(&quad);
		instance.bVisible = c.bInstanceVisible;
		NRenderGroup* group = r->CreateRenderGroup(NHashedString("__LazyPassGroup"));
		group->AddRenderable(c.bInstanceVisible ? static_cast<NRenderableInterface*>(&quad) : &instance);
		PassTree tree;
		auto* setTarget = tree.Make<NRenderPass_SetTarget>(r->RootPass);
		setTarget->Target = scene.Target;
		tree.Make<NRenderPass_DrawGroups>(setTarget)->Groups.push(group);

		NDrawStats::Enable(true);
		NDrawStats::Reset();
		r->RenderAll();
		NDrawStats::Enable(false);
		ASSERT_NE(scene.Pass(), nullptr) << c.Name;
		EXPECT_EQ(NDrawStats::Calls().size(), c.bDraws ? 1u : 0u) << c.Name;
		EXPECT_EQ(scene.Target->RenderTarget != nullptr, c.bDraws)
		    << c.Name << ": the target is built only when drawn into";
		EXPECT_EQ(scene.Pass()->GLName != 0, c.bDraws) << c.Name << ": the program is built only when it draws";
		EXPECT_EQ(scene.Pass()->IsBuildPending(), !c.bDraws) << c.Name;
		if (c.bDraws)
		{
			EXPECT_EQ(TexelAt(scene.Target, 8, 8), NColor8(255, 0, 0, 255)) << c.Name;
		}

		r->DestroyRenderGroup(NHashedString("__LazyPassGroup"));
		instance.SetTemplate(nullptr);
		quad.DeleteBuffers();
	}
}

TEST(NRenderPasses, AClearIsLeftOutOnlyWhereTheTargetAlreadyHoldsItsValue)
{
	REQUIRE_DRAW_GL();
	NRenderer* r = Renderer();
	const NColor8 grey(40, 40, 40, 255), blue(0, 0, 255, 255), red(255, 0, 0, 255);
	// The steps of one frame into a 16 x 16 target: "W" a whole clear to grey, "w" one to blue, "B" a
	// clear to blue confined to the left half, "G" one to grey there, "D" a red quad over the whole
	// target. Then the left and the right half's colours.
	struct Case
	{
		const char* Name;
		const char* Steps;
		NColor8 Left, Right;
	};
	// Pixels can reveal a clear wrongly left out, not a needless one that was carried out. In WDG
	// the draw makes the target red, so G has to run; in WBG the left half is blue by then, so
	// grey being the last whole clear's colour is no reason to skip.
	const Case cases[] = {
	    {"confined clear to the colour already there", "WG", grey, grey},
	    {"confined clear after a draw", "WDG", grey, red},
	    {"confined clear to another colour", "WB", blue, grey},
	    {"confined clear back to the first colour", "WBG", grey, grey},
	    {"whole clear after a confined one", "WBW", grey, grey},
	    {"confined clear to the colour of a later whole clear", "WwB", blue, blue},
	};
	for (const Case& c : cases)
	{
		LazyTargetScene scene("__ClearStepsScene");
		SmokeMaterial solid(scene.Shader, NVec4(1, 0, 0, 1), gNullStr);
		NMesh quad(EEnforcement_None);
		NPrimGen::CreateQuad(quad, 1, 1);
		quad.Material = &solid;
		NRenderGroup* group = r->CreateRenderGroup(NHashedString("__ClearStepsGroup"));
		group->AddRenderable(&quad);
		PassTree tree;
		auto* setTarget = tree.Make<NRenderPass_SetTarget>(r->RootPass);
		setTarget->Target = scene.Target;
		// Turns a letter into a pass below setTarget, in string order, so WBG becomes a clear, a
		// viewport pass with a clear inside, and another such pair.
		for (const char* step = c.Steps; *step != '\0'; ++step)
		{
			if (*step == 'D')
			{
				tree.Make<NRenderPass_DrawGroups>(setTarget)->Groups.push(group);
				continue;
			}
			NRenderPass_Subpasses* parent = setTarget;
			// Half of 16 columns: the confined clears cover x = 0 to 7 at full height.
			if (*step == 'B' || *step == 'G')
			{
				auto* left = tree.Make<NRenderPass_SetViewport>(setTarget);
				left->Viewport.X = 0.0f;
				left->Viewport.Y = 0.0f;
				left->Viewport.Width = 0.5f;
				left->Viewport.Height = 1.0f;
				parent = left;
			}
			auto* clear = tree.Make<NRenderPass_Clear>(parent);
			clear->bClearColor = clear->bClearDepth = true;
			clear->Color = *step == 'W' || *step == 'G' ? grey : blue;
		}
		r->RenderAll();
		// Columns 3 and 12 lie well inside the left half, 0 to 7, and the right half, 8 to 15.
		EXPECT_EQ(TexelAt(scene.Target, 3, 8), c.Left) << c.Name << ": left half";
		EXPECT_EQ(TexelAt(scene.Target, 12, 8), c.Right) << c.Name << ": right half";
		r->DestroyRenderGroup(NHashedString("__ClearStepsGroup"));
		quad.DeleteBuffers();
	}
}
