#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "presentation/NActorEntity.h"

class NMaterialInterface;
class NRenderableInterface;

// An actor entity for renderables that game code builds itself: each renderable handed to it gets a
// render group, optionally a material, and a generated name in the entity's renderable component,
// and its material's "wvpMat" and "worldMat" come from the entity's spatial component and the camera
// of the pass being drawn. Made with a renderable, a camera (holding the game's camera) and a spatial
// component; moves only by the spatial component's integration on fixed steps. Without a renderer
// (headless builds) it has no renderable component and AddRenderable does nothing.
//
// Ownership: the renderables handed to AddRenderable stay with the code that made them. Destruction
// takes them out of every render group and out of the renderable component, and deletes none. What the
// entity's own components register with the renderable component (a sprite component's sprite, when
// the entity is built from definitions) is theirs and the renderable component's, and goes with them.
class NPlainEntity : public NActorEntity
{
	NRTTI_DECLARE(NPlainEntity, NActorEntity)

public:
	explicit NPlainEntity(EEnforcement);
	~NPlainEntity() override;

	// Defers the renderable to this entity, gives it material when not null, adds it to group and
	// registers it as "__PLAIN_<n>".
	void AddRenderable(NRenderableInterface* renderable, NMaterialInterface* material, NHashedString group);
	// "wvpMat": world x the pass camera's view-projection; "worldMat": world. Others: deferred.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* originator) override;
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Integrates the spatial component on fixed steps.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The engine's entity-table row: "NPlainEntity".
	static const NEntityTableRow CreationRow;

	NHashedString GroupName;
	// The running number of generated renderable names.
	static int PlainEntityRenderableNum;

private:
	// The generated names of the renderables handed to AddRenderable, the only ones destruction takes out.
	NUtilVector<NHashedString> HandedNames;
};
