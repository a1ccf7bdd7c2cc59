/*
 * Keeps named, typed settings in sections and reads and writes them as INI text. Code registers a
 * variable with a default and an optional callback; loading only fills variables that already
 * exist, so registration has to come first. Sections belong to full sets: setters on the active
 * set run callbacks, while named sets hold copies that are loaded silently and can be copied over
 * it. Lookups go from set to section to variable and add what they do not find, so even a query
 * can leave a placeholder. TryCallback decides whether a callback runs at once or waits until
 * suppression ends.
 */
#include "data/NConfigFile.h"

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "core/NAscii.h"
#include "data/NINIFile.h"
#include "data/NStreamMgr.h"
#include "data/NWholeFileWriter.h"

NConfigFile* NConfigFile::Instance = nullptr;

namespace
{
// Numbers in "Config.ini" always use '.' whatever the process's locale says.
locale_t CLocale()
{
	// Created on the first call and reused afterwards. Both AppendFormat and ParseValue use it, so
	// a number is read back by the same rules it was written with.
	static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return locale;
}

// snprintf under the C locale, appended to out.
__attribute__((format(printf, 2, 3))) void AppendFormat(NString& out, const char* format, ...)
{
	// vsnprintf cuts its output to the buffer, so one call adds at most 511 characters. String
	// values do not pass through here; AppendValue appends them directly.
	char buffer[512];
	// uselocale changes the calling thread only, and the former locale is put back below. Without
	// the switch, a locale with a decimal comma would write 0.5 as 0,500000, which ParseValue
	// would read as 0.
	const locale_t previous = uselocale(CLocale());
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	uselocale(previous);
	out += buffer;
}

const char* HashedText(int32_t id)
{
	// Callers hand the result to %s or append it to a string, so an id without text has to give an
	// empty string and not null.
	const char* text = NHashedString::FromID(id).getString();
	return text != nullptr ? text : "";
}

const char* BoolText(bool value)
{
	return value ? "true" : "false";
}

// The value part of a saved line or of a console line (vectors differ only in the separator).
void AppendValue(NString& out, const ConfigVariable& variable, const ConfigValue& value, const char* vectorSeparator)
{
	switch (variable.Type)
	{
	case ConfigVarType_Int:
		AppendFormat(out, "%d", value.Int);
		break;
	case ConfigVarType_Float:
		// Six decimals are written: 0.5 becomes 0.500000, and finer differences are lost on
		// saving.
		AppendFormat(out, "%f", static_cast<double>(value.Float));
		break;
	case ConfigVarType_Bool:
		out += BoolText(value.Bool);
		break;
	case ConfigVarType_String:
		out += HashedText(value.StringID);
		break;
	case ConfigVarType_Vector:
		// ParseValue reads both separators in use, "," and ", ", because strtod_l skips the blank
		// before a number.
		AppendFormat(out, "%f%s%f%s%f%s%f", static_cast<double>(value.Vector.x), vectorSeparator,
		             static_cast<double>(value.Vector.y), vectorSeparator, static_cast<double>(value.Vector.z),
		             vectorSeparator, static_cast<double>(value.Vector.w));
		break;
	default:
		break;
	}
}
} // namespace

// A variable knows its callback but not whether callbacks are suppressed; that state belongs to
// the NConfigFile instance.
void ConfigVariable::TryCallback() const
{
	NConfigFile::GetInstance()->TryCallback(*this);
}

// Uses the Bool slot without looking at Type, so the caller must know that the variable is a bool.
// The value is stored before the callback runs, so a callback that reads the setting gets the new
// one. An unchanged value returns false and runs nothing.
bool ConfigVariable::AssignBool(bool value)
{
	if (Value.Bool == value)
		return false;
	Value.Bool = value;
	TryCallback();
	return true;
}

bool ConfigVariable::AssignInt(int32_t value)
{
	if (Value.Int == value)
		return false;
	Value.Int = value;
	TryCallback();
	return true;
}

