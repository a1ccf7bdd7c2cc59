/*
 * Works out where the entity's shadow lies and hands that transform to its shader. GetWorldMat
 * sweeps the probe downwards and builds a matrix from what it meets; SetStatic and UpdateStatic
 * keep such a matrix in StaticWorldMat. SetParam uses the kept matrix while frozen and otherwise
 * calls GetWorldMat, so an unfrozen shadow sweeps again for each "wvpMat" query.
 */
#include "presentation/NShadowComponent.h"

#include <cmath>

#include "core/NQuat.h"
#include "presentation/NPresentationLinks.h"
#include "render/NCamera.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

const NComponentTableRow NShadowComponent::CreationRow{&NComponentTableRow::Handle<NShadowComponent>, {"Shadow"}};

namespace
{

NVec3 Cross(const NVec3& a, const NVec3& b)
{
	return NVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// v / |v|, or zero when 1 / |v| is not a finite float (a zero vector stays zero).
NVec3 NormalizeOrZero(const NVec3& v)
{
	const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
	const float inverse = 1.0f / length;
	// A zero length gives an infinite inverse, which fails the comparison; scaling by 0 then
	// avoids 0 x infinity, which is NaN.
	const float scale = inverse <= 3.4028235e38f ? inverse : 0.0f;
	return NVec3(v.x * scale, v.y * scale, v.z * scale);
}

} // namespace

NShadowComponent::NShadowComponent(EEnforcement)
    : NSerialComponent(EEnforcement_None), StaticWorldMat(CreateScaleMatrix(1.0f)),
      Probe(NPresentationLinks::Get().NewProbe())
{
}

NShadowComponent::~NShadowComponent()
{
	if (ShadowRenderable != nullptr)
	{
		// The renderer's groups must let go of the renderable before it is deleted.
		NRenderer::GetInstance()->RemoveRenderableFromAll(ShadowRenderable);
		delete ShadowRenderable;
	}
	NPresentationLinks::Get().DeleteProbe(Probe);
}

NMat4 NShadowComponent::GetWorldMat()
{
	NPresentationLinks& links = NPresentationLinks::Get();
	NVec3 position;
	NVec3 scale;
	if (!links.GetDrawnPlacement(Owner, position, scale))
		return CreateScaleMatrix(1.0f);
	NVec3 point = position;
	NVec3 normal;
	NMat4 rotation = CreateScaleMatrix(1.0f);
	// A false result means a surface was met, and only then is the normal used; otherwise the
	// rotation stays the identity.
	if (!links.ProbeSweep(Probe, position, NVec3(position.x, position.y, position.z - 100.0f), point, normal))
	{
		// The two cross products build axes at right angles to the surface normal. On a flat floor
		// with normal (0, 0, 1), side is (0, 1, 0) and forward is (1, 0, 0), so the shadow is not
		// turned.
		const NVec3 side = NormalizeOrZero(Cross(normal, NVec3(1.0f, 0.0f, 0.0f)));
		const NVec3 forward = NormalizeOrZero(Cross(side, normal));
		rotation = NQuat(CreateRotationMatrix(forward, side, normal)).toMatrix(false);
	}
	point.z -= links.GetSkinWidth();
	const NVec3 scaled(scale.x * ShadowScale, scale.y * ShadowScale, scale.z * ShadowScale);
	// Translation comes last, so neither the scale nor the rotation moves the surface point.
	return CreateScaleMatrix(scaled) * rotation * CreateTranslationMatrix(point);
}

void NShadowComponent::SetStatic(bool frozen)
{
	// A repeated SetStatic(true) keeps the earlier capture; UpdateStatic is the call that
	// refreshes it.
	if (!bStatic && frozen)
		StaticWorldMat = GetWorldMat();
	bStatic = frozen;
}

void NShadowComponent::UpdateStatic()
{
	if (bStatic)
		StaticWorldMat = GetWorldMat();
}

bool NShadowComponent::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator)
{
	static const NHashedString wvp("wvpMat");
	if (mapping->Name != wvp)
		return NShaderParamInformant::SetParam(mapping, pass, originator);
	NMat4 world = bStatic ? StaticWorldMat : GetWorldMat();
	// Without a camera the world matrix is sent on its own, and the query still counts as
	// answered.
	if (NCamera* camera = NPresentationLinks::Get().GetCamera(Owner))
		world = world * camera->getViewProjMatrix();
	mapping->SetMatrixValue(world);
	return true;
}

NHashedString NShadowComponent::GetSerialDataTag()
{
	static const NHashedString tag("Shadow", false);
	return tag;
}

void NShadowComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
