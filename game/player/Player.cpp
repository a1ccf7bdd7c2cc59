#include "player/Player.h"

#include "components/DamageInstance.h"
#include "components/NHealthComponent.h"

Player::Player(EEnforcement) : NActorEntity(EEnforcement_None) {}

void Player::Tick_CalcUpdate(float, unsigned char) {}

void Player::Tick_CommitUpdate(float, unsigned char) {}

bool Player::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}

void Player::Die(NHandle source, NHashedString cause)
{
	NHealthComponent* health = GetComponent<NHealthComponent>();
	if (health == nullptr || health->Health + health->Shield <= 0.0f)
		return;
	DamageInstance hit;
	hit.Instigator = source;
	hit.Causer = source;
	hit.Target = GetHandle();
	hit.Type = cause;
	health->Kill(hit);
}