bool ConfigVariable::AssignString(const NHashedString& value)
{
	// Only the ids are compared and stored; the text is looked up again when it is needed.
	if (Value.StringID == value.getID())
		return false;
	Value.StringID = value.getID();
	TryCallback();
	return true;
}

bool ConfigVariable::DiffersFromDefault() const
{
	switch (Type)
	{
	case ConfigVarType_Int:
		return Value.Int != Default.Int;
	case ConfigVarType_Bool:
		return Value.Bool != Default.Bool;
	case ConfigVarType_String:
		return Value.StringID != Default.StringID;
	case ConfigVarType_Float:
	{
		// The tolerance is relative to the smaller magnitude: near 100 it is about 0.001, so
		// 100.0005 still counts as 100. When either side is 0 the tolerance is 0 as well, and any
		// other value differs.
		const float tolerance = std::fmin(std::fabs(Value.Float), std::fabs(Default.Float)) * 0.00001f;
		return std::fabs(Value.Float - Default.Float) > tolerance;
	}
	case ConfigVarType_Vector:
	{
		// Compares the squared distance, so the limit is a distance of about 0.0032. One component
		// off by 0.003 gives 0.000009 and counts as equal; off by 0.004 gives 0.000016 and
		// differs.
		const float dx = Value.Vector.x - Default.Vector.x;
		const float dy = Value.Vector.y - Default.Vector.y;
		const float dz = Value.Vector.z - Default.Vector.z;
		const float dw = Value.Vector.w - Default.Vector.w;
		return dx * dx + dy * dy + dz * dz + dw * dw > 0.00001f;
	}
	default:
		return false;
	}
}

// A set owns its variables through pointers, so a copy allocates new ones; sharing them would make
// two destructors delete the same objects. Holding pointers also keeps a variable's address valid
// while others are appended.
ConfigVariableSet::ConfigVariableSet(const ConfigVariableSet& other) : Name(other.Name)
{
	for (uint32_t i = 0; i < other.Variables.Count; ++i)
		Variables.push(new ConfigVariable(*other.Variables.Data[i]));
}

ConfigVariableSet& ConfigVariableSet::operator=(const ConfigVariableSet& other)
{
	// CopyPartialSet assigns a section to itself when source and destination are the same set; its
	// variables then stay where they are.
	if (&other == this)
		return *this;
	// The copy is complete before the old variables are deleted, and its pointers are then taken
	// over instead of being copied a second time.
	ConfigVariableSet copy(other);
	for (uint32_t i = 0; i < Variables.Count; ++i)
		delete Variables.Data[i];
	Variables.clear();
	Name = copy.Name;
	for (uint32_t i = 0; i < copy.Variables.Count; ++i)
		Variables.push(copy.Variables.Data[i]);
	// The copy must give up its pointers here, or its destructor would delete the variables this
	// set has just taken.
	copy.Variables.clear();
	return *this;
}

ConfigVariableSet::~ConfigVariableSet()
{
	for (uint32_t i = 0; i < Variables.Count; ++i)
		delete Variables.Data[i];
}

// Stores its own copy, so a temporary may be passed, and returns the stored one. The name is not
// checked against those present; with duplicates, Find returns the first.
ConfigVariable* ConfigVariableSet::Append(const ConfigVariable& variable)
{
	ConfigVariable* stored = new ConfigVariable(variable);
	Variables.push(stored);
	return stored;
}

ConfigVariable* ConfigVariableSet::Find(NHashedString name)
{
	for (uint32_t i = 0; i < Variables.Count; ++i)
		if (Variables.Data[i]->Name == name)
			return Variables.Data[i];
	return nullptr;
}

ConfigFullSet::ConfigFullSet(const ConfigFullSet& other)
{
	for (uint32_t i = 0; i < other.Sections.Count; ++i)
		Sections.push(new ConfigVariableSet(*other.Sections.Data[i]));
}

ConfigFullSet& ConfigFullSet::operator=(const ConfigFullSet& other)
{
	if (&other == this)
		return *this;
	// Takes over the copy's sections as ConfigVariableSet does with variables. Pointers to the old
	// sections and their variables are dead afterwards.
	ConfigFullSet copy(other);
	Clear();
	for (uint32_t i = 0; i < copy.Sections.Count; ++i)
		Sections.push(copy.Sections.Data[i]);
	copy.Sections.clear();
	return *this;
}

