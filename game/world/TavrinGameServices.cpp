/*
 * Keeps the installed pointer from outliving its object, and supplies the default random stream
 * and source lookup.
 */
#include "world/TavrinGameServices.h"

#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "data/NStreamMgr.h"

TavrinGameServices* TavrinGameServices::Instance = nullptr;

TavrinGameServices::~TavrinGameServices()
{
	// An implementation that forgot to remove itself leaves no dangling answer behind.
	RemoveServices();
}

void TavrinGameServices::RemoveServices()
{
	// If B was installed after A, destroying A must leave B in place.
	if (Instance == this)
		Instance = nullptr;
}

NMersenne* TavrinGameServices::GetGenerationStream()
{
	static const NHashedString stream("nondet");
	// The default GetProcGenEntity answers null, so the stream is null too unless a subclass
	// overrides it.
	NEntity* entity = GetProcGenEntity();
	NRNGComponent* streams = entity != nullptr ? entity->GetComponent<NRNGComponent>() : nullptr;
	return streams != nullptr ? streams->GetMersenneTwister(stream) : nullptr;
}

NString TavrinGameServices::ResolveSource(const NString& name)
{
	// The plain name comes first, so it wins when both exist.
	const NString candidates[] = {name, GetCampaignPrefix() + name};
	for (const NString& candidate : candidates)
		if (NStreamMgr::GetInstance()->FileExistsS(candidate.getString(), 3))
			return candidate;
	return NString();
}
