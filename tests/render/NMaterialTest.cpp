/*
 * Checks how a material resolves the technique for a pass, how a template counts the instances
 * bound to it, and which shader parameter a post material answers on its own. The shaders carry
 * techniques added by hand, so a technique is identified by comparing pointers with what the
 * shader returns for a name. Small subclasses count the hook calls or record the arguments they
 * receive, and the tests read those fields back. Instances and clones come back as raw pointers
 * that the test deletes, while their templates live on the stack and outlast them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DrawTestGL.h"
#include "render/NMaterial.h"
#include "render/NPostMaterial.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"

namespace
{

// A shader asset without a compiled set, holding named techniques for the material to pick.
std::unique_ptr<NShader> ShaderWith(std::initializer_list<const char*> techniques)
{
	auto shader = std::make_unique<NShader>("__NoSuchSet.fxo", NHashedString("__MaterialTestShader"));
	for (const char* name : techniques)
		shader->AddTechnique(new NTechnique(shader.get(), name));
	return shader;
}

class CountingMaterial : public NMaterial
{
public:
	CountingMaterial() : NMaterial(EEnforcement_None) {}
	void OnFirstInstanceAdded() override { ++First; }
	void OnLastInstanceReleased() override { ++Last; }
	int First = 0;
	int Last = 0;
};

// Says true to every request, so a true result with LastMapping still null proves that the request
// was answered before it got here.
class RecordingInformant : public NShaderParamInformant
{
public:
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override
	{
		LastMapping = mapping;
		LastPass = pass;
		LastRequester = requester;
		return true;
	}
	NShaderParamMapping* LastMapping = nullptr;
	NHashedString LastPass;
	NShaderParamInformant* LastRequester = nullptr;
};

} // namespace

TEST(NMaterial, TechniqueChoicePerPassAndDefault)
{
	REQUIRE_DRAW_GL();
	auto shader = ShaderWith({"Main", "Glow", "Other"});
	NMaterial material(EEnforcement_None);
	EXPECT_EQ(material.GetTechniqueForPass(gNullStr), nullptr) << "no default, empty map";

	// The shader has no technique called Unknown, so the second call must leave Main in place and
	// not reset the default to null.
	material.SetDefaultTechnique(shader.get(), NHashedString("Main"));
	material.SetDefaultTechnique(shader.get(), NHashedString("Unknown"));
	EXPECT_EQ(material.DefaultTechnique, shader->GetTechnique(NHashedString("Main"))) << "unknown name keeps default";

	material.AddTechniqueForPass(shader.get(), NHashedString("Glow"), NHashedString("bloom"));
	// A technique the shader lacks adds no entry, so the count stays at 1.
	material.AddTechniqueForPass(shader.get(), NHashedString("Unknown"), NHashedString("other"));
	EXPECT_EQ(material.PassTechniques.Count, 1u);
	// Hashed names ignore case, so BLOOM finds the entry made for bloom and swaps Glow for Other.
	material.AddTechniqueForPass(shader.get(), NHashedString("Other"), NHashedString("BLOOM"));
	EXPECT_EQ(material.PassTechniques.Count, 1u) << "a second technique replaces the first";
	EXPECT_EQ(material.GetTechniqueForPass(NHashedString("bloom")), shader->GetTechnique(NHashedString("Other")));
	// A pass without an entry of its own falls back to the default.
	EXPECT_EQ(material.GetTechniqueForPass(NHashedString("shadow")), material.DefaultTechnique);

	// The clone carries the per-pass entries over but starts with no default and a count of 0.
	NMaterial* clone = static_cast<NMaterial*>(material.Clone());
	EXPECT_EQ(clone->DefaultTechnique, nullptr) << "a clone has no default technique";
	EXPECT_EQ(clone->GetTechniqueForPass(NHashedString("bloom")), shader->GetTechnique(NHashedString("Other")));
	EXPECT_EQ(clone->InstanceCount, 0);
	EXPECT_TRUE(clone->IsA(NHashedString("NMaterialInterface")));
	delete clone;

	material.Deinitialize();
	EXPECT_EQ(material.PassTechniques.Count, 0u);
	EXPECT_NE(material.DefaultTechnique, nullptr) << "Deinitialize keeps the default";
}

TEST(NMaterial, InstanceCountingCallsHooksAtTheTransitions)
{
	CountingMaterial material;
	// The first hook fires only when the count goes from 0 to 1, so two instances give one call.
	NMaterialInst* a = material.CreateInstance();
	NMaterialInst* b = material.CreateInstance();
	EXPECT_EQ(material.First, 1);
	EXPECT_EQ(material.InstanceCount, 2);
	EXPECT_EQ(a->GetTemplate(), &material);
	EXPECT_EQ(a->GetInstance(), a);
	EXPECT_EQ(material.GetInstance(), nullptr);

	NMaterialInst* c = static_cast<NMaterialInst*>(a->Clone());
	EXPECT_EQ(material.InstanceCount, 3) << "cloning a bound instance binds the clone";
	// Deleting the clone and a takes the count from 3 to 1; b still holds the template, so the
	// last hook stays silent.
	delete c;
	delete a;
	EXPECT_EQ(material.Last, 0);
	// The old binding is released before the new one is made: the count runs 1, 0, 1 and both
	// hooks fire once more.
	b->SetTemplate(&material);
	EXPECT_EQ(material.Last, 1) << "re-binding to the same template passes through 0";
	EXPECT_EQ(material.First, 2);
	b->SetTemplate(nullptr);
	EXPECT_EQ(material.Last, 2);
	EXPECT_EQ(material.InstanceCount, 0);
	EXPECT_EQ(b->GetTechniqueForPass(gNullStr), nullptr) << "an unbound instance has no technique";
	b->FlushParams();
	delete b;
}

TEST(NMaterial, ClassChains)
{
	// A template and its instance share base classes, but neither is a base of the other.
	NMaterialInst inst(EEnforcement_None);
	EXPECT_TRUE(inst.IsA(NHashedString("NMaterialInst")));
	EXPECT_TRUE(inst.IsA(NHashedString("NRenderPathAsset")));
	EXPECT_FALSE(inst.IsA(NHashedString("NMaterial")));
	NPostMaterial post(EEnforcement_None);
	EXPECT_TRUE(post.IsA(NHashedString("NMaterial")));
	EXPECT_EQ(post.GetClassName(), NHashedString("NPostMaterial"));
}

TEST(NPostMaterial, OnlyTheSourceParameterIsAnsweredHere)
{
	REQUIRE_DRAW_GL();
	NPostMaterial material(EEnforcement_None);
	NShaderParamMapping mapping("SceneTex", nullptr, SPT_TEXTURE, 1);
	NShaderParamMapping other("Other", nullptr, SPT_FLOAT, 1);
	// Anything but the source parameter is passed on to the informant, so without one the request
	// fails.
	EXPECT_FALSE(material.SetParam(&other, NHashedString("pass"), nullptr)) << "no informant: false";

	RecordingInformant informant;
	material.SetDeferredSPI(&informant);
	material.SourceParam = NHashedString("SceneTex");
	material.SourceTexture = NHashedString("Scene");
	EXPECT_TRUE(material.SetParam(&mapping, NHashedString("pass"), nullptr));
	EXPECT_EQ(informant.LastMapping, nullptr) << "the source parameter is answered by the material itself";
	EXPECT_TRUE(material.SetParam(&other, NHashedString("pass"), &material));
	EXPECT_EQ(informant.LastMapping, &other);
	EXPECT_EQ(informant.LastPass, NHashedString("pass"));
	EXPECT_EQ(informant.LastRequester, &material);
}