ConfigFullSet::~ConfigFullSet()
{
	Clear();
}

void ConfigFullSet::Clear()
{
	// Deleting a section also deletes its variables, through its destructor.
	for (uint32_t i = 0; i < Sections.Count; ++i)
		delete Sections.Data[i];
	Sections.clear();
}

ConfigVariableSet* ConfigFullSet::Find(NHashedString name)
{
	for (uint32_t i = 0; i < Sections.Count; ++i)
		if (Sections.Data[i]->Name == name)
			return Sections.Data[i];
	return nullptr;
}

// A new section goes to the end, so the indexes of the existing ones do not change.
ConfigVariableSet* ConfigFullSet::FindOrAdd(NHashedString name)
{
	ConfigVariableSet* section = Find(name);
	return section != nullptr ? section : Append(ConfigVariableSet(name));
}

void ConfigFullSet::Replace(int index, const ConfigVariableSet& section)
{
	*Sections.Data[index] = section;
}

ConfigVariableSet* ConfigFullSet::Append(const ConfigVariableSet& section)
{
	ConfigVariableSet* stored = new ConfigVariableSet(section);
	Sections.push(stored);
	return stored;
}

NConfigFile* NConfigFile::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NConfigFile();
	return Instance;
}

// Pointers to sets, sections and variables obtained earlier must not be used after this. A later
// GetInstance builds a new object, in which variables have to be registered again.
void NConfigFile::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

namespace
{
// A registered variable before its default is filled in: value, default and slider slots zero.
ConfigVariable NewVariable(NHashedString name, int32_t type, ConfigCallback callback)
{
	ConfigVariable variable;
	variable.Name = name;
	variable.Type = type;
	variable.Callback = callback;
	return variable;
}
} // namespace

void NConfigFile::Register(NHashedString section, const ConfigVariable& variable)
{
	ConfigVariable* stored = GetActiveSet()->FindOrAdd(section)->Append(variable);
	// The overloads below fill in only the default; the value starts as a copy of it. The callback
	// then goes out for this first value too, so code that depends on the setting hears of it
	// without waiting for a change.
	stored->Value = stored->Default;
	TryCallback(*stored);
}

// The C++ type of the default picks the overload and so the variable's Type: 1 registers an int,
// 1.0f a float and true a bool. Parsing, comparing and writing later go by that Type.
void NConfigFile::RegisterConfigVariable(NHashedString section, NHashedString name, int defaultValue,
                                         ConfigCallback callback)
{
	ConfigVariable variable = NewVariable(name, ConfigVarType_Int, callback);
	variable.Default.Int = defaultValue;
	Register(section, variable);
}

void NConfigFile::RegisterConfigVariable(NHashedString section, NHashedString name, float defaultValue,
                                         ConfigCallback callback)
{
	ConfigVariable variable = NewVariable(name, ConfigVarType_Float, callback);
	variable.Default.Float = defaultValue;
	Register(section, variable);
}

void NConfigFile::RegisterConfigVariable(NHashedString section, NHashedString name, bool defaultValue,
                                         ConfigCallback callback)
{
	ConfigVariable variable = NewVariable(name, ConfigVarType_Bool, callback);
	variable.Default.Bool = defaultValue;
	Register(section, variable);
}

void NConfigFile::RegisterConfigVariable(NHashedString section, NHashedString name, NHashedString defaultValue,
                                         ConfigCallback callback)
{
	ConfigVariable variable = NewVariable(name, ConfigVarType_String, callback);
	variable.Default.StringID = defaultValue.getID();
	Register(section, variable);
}

void NConfigFile::RegisterConfigVariable(NHashedString section, NHashedString name, const NVec4& defaultValue,
                                         ConfigCallback callback)
{
	ConfigVariable variable = NewVariable(name, ConfigVarType_Vector, callback);
	variable.Default.Vector = defaultValue;
	Register(section, variable);
}

