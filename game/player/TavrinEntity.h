#pragma once

#include "entity/NDefinitionApplicator.h"
#include "presentation/NActorEntity.h"

// The game's actor entity, built for definitions that name the class "TavrinEntity". It holds no
// state of its own: each fixed step it decides from the components it carries (looked up on every
// tick) whether it crawls along surfaces, moves under platformer physics with its AI's wishes, or
// only integrates its transform. Physics counts as off without an NPhysicsComponent or with one
// whose bSuppressPhysics is set. Rendered-frame ticks (mask without bit 2) do nothing.
class TavrinEntity : public NActorEntity
{
	NRTTI_DECLARE(TavrinEntity, NActorEntity)

public:
	explicit TavrinEntity(EEnforcement);
	~TavrinEntity() override = default;

	// Fixed steps only: a crawler with physics off prepares its crawl; otherwise, with a physics
	// component, gravity upkeep, the move step (the AI's move and jump, zeroed while health suppresses
	// motion, or the non-sentient step without AI or while the AI fakes non-sentience) and the
	// preparation of the integration.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed steps only: a crawler with physics off integrates through its crawl; a flyer with physics
	// off takes knockback while active and alive, then integrates its spatial component; an entity
	// without physics integrates its spatial component; otherwise the physics commit sequence with
	// the effective health's knockback.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// The NShaderParamInformant base's answer.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

	// The game's entity-table row: "TavrinEntity".
	static const NEntityTableRow CreationRow;
};
