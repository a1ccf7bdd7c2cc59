#include "player/Player.h"

Player::Player(EEnforcement) : NActorEntity(EEnforcement_None) {}

void Player::Tick_CalcUpdate(float, unsigned char) {}

void Player::Tick_CommitUpdate(float, unsigned char) {}

bool Player::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}
