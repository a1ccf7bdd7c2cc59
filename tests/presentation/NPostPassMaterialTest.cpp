// The final and pre-HUD pass materials with the engine's shader sets from the built pack: which
// set each level loads, what every parameter binds (read from the configuration and the game view
// at each binding), and the engine's post-material handler in the applicator's chain.
#include <gtest/gtest.h>

#include <string>

#include "core/NMat4.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "presentation/NColorBlind.h"
#include "presentation/NDefaultPostMaterialHandlers.h"
#include "presentation/NFinalPassMaterial.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NPreHUDPassMaterial.h"
#include "presentation/PostPassTestSupport.h"
#include "render/NShader.h"
#include "render/NShaderMgr.h"
#include "support/TestSupport.h"

using posttest::Identity;
using posttest::NRecordingMapping;
using posttest::SameMatrix;

namespace
{

// The tests write straight into the returned variable's Value, with no setter in between, so a
// material sees the change only if it reads the configuration while binding.
ConfigVariable* Var(const char* section, const char* name)
{
	return NConfigFile::GetInstance()->Access(NHashedString(section), NHashedString(name));
}

// Answers one parameter name with a float, as a renderable or component further down the chain would.
class NAnswering : public NShaderParamInformant
{
public:
	// Only ChainParam is answered here. Every other name goes to the base class, so this informant
	// adds one answer and takes nothing else over.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override
	{
		if (mapping->Name == NHashedString("ChainParam"))
		{
			// The number is a marker: the chain test looks for 7 in the mapping to prove that the
			// request came this far.
			mapping->SetFloatValue(7.0f);
			return true;
		}
		return NShaderParamInformant::SetParam(mapping, pass, requester);
	}
};

// A material that is not a post material; notes its deletion.
class NNotPost : public NMaterial
{
public:
	// EEnforcement_None is passed on to NMaterial; the flag is bound by reference, so the
	// destructor can report to the test after the object itself is gone.
	explicit NNotPost(bool& deleted) : NMaterial(EEnforcement_None), Deleted(deleted) {}
	~NNotPost() override { Deleted = true; }
	// Refers to a local of the test, which must outlive the material.
	bool& Deleted;
};

// googletest builds a new fixture for each test, so View starts with its defaults every time. The
// configuration, the handler list and the shown message boxes are shared state, and SetUp and
// TearDown reset those.
class NPostPassMaterialTest : public testing::Test
{
protected:
	// A fatal failure here makes googletest skip the test body, so no test goes on to create
	// shaders without a renderer.
	void SetUp() override
	{
		if (posttest::Renderer() == nullptr)
			GTEST_FAIL() << "no GL renderer: " << posttest::Failure();
		// The colour-blind tables must be filled before a test compares bound matrices with them.
		NColorBlind::InitMatrices();
		// Boxes left by an earlier test would break the checks that nothing was shown.
		testsupport::ClearShownBoxes();
	}
	void TearDown() override
	{
		// Drops the values a test wrote, such as Tate 2 or the correction strengths, so the next
		// test does not start from them.
		NConfigFile::DestroyInstance();
		// The handler list is static. Without this, handlers added by one test would still answer
		// in the next.
		NPostMaterialApplicator::ClearHandlers();
	}
	posttest::NTestGameView View;
};

} // namespace