// Calls are not counted: one call with false flushes the queue and ends suppression, however many
// calls with true came before it.
void NConfigFile::ToggleSuppressCallbacks(bool suppress)
{
	if (bSuppressCallbacks && !suppress)
	{
		// Still suppressed while flushing: a callback that changes another variable queues that
		// variable's callback on this list, and the count is read anew, so it runs in this flush.
		for (uint32_t i = 0; i < DeferredCallbacks.Count; ++i)
			DeferredCallbacks.Data[i]();
		// The queue is not filtered for duplicates, so a callback queued three times has run three
		// times by now.
		DeferredCallbacks.clear();
	}
	bSuppressCallbacks = suppress;
}

// Only the function pointer is queued, not the variable or its value. A deferred callback that
// reads the setting therefore finds the value of the flush, not the one that caused the entry.
void NConfigFile::TryCallback(const ConfigVariable& variable)
{
	if (variable.Callback == nullptr)
		return;
	if (bSuppressCallbacks)
		DeferredCallbacks.push(variable.Callback);
	else
		variable.Callback();
}

// Does not return null, so the getters can use the result directly.
ConfigVariable* NConfigFile::GetConfigVar(NHashedString section, NHashedString name)
{
	ConfigVariableSet* set = GetConfigVarSet(section);
	ConfigVariable* variable = set->Find(name);
	if (variable != nullptr)
		return variable;
	// The placeholder's Type stays ConfigVarType_None. HasVariable reports it as missing,
	// ParseValue leaves it alone, and WriteSet and GetDeltaList pass over it.
	ConfigVariable placeholder;
	placeholder.Name = name;
	return set->Append(placeholder);
}

bool NConfigFile::HasVariable(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Type != ConfigVarType_None;
}

int NConfigFile::GetVariableType(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Type;
}

// The typed getters read their slot without checking Type, so the caller has to ask for the type
// used at registration. An unknown name gives what the new placeholder holds.
int NConfigFile::GetVariableValue_Int(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Value.Int;
}

float NConfigFile::GetVariableValue_Float(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Value.Float;
}

bool NConfigFile::GetVariableValue_Bool(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Value.Bool;
}

// String settings are stored as ids, and FromID turns the id back into a hashed string.
NHashedString NConfigFile::GetVariableValue_String(NHashedString section, NHashedString name)
{
	return NHashedString::FromID(GetConfigVar(section, name)->Value.StringID);
}

NVec4 NConfigFile::GetVariableValue_Vector(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Value.Vector;
}

int NConfigFile::GetDefaultVariableValue_Int(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Default.Int;
}

float NConfigFile::GetDefaultVariableValue_Float(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Default.Float;
}

bool NConfigFile::GetDefaultVariableValue_Bool(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Default.Bool;
}

NHashedString NConfigFile::GetDefaultVariableValue_String(NHashedString section, NHashedString name)
{
	return NHashedString::FromID(GetConfigVar(section, name)->Default.StringID);
}

NVec4 NConfigFile::GetDefaultVariableValue_Vector(NHashedString section, NHashedString name)
{
	return GetConfigVar(section, name)->Default.Vector;
}

// The address stays valid while more sections are added, because the full set holds pointers.
// Clearing or overwriting that set ends it.
ConfigVariableSet* NConfigFile::GetConfigVarSet(NHashedString section)
{
	return GetActiveSet()->FindOrAdd(section);
}

ConfigVariableSet* NConfigFile::GetConfigVarSetInSet(NHashedString set, NHashedString section)
{
	return GetFullSet(set)->FindOrAdd(section);
}

ConfigFullSet* NConfigFile::GetFullSet(NHashedString set)
{
	return &Sets[set];
}

int NConfigFile::GetNumSections()
{
	return GetActiveSet()->GetCount();
}

