#pragma once

#include "core/NHandle.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// A secret: its renderable is hidden after loading until the first contact reported through the
// owner's touch component, which shows it, runs "OnRevealed" (other: the touching primitive) and
// marks it revealed for good. "bVisible" is saved, so a revealed secret stays revealed.
class SecretComponent : public NSerialComponent
{
	NRTTI_DECLARE(SecretComponent, NSerialComponent)

public:
	explicit SecretComponent(EEnforcement);
	~SecretComponent() override = default;

	// Events, then "bVisible" in the serial key form.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then OnTouch and OnUntouch on the owner's touch component, then the renderable
	// hidden unless revealed.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Secret".
	NHashedString GetSerialDataTag() override;
	// "bVisible".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Registered on the touch notification; changes nothing.
	static void OnTouch(NEntity* entity, NHandle other);
	// Registered on the untouch notification: the reveal, once.
	static void OnUntouch(NEntity* entity, NHandle other);

	// Revealed.
	bool bVisible = false;

	// The definition tag "Secret".
	static const NComponentTableRow CreationRow;
};
