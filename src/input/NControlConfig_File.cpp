#include "input/NControlConfig.h"

#include <cstdio>
#include <cstring>

#include "data/NBinaryReader.h"
#include "data/NLittleEndian.h"
#include "input/NInputHost.h"
#include "input/NInputTranslator.h"

using NLittleEndian::MagicWord;
using NLittleEndian::WriteU32;

namespace
{

constexpr uint32_t BindingMagic = MagicWord('x', 'b', 'n', 'd');
constexpr uint32_t RefusedMagic = MagicWord('.', 'b', 'n', 'd');
constexpr uint32_t BindingTag = MagicWord('q', 'e', 's', 'k');
constexpr uint32_t BindingVersion = 5;

// Longest device name a file may hold; longer stored lengths mark a damaged file.
constexpr uint32_t MaxDeviceNameBytes = 1023;
// Longest group or control name (with its NUL) a file may hold; hashed names keep at most 255 bytes.
constexpr uint32_t MaxNameBytes = 256;

// An input is stored as its type, its device or axis code, and its index or the bits of its speed.
bool WriteInput(FILE* file, const NDefinedInput& input)
{
	return WriteU32(file, static_cast<uint32_t>(input.type)) && WriteU32(file, static_cast<uint32_t>(input.input)) &&
	       WriteU32(file, static_cast<uint32_t>(input.index));
}

bool ReadInput(NBinaryReader& reader, NDefinedInput& input)
{
	uint32_t type = 0;
	uint32_t code = 0;
	uint32_t bits = 0;
	if (!reader.ReadU32LE(type) || !reader.ReadU32LE(code) || !reader.ReadU32LE(bits))
		return false;
	input = NDefinedInput();
	input.type = static_cast<EInputType>(static_cast<int32_t>(type));
	input.input = static_cast<int32_t>(code);
	input.index = static_cast<int32_t>(bits);
	return true;
}

// A group or control name: its length with the NUL, then the bytes.
bool WriteName(FILE* file, NHashedString name)
{
	const char* text = name.getString();
	if (text == nullptr)
		text = "";
	const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
	return WriteU32(file, n) && std::fwrite(text, 1, n, file) == n;
}

// Reads a stored name and keeps it up to its NUL; false at the end of the file or for a length
// beyond any name the game can register.
bool ReadName(NBinaryReader& reader, NHashedString& name)
{
	uint32_t n = 0;
	if (!reader.ReadU32LE(n) || n > MaxNameBytes)
		return false;
	char buffer[MaxNameBytes + 1];
	if (!reader.ReadBytes(buffer, n))
		return false;
	buffer[n] = 0;
	name = NHashedString(buffer, false);
	return true;
}

} // namespace

void NControlConfig::SaveControlFile(const char* path) const
{
	FILE* file = path != nullptr ? std::fopen(path, "wb") : nullptr;
	if (file == nullptr)
		return;
	WriteU32(file, BindingMagic);
	WriteU32(file, BindingVersion);
	WriteU32(file, BindingTag);

	// The translator's map is already ordered by (vid << 16) | pid.
	const NInputTranslator* translator = NInputTranslator::GetInstance();
	WriteU32(file, translator->Devices.Count);
	for (NUtilMapIter<NTranslatedDevice, NDeviceIdentifier> it(translator->Devices); it.IsValid(); it.next())
	{
		const NTranslatedDevice& device = it.GetValue();
		WriteU32(file, it.GetKey().Packed());
		const uint32_t nameLength = device.name.GetLength() > 0 ? static_cast<uint32_t>(device.name.GetLength()) : 0u;
		WriteU32(file, nameLength);
		if (nameLength > 0)
			std::fwrite(device.name.getString(), 1, nameLength, file);
		WriteU32(file, device.translations.Count);
		for (uint32_t i = 0; i < device.translations.Count; ++i)
		{
			WriteInput(file, device.translations.Data[i].defInput);
			WriteInput(file, device.translations.Data[i].newInput);
		}
	}

	WriteU32(file, groups.Count);
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		const NControlGroup* g = groups.Data[gi];
		WriteName(file, g->name);
		WriteU32(file, g->controls.Count);
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			const NNamedControl* c = g->controls.Data[ci];
			WriteName(file, c->name);
			const NUtilVector<NDefinedInput>& bound = c->inputs.boundInputs;
			WriteU32(file, bound.Count);
			for (uint32_t i = 0; i < bound.Count; ++i)
				WriteInput(file, bound.Data[i]);
		}
	}
	std::fclose(file);
}