// Valid indexes run from 0 to GetNumSections() - 1. Outside them the result is gNullStr, which is
// also the name of the section for lines without a header, so the result alone does not prove a
// bad index.
NHashedString NConfigFile::GetSectionName(int index)
{
	ConfigFullSet* set = GetActiveSet();
	if (index < 0 || index >= set->GetCount())
		return gNullStr;
	return set->Get(index).Name;
}

// Placeholders count too, so the number can be larger than that of the registered variables.
int NConfigFile::GetNumVariables(NHashedString section)
{
	return GetConfigVarSet(section)->GetCount();
}

NHashedString NConfigFile::GetVariableName(NHashedString section, int index)
{
	ConfigVariableSet* set = GetConfigVarSet(section);
	if (index < 0 || index >= set->GetCount())
		return gNullStr;
	return set->Get(index).Name;
}

// SetVariableValue tests for these words before it parses, so a string setting cannot be given the
// text "default" that way.
bool NConfigFile::IsDefaultWord(const char* text)
{
	if (text == nullptr)
		return false;
	const char* words[] = {"def", "default"};
	for (const char* word : words)
	{
		if (NAsciiEqualNoCase(text, word))
			return true;
	}
	return false;
}

// Converts by the variable's Type and leaves the callback to the caller, which lets active and
// partial sets share it. Null is read as empty text.
void NConfigFile::ParseValue(ConfigVariable& variable, const char* text)
{
	if (text == nullptr)
		text = "";
	switch (variable.Type)
	{
	case ConfigVarType_Int:
		// Bad text is not reported: "12abc" gives 12 and "abc" gives 0.
		variable.Value.Int = static_cast<int32_t>(std::strtol(text, nullptr, 10));
		break;
	case ConfigVarType_Float:
		variable.Value.Float = static_cast<float>(strtod_l(text, nullptr, CLocale()));
		break;
	case ConfigVarType_Bool:
		variable.Value.Bool = StringToBool(text);
		break;
	case ConfigVarType_String:
		variable.Value.StringID = NHashedString(text).getID();
		break;
	case ConfigVarType_Vector:
	{
		// "%f,%f,%f,%f": blanks before each number, components after the last one read stay 0.
		float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		// "1, 2,3" gives (1, 2, 3, 0). Reading stops where no number starts or no comma follows at
		// once, so both "1,,3" and "1 ,2" give (1, 0, 0, 0).
		const char* at = text;
		for (int i = 0; i < 4; ++i)
		{
			char* end = nullptr;
			const double number = strtod_l(at, &end, CLocale());
			if (end == at)
				break;
			parts[i] = static_cast<float>(number);
			at = end;
			if (*at != ',')
				break;
			++at;
		}
		variable.Value.Vector = NVec4(parts[0], parts[1], parts[2], parts[3]);
		break;
	}
	default:
		break;
	}
}

bool NConfigFile::SetVariableValue(NHashedString section, NHashedString name, const char* text)
{
	if (IsDefaultWord(text))
		return SetVariableDefault(section, name);
	ConfigVariableSet* set = GetConfigVarSet(section);
	bool found = false;
	// The loop does not stop at the first match, since Register may have stored several variables
	// under one name; each gets the value and its own callback.
	for (int i = 0; i < set->GetCount(); ++i)
	{
		ConfigVariable& variable = set->Get(i);
		if (variable.Name != name)
			continue;
		found = true;
		ParseValue(variable, text);
		// Runs even when the parsed value equals the old one, unlike the Assign methods.
		TryCallback(variable);
	}
	return found;
}

bool NConfigFile::SetVariableDefault(NHashedString section, NHashedString name)
{
	ConfigVariableSet* set = GetConfigVarSet(section);
	bool found = false;
	for (int i = 0; i < set->GetCount(); ++i)
	{
		ConfigVariable& variable = set->Get(i);
		if (variable.Name != name)
			continue;
		found = true;
		// Copies the whole value, so no switch on Type is needed.
		variable.Value = variable.Default;
		TryCallback(variable);
	}
	return found;
}

// Goes through SetVariableDefault by name, so the callbacks run here as well.
void NConfigFile::SetAllDefault(NHashedString section)
{
	ConfigVariableSet* set = GetConfigVarSet(section);
	for (int i = 0; i < set->GetCount(); ++i)
		SetVariableDefault(section, set->Get(i).Name);
}

