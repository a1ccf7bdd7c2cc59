/*
 * Keeps, for each device identifier, a name and a list of input pairs that map one defined input
 * to another. The pairs come from single calls or from a definition tree, and can be exported as
 * XML. The variants for the selected device ask NInputHandler for its identifier and pass it to
 * the general methods. The code here stores the pairs and hands them out; it does not apply them
 * to input.
 */
#include "input/NInputTranslator.h"

#include <cstdarg>
#include <cstdio>

#include "data/NDefFileNode.h"
#include "input/NInputHandler.h"

NInputTranslator* NInputTranslator::Instance = nullptr;

// Created on first use and without a lock. A call after DestroyInstance builds a new translator,
// so references into the old one must not be kept.
NInputTranslator* NInputTranslator::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NInputTranslator();
	return Instance;
}

void NInputTranslator::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NInputTranslator::AddNameForDevice(const NDeviceIdentifier& id, const NString& name)
{
	Devices[id].name = name;
}

// Pairs are appended in call order and not compared with those already held, so adding the same
// pair twice stores it twice.
void NInputTranslator::AddTranslationForDevice(const NDeviceIdentifier& id, const NDefinedInput& defInput,
                                               const NDefinedInput& newInput)
{
	NInputTranslation translation;
	translation.defInput = defInput;
	translation.newInput = newInput;
	Devices[id].translations.push(translation);
}

// Only the pairs go; the device keeps its name.
void NInputTranslator::ClearTranslationsForDevice(const NDeviceIdentifier& id)
{
	Devices[id].translations.clear();
}

const NTranslatedDevice& NInputTranslator::GetTranslationsForDevice(const NDeviceIdentifier& id) const
{
	// Static because the method returns a reference, which must still be valid after the call for
	// an unknown device.
	static const NTranslatedDevice StaticEmptyTranslation;
	const NTranslatedDevice* device = Devices(id);
	return device != nullptr ? *device : StaticEmptyTranslation;
}

void NInputTranslator::ClearTranslationsForSelectedDevice()
{
	// With no joystick selected the identifier is a default-constructed one, so this and the other
	// variants for the selected device work on that entry.
	ClearTranslationsForDevice(NInputHandler::GetInstance()->GetSelectedJoystickID());
}

void NInputTranslator::AddTranslationForSelectedDevice(const NDefinedInput& defInput, const NDefinedInput& newInput)
{
	AddTranslationForDevice(NInputHandler::GetInstance()->GetSelectedJoystickID(), defInput, newInput);
}

const NTranslatedDevice& NInputTranslator::GetTranslationsForSelectedDevice() const
{
	return GetTranslationsForDevice(NInputHandler::GetInstance()->GetSelectedJoystickID());
}

void NInputTranslator::AddNameForSelectedDevice()
{
	NInputHandler* handler = NInputHandler::GetInstance();
	AddNameForDevice(handler->GetSelectedJoystickID(), handler->GetSelectedJoystickName());
}

// Only the fields of the matching kind are filled: index for a button, speed for an axis. Any
// other type text leaves the default input.
NDefinedInput NInputTranslator::GetInputFromDefinition(const NDefFileNode& node)
{
	static const NHashedString typeKey("Type", false);
	static const NHashedString inputKey("Input", false);
	static const NHashedString indexKey("Index", false);
	static const NHashedString speedKey("Speed", false);
	NDefinedInput result;
	const NString& type = node.GetKeyValue(typeKey);
	if (type ^ "button")
	{
		result.type = EIT_Button;
		result.input = node.GetKeyValue(inputKey).GetInt();
		result.index = node.GetKeyValue(indexKey).GetInt();
	}
	else if (type ^ "axis")
	{
		result.type = EIT_Axis;
		result.input = node.GetKeyValue(inputKey).GetInt();
		result.speed = node.GetKeyValue(speedKey).GetFloat();
	}
	return result;
}

