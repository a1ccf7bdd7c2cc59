#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A secret area. So far it keeps whether the area has been found ("bVisible").
class SecretComponent : public NSerialComponent
{
	NRTTI_DECLARE(SecretComponent, NSerialComponent)

public:
	explicit SecretComponent(EEnforcement);
	~SecretComponent() override = default;

	// The base, then "bVisible" from the node when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Secret".
	NHashedString GetSerialDataTag() override;
	// "bVisible".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// False while the secret area is still hidden.
	bool bVisible = false;

	// The definition tag "Secret".
	static const NComponentTableRow CreationRow;
};