// Fills only variables the set already holds, so their sections have to be copied into it
// beforehand; other names are ignored and give false. No callback runs, since the values are not
// live yet.
bool NConfigFile::SetVariableValueInPartialSet(NHashedString set, NHashedString section, NHashedString name,
                                               const char* text)
{
	// A default word leaves the copied value as it is, where SetVariableValue would reset it.
	if (IsDefaultWord(text))
		return false;
	ConfigVariableSet* target = GetConfigVarSetInSet(set, section);
	bool found = false;
	for (int i = 0; i < target->GetCount(); ++i)
	{
		ConfigVariable& variable = target->Get(i);
		if (variable.Name != name)
			continue;
		found = true;
		ParseValue(variable, text);
	}
	return found;
}

// Only records the range, in the Float slots; the current value is not clamped to it.
void NConfigFile::InstrumentForSlider(NHashedString section, NHashedString name, float step, float min, float max)
{
	ConfigVariable* variable = GetConfigVar(section, name);
	variable->bInstrumented = true;
	variable->SliderStep.Float = step;
	variable->SliderMin.Float = min;
	variable->SliderMax.Float = max;
}

void NConfigFile::GetInstrumented(NHashedString section, NHashedString name, float& step, float& min, float& max,
                                  float& defaultValue, float& value)
{
	ConfigVariable* variable = GetConfigVar(section, name);
	// Reading the slider data also marks the variable as instrumented, even if InstrumentForSlider
	// was not called for it.
	variable->bInstrumented = true;
	step = variable->SliderStep.Float;
	min = variable->SliderMin.Float;
	max = variable->SliderMax.Float;
	defaultValue = variable->Default.Float;
	value = variable->Value.Float;
}

// A float Volume in section Sound, set to 0.5 with default 1, gives "Sound.Volume: 0.500000*
// (default: 1.000000)" when qualified. Otherwise four blanks replace "Sound.". The star and the
// default appear only when the two differ.
void NConfigFile::GetVariableString(const NHashedString& section, const NHashedString& name, NString& out,
                                    bool qualified)
{
	out = "";
	if (qualified)
		AppendFormat(out, "%s.", HashedText(section.getID()));
	else
		out += "    ";
	const ConfigVariable* variable = GetConfigVar(section, name);
	// A placeholder has no value to show, so out keeps only the prefix.
	if (variable->Type == ConfigVarType_None)
		return;
	AppendFormat(out, "%s: ", HashedText(variable->Name.getID()));
	AppendValue(out, *variable, variable->Value, ",");
	if (variable->DiffersFromDefault())
	{
		out += "* (default: ";
		AppendValue(out, *variable, variable->Default, ",");
		out += ")";
	}
}

void NConfigFile::GetVariableList(const NHashedString& section, NUtilVector<NString>& out)
{
	ConfigVariableSet* set = GetConfigVarSet(section);
	for (int i = 0; i < set->GetCount(); ++i)
	{
		NString line;
		GetVariableString(section, set->Get(i).Name, line, false);
		out.push(line);
	}
}

void NConfigFile::GetSectionList(NUtilVector<NString>& out)
{
	ConfigFullSet* set = GetActiveSet();
	for (int i = 0; i < set->GetCount(); ++i)
	{
		NString line;
		AppendFormat(line, "    %s", HashedText(set->Get(i).Name.getID()));
		out.push(line);
	}
}

void NConfigFile::GetDeltaList(NUtilVector<NString>& out)
{
	ConfigFullSet* set = GetActiveSet();
	for (int s = 0; s < set->GetCount(); ++s)
	{
		ConfigVariableSet& section = set->Get(s);
		for (int i = 0; i < section.GetCount(); ++i)
		{
			const ConfigVariable& variable = section.Get(i);
			if (variable.Type == ConfigVarType_None || !variable.DiffersFromDefault())
				continue;
			NString line;
			// Qualified, because the list mixes variables from different sections.
			GetVariableString(section.Name, variable.Name, line, true);
			out.push(line);
		}
	}
}