// Levels outside 0 to 4 fall to the nearest end: -3 loads the same set as 0, and 9 the same as 4.
// Each material is deleted before the next is made, so every round loads its set anew.
TEST_F(NPostPassMaterialTest, PreHUDLevelsLoadTheirShaderSets)
{
	const struct
	{
		int Level;
		const char* Name;
	} cases[] = {
	    {-3, "__PreHUD_Pass Shader (FXAA: None)"}, {0, "__PreHUD_Pass Shader (FXAA: None)"},
	    {1, "__PreHUD_Pass Shader (FXAA: Low)"},   {2, "__PreHUD_Pass Shader (FXAA: Medium)"},
	    {3, "__PreHUD_Pass Shader (FXAA: High)"},  {4, "__PreHUD_Pass Shader (FXAA: Ultra)"},
	    {9, "__PreHUD_Pass Shader (FXAA: Ultra)"},
	};
	for (const auto& c : cases)
	{
		NPreHUDPassMaterial* material = new NPreHUDPassMaterial(EEnforcement_None, c.Level);
		EXPECT_EQ(material->ShaderName, NHashedString(c.Name)) << "level " << c.Level;
		NShader* shader = NShaderMgr::GetInstance()->get(NHashedString(c.Name));
		// Fatal, because the lines below read through the shader pointer.
		ASSERT_NE(shader, nullptr) << "level " << c.Level;
		EXPECT_NE(shader->Handle, nullptr) << "level " << c.Level << ": the set is in the engine pack";
		// This equality would also hold for two null pointers, so the next check asks for a
		// technique that exists.
		EXPECT_EQ(material->DefaultTechnique, shader->GetTechnique(NHashedString("PreHUDPassTechnique")));
		EXPECT_NE(material->DefaultTechnique, nullptr) << "level " << c.Level;
		EXPECT_TRUE(material->IsA(NHashedString("NPostMaterial")));
		delete material;
		// The manager is asked by name because the shader pointer may no longer be used once the
		// material is deleted.
		EXPECT_FALSE(NShaderMgr::GetInstance()->isLoaded(NHashedString(c.Name)))
		    << "level " << c.Level << ": the material unloads the shader it loaded";
	}
	// The message is built only when the expectation fails, so element 0 is read only from a list
	// that has one.
	EXPECT_TRUE(testsupport::ShownBoxes().empty()) << "every set compiles: " << testsupport::ShownBoxes()[0].Message;
}

// Each parameter gets its own recording mapping, which notes the kind of setter called as well as
// the value. A right number sent through the wrong setter therefore fails too.
TEST_F(NPostPassMaterialTest, PreHUDBindsSourceFrameSwitchAndFade)
{
	View.Width = 320;
	View.Height = 180;
	View.Fade = 0.25f;
	// The material is made after View is filled in, but the second half of the test shows that the
	// values are not captured at this point.
	NPreHUDPassMaterial material(EEnforcement_None, 2);

	NRecordingMapping backbuffer("PreHUDPassBackbuffer"), frame("rcpFrame"), use("bUseFXAA"), fade("FadeOut");
	EXPECT_TRUE(material.SetParam(&backbuffer, gNullStr, &material));
	EXPECT_EQ(backbuffer.Kind, "texture");
	EXPECT_EQ(backbuffer.Texture, NHashedString("__Vorn_PreHUD_Pass_Texture"));
	EXPECT_TRUE(material.SetParam(&frame, gNullStr, &material));
	EXPECT_EQ(frame.Kind, "vector");
	// rcpFrame holds one over the render size: 1 / 320 = 0.003125 and 1 / 180 = 0.00556, with z
	// and w left at zero.
	EXPECT_FLOAT_EQ(frame.Vector.x, 0.003125f);
	EXPECT_FLOAT_EQ(frame.Vector.y, 0.0055555557f);
	EXPECT_EQ(frame.Vector.z, 0.0f);
	EXPECT_EQ(frame.Vector.w, 0.0f);
	EXPECT_TRUE(material.SetParam(&use, gNullStr, &material));
	EXPECT_EQ(use.Kind, "bool");
	EXPECT_TRUE(use.Bool);
	EXPECT_TRUE(material.SetParam(&fade, gNullStr, &material));
	EXPECT_EQ(fade.Kind, "float");
	EXPECT_EQ(fade.Float, 0.25f);

	// Read at every binding: a new render size and fade show without a new material.
	View.Width = 640;
	// The two mappings are used again and still hold the old values, 1 / 320 and 0.25, so the
	// checks below pass only if SetParam writes them anew.
	View.Fade = 1.0f;
	EXPECT_TRUE(material.SetParam(&frame, gNullStr, &material));
	EXPECT_FLOAT_EQ(frame.Vector.x, 1.0f / 640.0f);
	EXPECT_TRUE(material.SetParam(&fade, gNullStr, &material));
	EXPECT_EQ(fade.Float, 1.0f);
}

