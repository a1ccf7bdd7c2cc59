#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "render/NCloneable.h"
#include "render/NRenderPathAsset.h"
#include "render/NShaderParamInformant.h"

class NMaterial;
class NMaterialInst;
class NShader;
class NTechnique;

// What the renderer sees of every material: the technique per pass name and the informant of
// the "material" and "matinst" parameter scopes.
class NMaterialInterface : public NRenderPathAsset, public NShaderParamInformant, public NCloneable
{
	NRTTI_DECLARE(NMaterialInterface, NRenderPathAsset)

public:
	explicit NMaterialInterface(EEnforcement) : NRenderPathAsset(EEnforcement_None) {}
	~NMaterialInterface() override = default;

	// The technique that draws under passName; null in this base.
	virtual NTechnique* GetTechniqueForPass(NHashedString passName);
	// Clears the parameter bindings of the techniques' shaders; nothing in this base.
	virtual void FlushParams();
	// True only when a draw with this material would now write into the draw target exactly what the
	// renderer knows it holds everywhere (NRenderer::IsDrawTargetFilledWith), so that leaving the draw
	// out changes no pixel. Asked during a frame walk; must not change anything. False in this base.
	virtual bool LeavesDrawTargetAsIs();
	// The instance this material is, or null for a template.
	virtual NMaterialInst* GetInstance();
	// The template: itself for a template, the bound template for an instance.
	virtual NMaterial* GetTemplate();
	// A new material of the same family; the caller owns it.
	NCloneable* Clone() override;
	void Deinitialize() {}
};

// A material template: the default technique, per-pass techniques and the count of instances
// bound to it. It does not own its techniques (they belong to their loaded shader, which must
// outlive the material) and must outlive its instances.
class NMaterial : public NMaterialInterface
{
	NRTTI_DECLARE(NMaterial, NMaterialInterface)

public:
	explicit NMaterial(EEnforcement) : NMaterialInterface(EEnforcement_None) {}
	// Empties PassTechniques.
	~NMaterial() override;

	// Makes the shader's technique of that name the default; unchanged when the shader has none.
	void SetDefaultTechnique(NShader* shader, NHashedString techniqueName);
	// Stores the shader's technique for one pass name (replacing an earlier one); nothing when
	// the shader has no technique of that name.
	void AddTechniqueForPass(NShader* shader, NHashedString techniqueName, NHashedString passName);

	// The pass's entry, else DefaultTechnique (which may be null).
	NTechnique* GetTechniqueForPass(NHashedString passName) override;
	// ClearAllParams on the shader of the default and then every per-pass technique.
	void FlushParams() override;
	NMaterialInst* GetInstance() override;
	NMaterial* GetTemplate() override;
	// A plain NMaterial with the same per-pass entries, no default technique and no instances.
	NCloneable* Clone() override;
	// Runs when the instance count rises from 0.
	virtual void OnFirstInstanceAdded();
	// Runs when the instance count falls to 0.
	virtual void OnLastInstanceReleased();

	// A new instance bound to this template; the caller owns it.
	NMaterialInst* CreateInstance();
	// Binds an existing instance.
	void AddInstance(NMaterialInst* instance);
	// Counts one binding less; the instance clears its own template field.
	void ReleaseInstance(NMaterialInst* instance);
	// Empties PassTechniques; the default technique and the count stay.
	void Deinitialize();

	NTechnique* DefaultTechnique = nullptr;
	NUtilMap<NTechnique*, NHashedString> PassTechniques;
	int32_t InstanceCount = 0;
};

// A light material bound to one template, from which it takes every technique choice.
class NMaterialInst : public NMaterialInterface
{
	NRTTI_DECLARE(NMaterialInst, NMaterialInterface)

public:
	explicit NMaterialInst(EEnforcement) : NMaterialInterface(EEnforcement_None) {}
	// Deinitialize.
	~NMaterialInst() override;

	// Releases the old template when bound, then binds to material when not null.
	void SetTemplate(NMaterial* material);
	// Releases the template binding.
	void Deinitialize();

	// Null when unbound, else the template's answer.
	NTechnique* GetTechniqueForPass(NHashedString passName) override;
	void FlushParams() override;
	NMaterialInst* GetInstance() override;
	NMaterial* GetTemplate() override;
	// A new instance bound to the same template.
	NCloneable* Clone() override;

	NMaterial* Template = nullptr;
};
