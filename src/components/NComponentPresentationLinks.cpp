/*
 * Answers the presentation layer's questions by looking up one component of the given entity and
 * forwarding to it. An entity without that component gives false, null or no effect, so callers
 * can ask about any entity without testing it first. Point probes follow a separate path: NewProbe
 * makes one, ProbeSweep moves it through the collision space, and DeleteProbe ends it. Install
 * must run before the presentation layer can reach these answers.
 */
#include "components/NComponentPresentationLinks.h"

#include "components/NAnimComponent.h"
#include "components/NCameraComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "core/NUtilVector.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"

namespace
{

// Turns a null entity into a null component, so callers need only one test for both cases.
template <class T> T* Find(NEntity* entity)
{
	return entity != nullptr ? entity->GetComponent<T>() : nullptr;
}

// The probes' shared result list: emptied before every probe, its storage kept.
NUtilVector<NCollisionResult>& ProbeResults()
{
	// One list serves every probe, so its contents last only until the next sweep; ProbeSweep
	// copies what it needs before returning.
	static NUtilVector<NCollisionResult> results;
	return results;
}

} // namespace

bool NComponentPresentationLinks::FacingOppositeSource(NEntity* entity)
{
	NFacingComponent* facing = Find<NFacingComponent>(entity);
	return facing != nullptr && facing->FacingOppositeSource();
}

// The child keeps its own facing unless both entities have a facing component.
void NComponentPresentationLinks::CopyFacing(NEntity* child, NEntity* parent)
{
	NFacingComponent* childFacing = Find<NFacingComponent>(child);
	NFacingComponent* parentFacing = Find<NFacingComponent>(parent);
	if (childFacing != nullptr && parentFacing != nullptr)
		childFacing->Facing = parentFacing->Facing;
}

// When this returns false, out is left as the caller had it; the other matrix getters keep the
// same rule.
bool NComponentPresentationLinks::GetAnimWorldMatrix(NEntity* entity, NMat4& out)
{
	NAnimComponent* anim = Find<NAnimComponent>(entity);
	if (anim == nullptr)
		return false;
	out = anim->GetWorldMatrix();
	return true;
}

bool NComponentPresentationLinks::GetAnimTextureMatrix(NEntity* entity, NMat4& out)
{
	NAnimComponent* anim = Find<NAnimComponent>(entity);
	if (anim == nullptr)
		return false;
	out = anim->GetTextureMatrix();
	return true;
}

bool NComponentPresentationLinks::GetWorldMatrixQuantized(NEntity* entity, const NVec3& reference, NMat4& out)
{
	NSpatialComponent* spatial = Find<NSpatialComponent>(entity);
	if (spatial == nullptr)
		return false;
	out = spatial->GetWorldMatrixQuantized(true, reference);
	return true;
}

bool NComponentPresentationLinks::GetWorldMatrix(NEntity* entity, NMat4& out)
{
	NSpatialComponent* spatial = Find<NSpatialComponent>(entity);
	if (spatial == nullptr)
		return false;
	out = spatial->GetWorldMatrix();
	return true;
}

bool NComponentPresentationLinks::GetDrawnPlacement(NEntity* entity, NVec3& position, NVec3& scale)
{
	NSpatialComponent* spatial = Find<NSpatialComponent>(entity);
	if (spatial == nullptr)
		return false;
	// Both values come from the same Render_Curr state, so position and scale belong together.
	position = spatial->Render_Curr.Position;
	scale = spatial->Render_Curr.Scale;
	return true;
}

void NComponentPresentationLinks::Integrate(NEntity* entity, float dt)
{
	if (NSpatialComponent* spatial = Find<NSpatialComponent>(entity))
		spatial->Integrate(dt);
}

NCamera* NComponentPresentationLinks::GetCamera(NEntity* entity)
{
	NCameraComponent* camera = Find<NCameraComponent>(entity);
	return camera != nullptr ? camera->GetCamera() : nullptr;
}

bool NComponentPresentationLinks::GetModifiedViewProj(NEntity* entity, NMat4& out)
{
	NCameraComponent* camera = Find<NCameraComponent>(entity);
	if (camera == nullptr)
		return false;
	out = camera->GetModifiedViewProj();
	return true;
}

// Unlike the look-ups above, this needs a non-null entity.
void NComponentPresentationLinks::AddPlainComponents(NEntity* entity, NCamera* camera)
{
	NCameraComponent* component = entity->AddComponent<NCameraComponent>();
	entity->AddComponent<NSpatialComponent>();
	component->SetCamera(camera);
}

// The caller owns the result and must hand it back to DeleteProbe; it travels as void* so callers
// need not know the collision type.
void* NComponentPresentationLinks::NewProbe()
{
	NCollisionPoint* probe = new NCollisionPoint(EEnforcement_None);
	probe->SetDefaultCollisionResponseType(CollisionResponse_Slide);
	probe->SetCollisionResponseType(CollisionResponse_Slide);
	probe->SetCollisionFilterType(1);
	probe->SetCollision(true);
	probe->SetPrimary(false);
	probe->SetLocalOffset(NVec3());
	probe->SetController(nullptr);
	return probe;
}

void NComponentPresentationLinks::DeleteProbe(void* probe)
{
	// The cast must name the type NewProbe created, or the wrong destructor would run. A null
	// probe is harmless here.
	delete static_cast<NCollisionPoint*>(probe);
}

// True means the way is clear, false means a contact was found. Only false writes point and
// normal, and a null probe counts as clear.
bool NComponentPresentationLinks::ProbeSweep(void* probe, const NVec3& from, const NVec3& to, NVec3& point,
                                             NVec3& normal)
{
	if (probe == nullptr)
		return true;
	NUtilVector<NCollisionResult>& results = ProbeResults();
	// Without this reset, a contact left by an earlier probe could pass for a hit of this one.
	results.Count = 0;
	const uint32_t flags = 1;
	const uint32_t mask = 0xFFFFFFFFu;
	if (NCollisionSpace::GetInstance()->Sweep(results, static_cast<NCollisionPoint*>(probe), from, to, flags, mask))
		return true;
	// A blocked sweep that reports no contact is treated as clear, because there is no first entry
	// to read.
	if (results.Count == 0)
		return true;
	point = results.Data[0].Position;
	normal = results.Data[0].Normal;
	return false;
}

float NComponentPresentationLinks::GetSkinWidth()
{
	return NCollisionSpace::GetInstance()->SkinWidth;
}

void NComponentPresentationLinks::Install()
{
	// Built on the first call and alive until program exit, so the installed pointer stays valid;
	// later calls install the same object again.
	static NComponentPresentationLinks links;
	NPresentationLinks::Install(&links);
}