// Runs the same three questions through both materials: a name nobody knows, the source parameter
// that the common post material answers, and a name that only the deferred informant knows.
TEST_F(NPostPassMaterialTest, OtherParametersGoToThePostMaterialThenTheChain)
{
	// Lives outside the loop because both materials defer to it in turn; it is a stack object, so
	// deleting a material must leave it alone.
	NAnswering chain;
	const struct
	{
		const char* Name;
		bool bMaterial;
	} materials[] = {{"pre-HUD", false}, {"final", true}};
	for (const auto& which : materials)
	{
		// The two new expressions have different pointer types, so both are cast to the base to
		// give the conditional one type.
		NPostMaterial* material = which.bMaterial ? (NPostMaterial*)new NFinalPassMaterial(EEnforcement_None)
		                                          : (NPostMaterial*)new NPreHUDPassMaterial(EEnforcement_None, 0);
		NRecordingMapping unknown("Unknown"), source("SceneSource"), chained("ChainParam");
		// No deferred informant is set yet. False together with zero Sets shows that the refusal
		// also left the mapping untouched.
		EXPECT_FALSE(material->SetParam(&unknown, gNullStr, material)) << which.Name << ": nothing answers";
		EXPECT_EQ(unknown.Sets, 0) << which.Name;
		// SourceParam says which parameter name is answered, and SourceTexture which texture name
		// is bound for it.
		material->SourceParam = NHashedString("SceneSource");
		material->SourceTexture = NHashedString("SomeTarget");
		EXPECT_TRUE(material->SetParam(&source, gNullStr, material)) << which.Name;
		EXPECT_EQ(source.Texture, NHashedString("SomeTarget")) << which.Name;
		// From here a name that the material and its base class do not answer is passed to chain.
		material->SetDeferredSPI(&chain);
		EXPECT_TRUE(material->SetParam(&chained, gNullStr, material)) << which.Name;
		EXPECT_EQ(chained.Float, 7.0f) << which.Name;
		delete material;
	}
}

// The settings are written after the material is built, so every expected value below must have
// been read at the binding.
TEST_F(NPostPassMaterialTest, FinalBindsRotationBrightnessAndColourTablesFromTheSettings)
{
	NFinalPassMaterial material(EEnforcement_None);
	EXPECT_NE(material.FinalShader, nullptr);
	EXPECT_NE(material.DefaultTechnique, nullptr);
	View.Brightness = 0.5f;
	// Correction and simulation get different strengths, so swapping the two parameters would
	// show.
	Var("Accessibility", "ColorBlindCorrection")->Value.Float = 0.75f;
	Var("Accessibility", "ColorBlindSimulation")->Value.Float = 0.25f;

	NRecordingMapping backbuffer("FinalPassBackbuffer"), brightness("Brightness"), correction("CorrectionIntensity"),
	    simulation("SimulationIntensity");
	EXPECT_TRUE(material.SetParam(&backbuffer, gNullStr, &material));
	EXPECT_EQ(backbuffer.Texture, NHashedString("__Vorn_Final_Pass_Texture"));
	EXPECT_TRUE(material.SetParam(&brightness, gNullStr, &material));
	EXPECT_EQ(brightness.Kind, "float");
	EXPECT_EQ(brightness.Float, 0.5f) << "the game view's brightness factor";
	EXPECT_TRUE(material.SetParam(&correction, gNullStr, &material));
	EXPECT_EQ(correction.Float, 0.75f);
	EXPECT_TRUE(material.SetParam(&simulation, gNullStr, &material));
	EXPECT_EQ(simulation.Float, 0.25f);

	// Video.Tate: the framework keeps it in 0..3, but a preset loaded without callbacks can hold
	// anything; the table is never indexed outside its four entries.
	const NMat4 halfTurn(NVec4(-1, 0, 0, 0), NVec4(0, -1, 0, 0), NVec4(0, 0, 1, 0), NVec4(0, 0, 0, 1));
	// The matrix sends a point (x, y) to (-x, -y), a turn by 180 degrees. Checking the table entry
	// against written numbers keeps the loop below from merely comparing the table with itself.
	EXPECT_TRUE(SameMatrix(material.TateMatrices[2], halfTurn));
	// Pairs of the stored setting and the table entry expected for it. Values above 3 use entry 3,
	// as 70 does, and negative ones use entry 0, as -9999 does.
	const int tates[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {70, 3}, {-1, 0}, {-9999, 0}};
	for (const auto& t : tates)
	{
		Var("Video", "Tate")->Value.Int = t[0];
		// A new mapping for each value, so a matrix from the round before cannot satisfy the
		// check.
		NRecordingMapping tate("tateMat");
		EXPECT_TRUE(material.SetParam(&tate, gNullStr, &material));
		EXPECT_EQ(tate.Kind, "matrix");
		EXPECT_TRUE(SameMatrix(tate.Matrix, material.TateMatrices[t[1]])) << "Tate " << t[0];
	}
	Var("Video", "Tate")->Value.Int = 2;
	NRecordingMapping tate("tateMat");
	EXPECT_TRUE(material.SetParam(&tate, gNullStr, &material));
	EXPECT_TRUE(SameMatrix(tate.Matrix, halfTurn)) << "Tate 2 binds the half turn";

	// Accessibility.ColorBlindType: the same guard for the colour tables (0..4).
	const int kinds[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {123, 4}, {-1, 0}};
	for (const auto& k : kinds)
	{
		Var("Accessibility", "ColorBlindType")->Value.Int = k[0];
		NRecordingMapping sim("SimulationMatrix"), cor("CorrectionMatrix");
		EXPECT_TRUE(material.SetParam(&sim, gNullStr, &material));
		EXPECT_TRUE(material.SetParam(&cor, gNullStr, &material));
		EXPECT_TRUE(SameMatrix(sim.Matrix, NColorBlind::SimulationMatrix[k[1]])) << "type " << k[0];
		EXPECT_TRUE(SameMatrix(cor.Matrix, NColorBlind::CorrectionMatrix[k[1]])) << "type " << k[0];
	}
	// Type 0 is checked against a separately built identity, because the loop compares only with
	// the global tables.
	Var("Accessibility", "ColorBlindType")->Value.Int = 0;
	NRecordingMapping sim("SimulationMatrix"), cor("CorrectionMatrix");
	EXPECT_TRUE(material.SetParam(&sim, gNullStr, &material));
	EXPECT_TRUE(material.SetParam(&cor, gNullStr, &material));
	EXPECT_TRUE(SameMatrix(sim.Matrix, Identity())) << "type 0 simulates nothing";
	EXPECT_TRUE(SameMatrix(cor.Matrix, Identity())) << "type 0 corrects nothing";
}

