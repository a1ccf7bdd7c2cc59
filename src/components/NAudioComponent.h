#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NAudioInterface;
class NEntity;

// An entity's own set of sounds: loads them through the audio manager (and unloads them when the
// component goes), plays them by name, remembers the looping instances it started, and can set a
// playing sound's volume and pan from the positions of the listener (its owner, with a camera)
// and of the source entity in SpatialContext. Main thread only.
class NAudioComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAudioComponent, NSerialComponent)

public:
	explicit NAudioComponent(EEnforcement);
	// Unloads every name once per load, in load order; the instances are not touched.
	~NAudioComponent() override;

	// Reads nothing of its own.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Audio".
	NHashedString GetSerialDataTag() override;
	// The component saves no state.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Records the name (whatever the outcome), then NAudioMgr::LoadSound.
	NAudioInterface* LoadSound(const char* file, NHashedString name, NHashedString group, bool stream);
	// NAudioMgr::PlaySound; a looping result is remembered under the name; spatialised on request.
	NAudioInterface* PlaySound(NHashedString name, bool loop, bool spatialize);
	// Spatialises the looping instance remembered under the name, when it still plays.
	void SpatializeSound(NHashedString name);
	// Sets the sound's volume and pan from the listener and source positions. Nothing happens
	// without a source, a listener position or camera, or a usable view width.
	void Spatialize_Internal(NAudioInterface* sound);

	// Whether the instance remembered under the name is still alive (an instance of the loaded
	// sound, or the streamed voice itself).
	bool IsLiveInstance(NHashedString name, NAudioInterface* instance) const;

	NUtilVector<NHashedString> loadedNames;
	NUtilMap<NAudioInterface*, NHashedString> loopingInstances;

	// The engine's creation-table row: "Audio".
	static const NComponentTableRow CreationRow;

	// The entity spatialised sounds come from; null means no spatialisation.
	static NEntity* SpatialContext;
};
