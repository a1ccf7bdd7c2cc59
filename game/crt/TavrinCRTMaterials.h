#pragma once

// The least forms of the picture chain's materials: the CRT screen and its monitor casing, the plain
// picture, the HUD's clearing quad and the pass-through post materials that stand in for the CRT
// look's passes. Each loads its shader set by file under a name when built (a current GL context is
// needed) and unloads it by that name when deleted.
#include "core/NHashedString.h"
#include "render/NMaterial.h"
#include "render/NPostMaterial.h"

class NDefFileNode;
class NShaderParamMapping;

// The television's screen: the composite frame on the screen model, seen through the pass's camera
// (the owning entity answers "wvpMat").
class ScreenMaterial : public NMaterial
{
	NRTTI_DECLARE(ScreenMaterial, NMaterial)

public:
	explicit ScreenMaterial(EEnforcement);
	~ScreenMaterial() override;

	// "MeshMap": FrameName; "MeshTint": white. Others go to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;

	// The picture on the screen; the frame hook points it at this frame's composite target.
	NHashedString FrameName{"Composite Frame 1"};
};

// The monitor's casing around the screen: the same shader, a dark tint over the faded picture.
class MonitorMaterial : public NMaterial
{
	NRTTI_DECLARE(MonitorMaterial, NMaterial)

public:
	explicit MonitorMaterial(EEnforcement);
	~MonitorMaterial() override;

	// "MeshMap": "Fade Frame"; "MeshTint": (0.08, 0.08, 0.08, 1). Others go to the deferred informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The plain picture: "Fade Frame" stretched flat over the target with nearest texels ("nocrt.fxo").
class NoCRTMaterial : public NPostMaterial
{
	NRTTI_DECLARE(NoCRTMaterial, NPostMaterial)

public:
	explicit NoCRTMaterial(EEnforcement);
	~NoCRTMaterial() override;

	// Selects the technique for the current settings; the plain picture has one.
	void UpdateTechnique();

	NShader* Shader = nullptr;
};

// A post material that copies its source ("Source" of its render-path node) unchanged: the least
// form of every pass of the CRT look that is not built yet.
class PassThroughMaterial : public NPostMaterial
{
	NRTTI_DECLARE(PassThroughMaterial, NPostMaterial)

public:
	explicit PassThroughMaterial(EEnforcement);
	~PassThroughMaterial() override;
};

// The game's post materials by render-path class name: the plain picture's own, and a pass-through
// copy for each pass of the CRT look. Null for a class that is not the game's.
namespace TavrinPostMaterials
{
NPostMaterial* Construct(NHashedString className, const NDefFileNode& node);
}