// The materials share one shader through the manager's count: two materials hold it, deleting the
// first leaves one user, and deleting the second unloads it.
TEST_F(NPostPassMaterialTest, FinalSwitchesTechniqueAndSharesItsShader)
{
	const NHashedString name("__Final_Pass Shader");
	NFinalPassMaterial* first = new NFinalPassMaterial(EEnforcement_None);
	NShader* shader = first->FinalShader;
	ASSERT_NE(shader, nullptr);
	NTechnique* full = shader->GetTechnique(NHashedString("FinalPassTechnique"));
	NTechnique* fast = shader->GetTechnique(NHashedString("FinalPassTechnique_Fast"));
	// Both techniques must exist, or the comparisons below could succeed on null pointers.
	ASSERT_NE(full, nullptr);
	ASSERT_NE(fast, nullptr);
	EXPECT_EQ(first->DefaultTechnique, full);
	first->SetHighPerf(true);
	// The pass name is arbitrary: the high-performance choice applies whatever pass asks.
	EXPECT_EQ(first->GetTechniqueForPass(NHashedString("AnyPass")), fast);
	first->SetHighPerf(false);
	EXPECT_EQ(first->DefaultTechnique, full);

	// Made while the first still lives. Otherwise the shader would have been unloaded and loaded
	// again, and the sharing not tested.
	NFinalPassMaterial* second = new NFinalPassMaterial(EEnforcement_None);
	EXPECT_EQ(second->FinalShader, shader) << "one shader, counted per material";
	delete first;
	EXPECT_TRUE(NShaderMgr::GetInstance()->isLoaded(name)) << "still used by the second material";
	delete second;
	EXPECT_FALSE(NShaderMgr::GetInstance()->isLoaded(name));
	EXPECT_TRUE(testsupport::ShownBoxes().empty());
}