void NConfigFile::CopyFullSet(NHashedString src, NHashedString dst)
{
	GetFullSet(src);
	// The local copy is taken before dst is looked up, so the assignment does not depend on where
	// the source lies once dst may have been added. No callbacks run, even when dst is the active
	// set.
	ConfigFullSet copy(*GetFullSet(src));
	*GetFullSet(dst) = copy;
}

// Replaces whole sections: variables that only the target's section had are gone afterwards.
// Listed names the source lacks are skipped, and target sections not listed stay as they are.
void NConfigFile::CopyPartialSet(NHashedString src, NHashedString dst, const NUtilVector<NHashedString>& sections,
                                 bool resetToDefaults)
{
	ConfigFullSet* source = GetFullSet(src);
	ConfigFullSet* target = GetFullSet(dst);
	for (uint32_t n = 0; n < sections.Count; ++n)
	{
		for (int s = 0; s < source->GetCount(); ++s)
		{
			if (source->Get(s).Name != sections.Data[n])
				continue;
			ConfigVariableSet* copied = target->Find(sections.Data[n]);
			// Overwriting keeps the section object but replaces its variables, so pointers to the
			// old variables are dead unless source and target are the same section.
			if (copied != nullptr)
				*copied = source->Get(s);
			else
				copied = target->Append(source->Get(s));
			for (int i = 0; i < copied->GetCount(); ++i)
			{
				ConfigVariable& variable = copied->Get(i);
				// The reset comes before the callback, so a callback that reads the setting finds
				// the final value. Only copies into the set under gNullStr run callbacks.
				if (resetToDefaults)
					variable.Value = variable.Default;
				if (dst == gNullStr)
					TryCallback(variable);
			}
		}
	}
}

void NConfigFile::DeleteFullSet(NHashedString set)
{
	Sets.remove(set);
}

// Writes each section as a "[Sound]" line followed by lines such as "Volume: 0.500000", with a
// blank line between sections. All values are written, including those equal to their default.
bool NConfigFile::WriteSet(NHashedString set, const char* path)
{
	if (path == nullptr)
		return false;
	// The text goes to a file beside the target first and replaces it only once it is written whole: a
	// failed write (a full disk, an I/O error) must not leave the player with a truncated file.
	NWholeFileWriter writer(path);
	FILE* file = writer.Create();
	if (file == nullptr)
		return false;
	ConfigFullSet* sections = GetFullSet(set);
	bool written = true;
	bool first = true;
	for (int s = 0; s < sections->GetCount(); ++s)
	{
		ConfigVariableSet& section = sections->Get(s);
		NString text;
		// Variables under gNullStr get no header; the load callbacks map a null section back to
		// the same name.
		if (section.Name != gNullStr)
		{
			if (!first)
				text += "\r\n";
			AppendFormat(text, "[%s]\r\n", HashedText(section.Name.getID()));
		}
		first = false;
		for (int i = 0; i < section.GetCount(); ++i)
		{
			const ConfigVariable& variable = section.Get(i);
			if (variable.Type == ConfigVarType_None)
				continue;
			AppendFormat(text, "%s: ", HashedText(variable.Name.getID()));
			AppendValue(text, variable, variable.Value, ", ");
			text += "\r\n";
		}
		const size_t length = std::strlen(text.getString());
		// A short write only clears the flag. The loop goes on, but Commit is then not called and
		// the target keeps its old content.
		if (std::fwrite(text.getString(), 1, length, file) != length)
			written = false;
	}
	return written && writer.Commit();
}

void NConfigFile::SaveConfigFile(const char* path)
{
	(void)WriteSet(gNullStr, path);
}

bool NConfigFile::SavePartialSet(NHashedString set, const char* path)
{
	return WriteSet(set, path);
}