// Walks Devices, then Device, then Translation nodes. Nothing is cleared beforehand, so loading
// the same tree twice doubles the pairs, while a name is simply overwritten.
void NInputTranslator::LoadTranslationsFromDefinition(const NDefFileNode& root)
{
	static const NHashedString devicesName("Devices", false);
	static const NHashedString deviceName("Device", false);
	static const NHashedString translationName("Translation", false);
	static const NHashedString defInputName("DefInput", false);
	static const NHashedString newInputName("NewInput", false);
	static const NHashedString vidKey("VID", false);
	static const NHashedString pidKey("PID", false);
	static const NHashedString nameKey("Name", false);

	for (NDefFileNodeIterator devices = root.IterBegin(devicesName); devices(); devices.Advance())
	{
		const NDefFileNode& devicesNode = devices.Get();
		for (NDefFileNodeIterator it = devicesNode.IterBegin(deviceName); it(); it.Advance())
		{
			const NDefFileNode& device = it.Get();
			NDeviceIdentifier id;
			// The ids are hexadecimal text, cut to 16 bits: 1045E would become 0x045E.
			id.vid = static_cast<uint16_t>(device.GetKeyValue(vidKey).GetHex() & 0xFFFF);
			id.pid = static_cast<uint16_t>(device.GetKeyValue(pidKey).GetHex() & 0xFFFF);
			AddNameForDevice(id, device.GetKeyValue(nameKey));
			for (NDefFileNodeIterator tr = device.IterBegin(translationName); tr(); tr.Advance())
			{
				// A missing side reads from the dummy node, which gives an input of kind EIT_None.
				const NDefFileNode& translation = tr.Get();
				const NDefinedInput defInput = GetInputFromDefinition(translation.GetChildByName(defInputName, 0));
				const NDefinedInput newInput = GetInputFromDefinition(translation.GetChildByName(newInputName, 0));
				AddTranslationForDevice(id, defInput, newInput);
			}
		}
	}
}

namespace
{

// Declared separately to carry the attribute, which lets the compiler check the arguments from the
// third on against the format.
void WriteLine(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

void WriteLine(FILE* file, const char* format, ...)
{
	char line[1024];
	va_list args;
	va_start(args, format);
	const int n = std::vsnprintf(line, sizeof(line), format, args);
	va_end(args);
	if (n <= 0)
		return;
	// vsnprintf returns the length the whole text would need, not what fitted. For a result of
	// 1500 only the 1023 characters in the buffer are written.
	const size_t length = static_cast<size_t>(n) < sizeof(line) ? static_cast<size_t>(n) : sizeof(line) - 1;
	std::fwrite(line, 1, length, file);
}

// An input that is neither button nor axis writes nothing, so its translation element lacks that
// side.
void WriteInput(FILE* file, const char* element, const NDefinedInput& input)
{
	if (input.type == EIT_Button)
		WriteLine(file, "\t\t\t<%s type=\"button\" input=\"%d\" index=\"%d\" />\r\n", element, input.input,
		          input.index);
	else if (input.type == EIT_Axis)
		WriteLine(file, "\t\t\t<%s type=\"axis\" input=\"%d\" speed=\"%f\" />\r\n", element, input.input,
		          static_cast<double>(input.speed));
}

} // namespace

void NInputTranslator::ExportTranslations() const
{
	// The file lies in the working folder, the program's folder; a failure to create it is not reported.
	static_cast<void>(ExportTranslationsTo("DeviceTranslations_Qesk.xml"));
}

// Returns false when the file cannot be created, a write fails or closing fails. The file is
// opened for writing from scratch, so earlier contents are lost even if the export then fails.
bool NInputTranslator::ExportTranslationsTo(const char* path) const
{
	FILE* file = std::fopen(path, "wb");
	if (file == nullptr)
		return false;
	WriteLine(file, "<devices>\r\n");
	for (NUtilMapIter<NTranslatedDevice, NDeviceIdentifier> it(Devices); it.IsValid(); it.next())
	{
		const NDeviceIdentifier& id = it.GetKey();
		const NTranslatedDevice& device = it.GetValue();
		const char* name = device.name.getString();
		// A null name is written as an empty attribute, because %s needs a valid string.
		WriteLine(file, "\t<device vid=\"%04x\" pid=\"%04x\" name=\"%s\">\r\n", id.vid, id.pid,
		          name != nullptr ? name : "");
		for (uint32_t i = 0; i < device.translations.Count; ++i)
		{
			WriteLine(file, "\t\t<translation>\r\n");
			WriteInput(file, "definput", device.translations.Data[i].defInput);
			WriteInput(file, "newinput", device.translations.Data[i].newInput);
			WriteLine(file, "\t\t</translation>\r\n");
		}
		WriteLine(file, "\t</device>\r\n");
	}
	WriteLine(file, "</devices>\r\n");
	// A full disk shows as a write error or, for what was still buffered, when the file is closed.
	const bool written = std::ferror(file) == 0;
	// The close stands first in the condition so that it runs even after a failed write; the error
	// flag had to be read before it, while the stream was still open.
	return std::fclose(file) == 0 && written;
}