void NControlConfig::LoadControlFile(const char* path)
{
	RemoveAllInputs(false);
	NBinaryReader reader;
	const bool opened = reader.OpenPath(path);
	NInputHost::CallSetUpDefaultControlBindings();
	ApplyTranslations();
	if (!opened)
	{
		SaveControlFile(path);
		return;
	}

	// Every read is checked: a truncated or damaged file stops at the first short read and keeps
	// what was read before it.
	uint32_t magic = 0;
	uint32_t version = 0;
	uint32_t tag = 0;
	if (!reader.ReadU32LE(magic) || magic == RefusedMagic || !reader.ReadU32LE(version) || version <= 2 ||
	    !reader.ReadU32LE(tag) || tag != BindingTag)
		return;

	NInputTranslator* translator = NInputTranslator::GetInstance();
	bool ok = true;
	if (version > 3)
	{
		uint32_t deviceCount = 0;
		ok = reader.ReadU32LE(deviceCount);
		for (uint32_t d = 0; ok && d < deviceCount; ++d)
		{
			uint32_t packed = 0;
			if (!reader.ReadU32LE(packed))
			{
				ok = false;
				break;
			}
			const NDeviceIdentifier id = NDeviceIdentifier::FromPacked(packed);
			NString name("(Unknown)");
			if (version > 4)
			{
				uint32_t nameLength = 0;
				char buffer[MaxDeviceNameBytes + 1];
				if (!reader.ReadU32LE(nameLength) || nameLength > MaxDeviceNameBytes ||
				    !reader.ReadBytes(buffer, nameLength))
				{
					ok = false;
					break;
				}
				buffer[nameLength] = 0;
				// Measured within the stored bytes: a name ending in a cut image code stops at its end.
				name = NString(buffer, static_cast<int>(nameLength));
			}
			uint32_t translationCount = 0;
			if (!reader.ReadU32LE(translationCount))
			{
				ok = false;
				break;
			}
			translator->ClearTranslationsForDevice(id);
			translator->AddNameForDevice(id, name);
			for (uint32_t t = 0; t < translationCount; ++t)
			{
				NDefinedInput defInput;
				NDefinedInput newInput;
				if (!ReadInput(reader, defInput) || !ReadInput(reader, newInput))
				{
					ok = false;
					break;
				}
				translator->AddTranslationForDevice(id, defInput, newInput);
			}
		}
	}

	uint32_t groupCount = 0;
	if (ok)
		ok = reader.ReadU32LE(groupCount);
	for (uint32_t gi = 0; ok && gi < groupCount; ++gi)
	{
		NHashedString groupName;
		uint32_t controlCount = 0;
		if (!ReadName(reader, groupName) || !reader.ReadU32LE(controlCount))
			break;
		for (uint32_t ci = 0; ok && ci < controlCount; ++ci)
		{
			NHashedString controlName;
			uint32_t inputCount = 0;
			if (!ReadName(reader, controlName) || !reader.ReadU32LE(inputCount))
			{
				ok = false;
				break;
			}
			RemoveAllInputsFromControlInGroup(groupName, controlName);
			for (uint32_t i = 0; i < inputCount; ++i)
			{
				NDefinedInput input;
				if (!ReadInput(reader, input))
				{
					ok = false;
					break;
				}
				AddInputForControl(groupName, controlName, input);
			}
		}
	}
	// The translator may have changed above; the controls must read the loaded translations.
	ApplyTranslations();
}