// With liveCallbacks the lines go to the active set through SetVariableValue, and the set argument
// is not used. Otherwise they go silently into the given set.
void NConfigFile::ReadInto(const char* text, int length, NHashedString set, bool liveCallbacks)
{
	NINIFileParser parser;
	if (liveCallbacks)
	{
		parser.ParseINIFileText(text, length, &NConfigFile::LoadConfigVar, this);
		return;
	}
	// Lives on the stack, so the pointer passed to the parser is good only during this call.
	ConfigSetTarget target{this, set};
	parser.ParseINIFileText(text, length, &NConfigFile::LoadConfigVarSet, &target);
}

namespace
{
// The whole file with a terminating zero byte (caller frees with delete[]); null when it cannot be
// opened or read.
char* ReadWholeFile(const char* path, int& length)
{
	length = 0;
	FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
	if (file == nullptr)
		return nullptr;
	char chunk[4096];
	size_t total = 0;
	// Starts as an empty, terminated text. An empty file therefore gives length 0 and a buffer
	// that is not null, and the load functions do not take it for a missing file and write a new
	// one.
	char* buffer = new char[1];
	buffer[0] = 0;
	for (;;)
	{
		const size_t n = std::fread(chunk, 1, sizeof(chunk), file);
		if (n == 0)
			break;
		// One byte more than the data, for the terminating zero. A file of 5000 bytes arrives as
		// 4096 and then 904, in buffers of 4097 and then 5001 bytes.
		char* grown = new char[total + n + 1];
		std::memcpy(grown, buffer, total);
		std::memcpy(grown + total, chunk, n);
		grown[total + n] = 0;
		delete[] buffer;
		buffer = grown;
		total += n;
	}
	std::fclose(file);
	length = static_cast<int>(total);
	return buffer;
}
} // namespace

void NConfigFile::LoadConfigFile(const char* path)
{
	int length = 0;
	char* text = ReadWholeFile(path, length);
	// Without a readable file the current values are written out, which gives the user a file to
	// edit. Variables registered later are not in it.
	if (text == nullptr)
	{
		SaveConfigFile(path);
		return;
	}
	ReadInto(text, length, gNullStr, true);
	delete[] text;
}

void NConfigFile::LoadPartialSet(NHashedString set, const char* path)
{
	int length = 0;
	char* text = ReadWholeFile(path, length);
	// As with the main file, a missing one is created, here from the set's present values.
	if (text == nullptr)
	{
		(void)SavePartialSet(set, path);
		return;
	}
	ReadInto(text, length, set, false);
	delete[] text;
}

void NConfigFile::LoadPartialSetFromPackage(NHashedString set, const char* name)
{
	char* text = nullptr;
	// A length still negative after the call means nothing usable was read. The set then keeps its
	// values, and no file is written, unlike in LoadPartialSet.
	int length = -1;
	NStreamMgr::GetInstance()->ReadContentsAllocChar(name, text, length,
	                                                 NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS, true);
	if (text == nullptr || length < 0)
	{
		delete[] text;
		return;
	}
	ReadInto(text, length, set, false);
	delete[] text;
}

// Called by the parser for each setting. The void pointer must be the NConfigFile that ReadInto
// passed, as the cast cannot check it.
void NConfigFile::LoadConfigVar(const char* section, const char* name, const char* value, void* file)
{
	NConfigFile* config = static_cast<NConfigFile*>(file);
	const NHashedString sectionName = section != nullptr ? NHashedString(section) : gNullStr;
	const NHashedString variableName(name);
	if (IsDefaultWord(value))
	{
		config->SetVariableDefault(sectionName, variableName);
		return;
	}
	config->SetVariableValue(sectionName, variableName, value);
}

void NConfigFile::LoadConfigVarSet(const char* section, const char* name, const char* value, void* target)
{
	// Here the pointer is the ConfigSetTarget from ReadInto, which carries the set's name along
	// with the NConfigFile; the two load callbacks are not interchangeable.
	ConfigSetTarget* destination = static_cast<ConfigSetTarget*>(target);
	const NHashedString sectionName = section != nullptr ? NHashedString(section) : gNullStr;
	destination->File->SetVariableValueInPartialSet(destination->Set, sectionName, NHashedString(name), value);
}