TEST_F(NPostPassMaterialTest, EngineHandlerMakesItsTwoClasses)
{
	NDefFileNode node;
	// Three spellings of one class name show that the handler matches names without regard to
	// case.
	for (const char* name : {"NFinalPassMaterial", "nfinalpassmaterial", "NFINALPASSMATERIAL"})
	{
		NPostMaterial* material = NDefaultPostMaterialHandlers::DefaultHandler(NHashedString(name), node);
		ASSERT_NE(material, nullptr) << name;
		EXPECT_TRUE(material->IsA(NFinalPassMaterial::StaticGetClassName())) << name;
		// The caller owns what the handler returns.
		delete material;
	}
	// The final class is the game view's choice too: a game's own final material, or nothing when it
	// answers one that cannot draw a post quad.
	NPostMaterial* finalGiven = new NPostMaterial(EEnforcement_None);
	// A plain NPostMaterial is enough for the game's choice; it need not derive from
	// NFinalPassMaterial.
	View.NewFinalMaterial = finalGiven;
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NFinalPassMaterial"), node), finalGiven)
	    << "the game's final pass material";
	delete finalGiven;
	bool finalDeleted = false;
	View.NewFinalMaterial = new NNotPost(finalDeleted);
	// NNotPost derives from NMaterial only, so the handler cannot return it as a post material; it
	// deletes the object and answers null.
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NFinalPassMaterial"), node), nullptr);
	EXPECT_TRUE(finalDeleted) << "the refused final material is not leaked";

	// The pre-HUD class is the game's choice of material, made when asked.
	NPreHUDPassMaterial* given = new NPreHUDPassMaterial(EEnforcement_None, 1);
	View.NewMaterial = given;
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NPreHUDPassMaterial"), node), given);
	delete given;
	// View.NewMaterial is not reset after the first request, so this null relies on the test view
	// handing each material over once.
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NPreHUDPassMaterial"), node), nullptr)
	    << "a game without a pre-HUD material";
	bool deleted = false;
	View.NewMaterial = new NNotPost(deleted);
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NPreHUDPassMaterial"), node), nullptr)
	    << "a material that cannot draw a post quad";
	EXPECT_TRUE(deleted) << "the refused material is not leaked";

	// The count is taken before the unknown class is asked for, so an unchanged count shows that
	// the view was not consulted.
	const int requests = View.MaterialRequests;
	EXPECT_EQ(NDefaultPostMaterialHandlers::DefaultHandler(NHashedString("NCRTMaterial"), node), nullptr);
	EXPECT_EQ(View.MaterialRequests, requests) << "an unknown class makes nothing";
	EXPECT_EQ(NDefaultPostMaterialHandlers::ClassMap.Count, 2u);
}

namespace
{
// Remembers the last material GameHandler made, so a test can tell who answered. It does not own
// it; the test deletes the material.
NPostMaterial* gGameMade = nullptr;
NPostMaterial* GameHandler(NHashedString className, const NDefFileNode&)
{
	// Claims NFinalPassMaterial as well as its own class on purpose, so that the engine's handler
	// and this one compete for the same name.
	if (className == NHashedString("NFinalPassMaterial") || className == NHashedString("GameMaterial"))
		return gGameMade = new NPostMaterial(EEnforcement_None);
	return nullptr;
}
} // namespace

TEST_F(NPostPassMaterialTest, EngineHandlerAnswersBeforeTheGames)
{
	NDefFileNode node;
	// Handlers are asked in the order they are added, and the first non-null answer ends the
	// search. Swapping these two calls would let GameHandler take NFinalPassMaterial.
	NPostMaterialApplicator::AddHandler(&NDefaultPostMaterialHandlers::DefaultHandler);
	NPostMaterialApplicator::AddHandler(&GameHandler);
	// The pointer is global and outlives a test, so it is cleared before its null value is used as
	// evidence.
	gGameMade = nullptr;
	NPostMaterial* made = NPostMaterialApplicator::ConstructPostMaterial(NHashedString("NFinalPassMaterial"), node);
	ASSERT_NE(made, nullptr);
	EXPECT_TRUE(made->IsA(NFinalPassMaterial::StaticGetClassName()));
	EXPECT_EQ(gGameMade, nullptr) << "the first answer wins";
	delete made;
	NPostMaterial* game = NPostMaterialApplicator::ConstructPostMaterial(NHashedString("GameMaterial"), node);
	EXPECT_EQ(game, gGameMade) << "a class the engine does not know goes on to the game's handler";
	delete game;
	// Both handlers refuse this name, and the chain then ends in null.
	EXPECT_EQ(NPostMaterialApplicator::ConstructPostMaterial(NHashedString("Nobody"), node), nullptr);
}
