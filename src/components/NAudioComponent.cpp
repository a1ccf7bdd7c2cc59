/*
 * Plays sounds through the shared audio manager and keeps two records of its own: the names to
 * unload on destruction, and the looping instances by name. PlaySound can spatialise a sound once
 * as it starts; SpatializeSound does it again later for a remembered loop, after checking that the
 * instance still exists. Both end in Spatialize_Internal, which turns the distance between
 * SpatialContext and the owner into a volume and a pan, measured against the width of the owner's
 * camera view.
 */
#include "components/NAudioComponent.h"

#include <cfloat>
#include <cmath>

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "components/NCameraComponent.h"
#include "core/NEntity.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NAudioComponent::CreationRow{&NComponentTableRow::Handle<NAudioComponent>, {"Audio"}};

NEntity* NAudioComponent::SpatialContext = nullptr;

namespace
{
// Both tables are indexed by distance in half view widths and read with linear interpolation; the
// last entry holds for 5 and beyond. At 1.5 the pan scale is 0.5 + 0.5 * (1.0 - 0.5) = 0.75 and
// the volume 0.65 + 0.5 * (0.25 - 0.65) = 0.45.
constexpr float kPanScale[6] = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kVolume[6] = {1.0f, 0.65f, 0.25f, 0.1f, 0.025f, 0.0f};
} // namespace

NAudioComponent::NAudioComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NAudioComponent::~NAudioComponent()
{
	NAudioMgr* audio = NAudioMgr::Instance;
	// Without a manager there is nothing to unload from, so only the records are cleared.
	if (audio != nullptr)
	{
		for (uint32_t i = 0; i < loadedNames.Count; ++i)
			audio->UnloadSound(loadedNames.Data[i]);
	}
	loadedNames.clear();
	loopingInstances.clear();
}

void NAudioComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
}

NHashedString NAudioComponent::GetSerialDataTag()
{
	static const NHashedString AudioTag("Audio", false);
	return AudioTag;
}

void NAudioComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NAudioInterface* NAudioComponent::LoadSound(const char* file, NHashedString name, NHashedString group, bool stream)
{
	loadedNames.push(name);
	return NAudioMgr::GetInstance()->LoadSound(file, name, group, stream);
}

NAudioInterface* NAudioComponent::PlaySound(NHashedString name, bool loop, bool spatialize)
{
	NAudioInterface* result = NAudioMgr::GetInstance()->PlaySound(name, loop);
	// One-shot sounds are not remembered, so SpatializeSound cannot reach them after this call.
	if (result != nullptr && loop)
		loopingInstances.insert(result, name);
	if (spatialize)
		Spatialize_Internal(result);
	return result;
}

bool NAudioComponent::IsLiveInstance(NHashedString name, NAudioInterface* instance) const
{
	if (instance == nullptr || NAudioMgr::Instance == nullptr)
		return false;
	NAudioInterface* sound = NAudioMgr::Instance->GetSound(name);
	if (sound == nullptr)
		return false;
	// The stored pointer may outlive its sound, so it is compared by address here and never
	// dereferenced.
	if (sound == instance)
		return true;
	// An in-memory sound deletes its finished or stopped instances; only a listed one is alive.
	if (sound->GetStreamingSound() == nullptr)
	{
		const NSound* memory = dynamic_cast<const NSound*>(sound);
		return memory != nullptr && memory->OwnsInstance(instance);
	}
	return false;
}

void NAudioComponent::SpatializeSound(NHashedString name)
{
	// Held by reference so that a dead instance can be nulled in the map itself, and later calls
	// stop at the null test.
	NAudioInterface*& stored = loopingInstances[name];
	if (stored == nullptr)
		return;
	if (!IsLiveInstance(name, stored))
	{
		stored = nullptr;
		return;
	}
	Spatialize_Internal(stored);
}

void NAudioComponent::Spatialize_Internal(NAudioInterface* sound)
{
	if (sound == nullptr || SpatialContext == nullptr || Owner == nullptr)
		return;
	NSpatialComponent* source = SpatialContext->GetComponent<NSpatialComponent>();
	NSpatialComponent* listener = Owner->GetComponent<NSpatialComponent>();
	NCameraComponent* cameraComponent = Owner->GetComponent<NCameraComponent>();
	if (source == nullptr || listener == nullptr || cameraComponent == nullptr)
		return;
	NCamera* camera = cameraComponent->GetCamera();
	if (camera == nullptr)
		return;
	// The left axis is rebuilt with the matrices.
	camera->update();
	const NVec3 P = source->GetPosition();
	const NVec3 S = listener->GetPosition();
	// The view width is taken at the source's distance from the camera, while the loudness
	// distance below runs from the listener's own position.
	const float depth = (camera->Pos - P).length();
	// An orthographic camera's FOV is used as degrees, a perspective one's as radians; both are
	// brought to degrees here and to radians for the tangent.
	const double angle =
	    camera->bOrthographic ? static_cast<double>(camera->FOV) : static_cast<double>(camera->FOV * 57.295776f);
	const double spread = std::tan(angle * 0.017453292);
	const float width = static_cast<float>(spread * depth);
	// A view of 90 degrees or more, or a source at the camera, gives no width to measure against.
	if (!(width > 0.0f) || !std::isfinite(width))
		return;
	const NVec3 D = S - P;
	const float length = D.length();
	const float reciprocal = length > 0.0f ? 1.0f / length : 0.0f;
	// Coincident positions, or a length so tiny that its reciprocal overflows, give 0 and so a
	// centred pan.
	const float inverse = std::isfinite(reciprocal) && reciprocal <= FLT_MAX ? reciprocal : 0.0f;
	// A length of 7.5 in a view 10 wide gives x = 1.5.
	const float x = 2.0f * length / width;
	if (std::isnan(x))
		return;
	int i0 = 5;
	int i1 = 5;
	float frac = 0.0f;
	// Distances of 5 or more skip the conversion to int, which is undefined for values too large
	// for it, and keep the silent last entry.
	if (x < 5.0f)
	{
		const int i = x > 0.0f ? static_cast<int>(x) : 0;
		frac = x - static_cast<float>(i);
		i0 = i < 5 ? i : 5;
		i1 = i + 1 < 5 ? i + 1 : 5;
	}
	const float a = kPanScale[i0] + frac * (kPanScale[i1] - kPanScale[i0]);
	const float volume = kVolume[i0] + frac * (kVolume[i1] - kVolume[i0]);
	// D points from the source to the listener, so the negated dot product measures where the
	// source lies along the camera's left axis.
	const float pan = -D.dot(camera->Left) * inverse * a;
	sound->SetVolume(volume);
	sound->SetPan(pan);
}
