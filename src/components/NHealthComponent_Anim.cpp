/*
 * Starts and stops the owner's hurt animations through its animation component, which is looked up
 * on each call; without one, nothing happens.
 */
#include "components/NHealthComponent.h"

#include "components/NAnimComponent.h"
#include "core/NEntity.h"

void NHealthComponent::PlayHurtAnim()
{
	NAnimComponent* anim = Resolve<NAnimComponent>(this);
	if (anim != nullptr && MyHurtAnim != NHashedString())
		anim->Play(MyHurtAnim, false, -1.0f);
}

void NHealthComponent::StopHurtAnims()
{
	NAnimComponent* anim = Resolve<NAnimComponent>(this);
	if (anim == nullptr)
		return;
	const NHashedString empty("", false);
	if (MyHurtAnim != empty)
		anim->Stop(MyHurtAnim, true);
	if (HurtAnimLoop != empty)
		anim->Stop(HurtAnimLoop, true);
}

void NHealthComponent::StopAllButHurtAnims()
{
	NAnimComponent* anim = Resolve<NAnimComponent>(this);
	if (anim == nullptr)
		return;
	NUtilVector<NHashedString> spared;
	spared.push(MyHurtAnim);
	// The loop joins the list only when it differs from a default-made name, while MyHurtAnim is
	// pushed unconditionally.
	if (HurtAnimLoop != NHashedString())
		spared.push(HurtAnimLoop);
	anim->StopAllExcept(spared, true);
}
