#pragma once

#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "input/NDefinedInput.h"
#include "input/NDeviceIdentifier.h"

class NDefFileNode;

// One translation: the device produces newInput where the bindings name defInput.
struct NInputTranslation
{
	NDefinedInput defInput;
	NDefinedInput newInput;
};

// A device's display name and its translations in the order they were added.
struct NTranslatedDevice
{
	NString name;
	NUtilVector<NInputTranslation> translations;
};

// Every device's input translations, keyed by vendor and product. Main thread only.
class NInputTranslator
{
public:
	// Creates the (empty) translator on first use.
	static NInputTranslator* GetInstance();
	static void DestroyInstance();

	// Each operation on an absent device inserts its entry first, except GetTranslationsForDevice.
	void AddNameForDevice(const NDeviceIdentifier& id, const NString& name);
	void AddTranslationForDevice(const NDeviceIdentifier& id, const NDefinedInput& defInput,
	                             const NDefinedInput& newInput);
	void ClearTranslationsForDevice(const NDeviceIdentifier& id);
	// The device's entry, or a shared empty one; inserts nothing.
	const NTranslatedDevice& GetTranslationsForDevice(const NDeviceIdentifier& id) const;

	// The same for the selected joystick's identifier (0, 0 with none selected).
	void ClearTranslationsForSelectedDevice();
	void AddTranslationForSelectedDevice(const NDefinedInput& defInput, const NDefinedInput& newInput);
	const NTranslatedDevice& GetTranslationsForSelectedDevice() const;
	void AddNameForSelectedDevice();

	// One input from a definition node (keys Type, Input, Index, Speed); EIT_None for another type.
	static NDefinedInput GetInputFromDefinition(const NDefFileNode& node);
	// Adds the devices and translations under the root's "Devices" children.
	void LoadTranslationsFromDefinition(const NDefFileNode& root);
	// Writes "DeviceTranslations_Qesk.xml" in the working folder; nothing when it cannot be opened.
	void ExportTranslations() const;
	// Writes the XML text to the named file; false when it cannot be opened.
	[[nodiscard]] bool ExportTranslationsTo(const char* path) const;

	NUtilMap<NTranslatedDevice, NDeviceIdentifier> Devices;

	static NInputTranslator* Instance;
};
