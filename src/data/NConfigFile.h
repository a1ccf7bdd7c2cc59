#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

// Type codes of a configuration variable (GetVariableType).
enum EConfigVarType
{
	ConfigVarType_None = 0,   // an untyped placeholder left by a lookup; never saved
	ConfigVarType_Int = 1,    // 32-bit signed integer
	ConfigVarType_Float = 2,  // 32-bit float
	ConfigVarType_Bool = 3,   // 0 or 1
	ConfigVarType_String = 4, // a hashed string, saved as its interned text
	ConfigVarType_Vector = 5, // four floats
};

// One value of any type: the member of the variable's type is the one that counts.
struct ConfigValue
{
	int32_t Int = 0;
	float Float = 0.0f;
	bool Bool = false;
	int32_t StringID = NHashedString::NullID;
	NVec4 Vector;
};

typedef void (*ConfigCallback)();

// One variable. Its address stays fixed for as long as its section exists (sections own their variables
// one allocation each), so a pointer from NConfigFile::Access may be kept across later registrations.
struct ConfigVariable
{
	NHashedString Name;
	int32_t Type = ConfigVarType_None;
	bool bInstrumented = false;
	ConfigValue Value;
	ConfigValue Default;
	ConfigValue SliderStep; // of the slider slots only Float is used
	ConfigValue SliderMin;
	ConfigValue SliderMax;
	ConfigCallback Callback = nullptr;

	// Dispatches the callback: nothing without one, queued while callbacks are suppressed, else called.
	// Code that changes Value through NConfigFile::Access calls this itself when the value changed.
	void TryCallback() const;
	// Each stores value in Value and, only when it differs from what was there, dispatches the
	// callback; returns whether it differed.
	bool AssignBool(bool value);
	bool AssignInt(int32_t value);
	bool AssignString(const NHashedString& value);
	// Whether Value differs from Default by the type's rule (floats: relative 1e-5; vectors: the sum of
	// squared differences above 1e-5). Placeholders never differ.
	bool DiffersFromDefault() const;
};

// One section: its name (gNullStr for the root) and its variables in registration order. Owns the
// variables; copying a section copies every record.
class ConfigVariableSet
{
public:
	ConfigVariableSet() = default;
	explicit ConfigVariableSet(NHashedString name) : Name(name) {}
	ConfigVariableSet(const ConfigVariableSet& other);
	ConfigVariableSet& operator=(const ConfigVariableSet& other);
	~ConfigVariableSet();

	int GetCount() const { return static_cast<int>(Variables.Count); }
	ConfigVariable& Get(int index) { return *Variables.Data[index]; }
	const ConfigVariable& Get(int index) const { return *Variables.Data[index]; }
	// Appends a copy of the record and returns the stored one.
	ConfigVariable* Append(const ConfigVariable& variable);
	// The first variable of that name, or null.
	ConfigVariable* Find(NHashedString name);

	NHashedString Name;

private:
	NUtilVector<ConfigVariable*> Variables;
};

// The sections of one set in the order they were first created. Owns the sections (fixed addresses, as
// for variables); copying copies every section.
class ConfigFullSet
{
public:
	ConfigFullSet() = default;
	ConfigFullSet(const ConfigFullSet& other);
	ConfigFullSet& operator=(const ConfigFullSet& other);
	~ConfigFullSet();

	int GetCount() const { return static_cast<int>(Sections.Count); }
	ConfigVariableSet& Get(int index) { return *Sections.Data[index]; }
	// The first section of that name, or null.
	ConfigVariableSet* Find(NHashedString name);
	// The first section of that name, appended empty when there is none.
	ConfigVariableSet* FindOrAdd(NHashedString name);
	// Replaces the section at index by a copy of section.
	void Replace(int index, const ConfigVariableSet& section);
	ConfigVariableSet* Append(const ConfigVariableSet& section);

private:
	void Clear();
	NUtilVector<ConfigVariableSet*> Sections;
};

// The registry of the program's typed configuration variables and the reader and writer of "Config.ini"
// and of partial-set files of the same format. Sections and variables are addressed by hashed names (so
// without regard to ASCII case); gNullStr names both the main set and the root section. Operations
// without a set name address the active set, which is the main set. Main thread only.
class NConfigFile
{
public:
	static NConfigFile* GetInstance();
	static void DestroyInstance();
	// The registry, or null before the first GetInstance and after DestroyInstance.
	static NConfigFile* Instance;

	// Registration: appends a variable with value and default equal to defaultValue to the section
	// (created when absent), then dispatches its callback once.
	void RegisterConfigVariable(NHashedString section, NHashedString name, int defaultValue, ConfigCallback callback);
	void RegisterConfigVariable(NHashedString section, NHashedString name, float defaultValue, ConfigCallback callback);
	void RegisterConfigVariable(NHashedString section, NHashedString name, bool defaultValue, ConfigCallback callback);
	void RegisterConfigVariable(NHashedString section, NHashedString name, NHashedString defaultValue,
	                            ConfigCallback callback);
	void RegisterConfigVariable(NHashedString section, NHashedString name, const NVec4& defaultValue,
	                            ConfigCallback callback);
	// Turning suppression off first runs the queued callbacks in order (callbacks queued meanwhile run in
	// the same flush) and empties the queue.
	void ToggleSuppressCallbacks(bool suppress);
	// Dispatches the variable's callback (see ConfigVariable::TryCallback).
	void TryCallback(const ConfigVariable& variable);

	// The first variable of that name in the section (both created when absent: a missing variable becomes
	// an untyped placeholder). The record stays at this address while its section exists.
	ConfigVariable* GetConfigVar(NHashedString section, NHashedString name);
	ConfigVariable* Access(const NHashedString& section, const NHashedString& name)
	{
		return GetConfigVar(section, name);
	}
	// Whether the variable has a type (a lookup: leaves a placeholder when absent).
	bool HasVariable(NHashedString section, NHashedString name);
	int GetVariableType(NHashedString section, NHashedString name);

	int GetVariableValue_Int(NHashedString section, NHashedString name);
	float GetVariableValue_Float(NHashedString section, NHashedString name);
	bool GetVariableValue_Bool(NHashedString section, NHashedString name);
	NHashedString GetVariableValue_String(NHashedString section, NHashedString name);
	NVec4 GetVariableValue_Vector(NHashedString section, NHashedString name);
	int GetDefaultVariableValue_Int(NHashedString section, NHashedString name);
	float GetDefaultVariableValue_Float(NHashedString section, NHashedString name);
	bool GetDefaultVariableValue_Bool(NHashedString section, NHashedString name);
	NHashedString GetDefaultVariableValue_String(NHashedString section, NHashedString name);
	NVec4 GetDefaultVariableValue_Vector(NHashedString section, NHashedString name);

	// The section in the active set or the named set (set and section created when absent).
	ConfigVariableSet* GetConfigVarSet(NHashedString section);
	ConfigVariableSet* GetConfigVarSetInSet(NHashedString set, NHashedString section);
	// The named full set, created empty when absent.
	ConfigFullSet* GetFullSet(NHashedString set);
	ConfigFullSet* GetActiveSet() { return GetFullSet(ActiveSetName); }
	void SetActiveSetName(NHashedString name) { ActiveSetName = name; }
	NHashedString GetActiveSetName() const { return ActiveSetName; }

	int GetNumSections();
	// gNullStr when index is out of range.
	NHashedString GetSectionName(int index);
	int GetNumVariables(NHashedString section);
	NHashedString GetVariableName(NHashedString section, int index);

	// Parses text into every variable of that name by its type and dispatches each callback; "def" and
	// "default" (any case) reset to the default instead. The section is created when absent. True when
	// the section holds at least one variable of that name (typed or not); no placeholder is left.
	bool SetVariableValue(NHashedString section, NHashedString name, const char* text);
	// Value = Default for every variable of that name, with callbacks; true when one matched.
	bool SetVariableDefault(NHashedString section, NHashedString name);
	void SetAllDefault(NHashedString section);
	// As SetVariableValue in the named set, without callbacks; "def"/"default" change nothing (false).
	bool SetVariableValueInPartialSet(NHashedString set, NHashedString section, NHashedString name, const char* text);

	void InstrumentForSlider(NHashedString section, NHashedString name, float step, float min, float max);
	void GetInstrumented(NHashedString section, NHashedString name, float& step, float& min, float& max,
	                     float& defaultValue, float& value);

	// The variable's line ("    name: value" or "section.name: value", then "* (default: ...)" when it
	// differs from its default); out is replaced.
	void GetVariableString(const NHashedString& section, const NHashedString& name, NString& out, bool qualified);
	// Appends each variable's unqualified line.
	void GetVariableList(const NHashedString& section, NUtilVector<NString>& out);
	// Appends "    name" per section of the active set.
	void GetSectionList(NUtilVector<NString>& out);
	// Appends the qualified line of every typed variable that differs from its default.
	void GetDeltaList(NUtilVector<NString>& out);

	// dst becomes a copy of src (no callbacks).
	void CopyFullSet(NHashedString src, NHashedString dst);
	// Copies the listed sections of src over (or onto the end of) dst; optionally resets them to their
	// defaults; into the main set every copied variable's callback is dispatched.
	void CopyPartialSet(NHashedString src, NHashedString dst, const NUtilVector<NHashedString>& sections,
	                    bool resetToDefaults);
	void DeleteFullSet(NHashedString set);

	// Writes the main set; an unwritable file changes nothing and is not reported. The text goes to a
	// file beside the target that then replaces it, so a failed write leaves the old file whole.
	void SaveConfigFile(const char* path);
	// Reads the file into the main set with callbacks live; a missing file is written from the current
	// values instead.
	void LoadConfigFile(const char* path);
	// Writes the named set the same way; true when the whole file was written and put in place.
	bool SavePartialSet(NHashedString set, const char* path);
	// Reads the file into the named set without callbacks (only existing variables change); a missing file
	// is written from the set instead.
	void LoadPartialSet(NHashedString set, const char* path);
	// The same through the stream sources (packs and folders); nothing when no source has the file.
	void LoadPartialSetFromPackage(NHashedString set, const char* name);

	// The parser callbacks: file is the NConfigFile; target a ConfigSetTarget.
	static void LoadConfigVar(const char* section, const char* name, const char* value, void* file);
	static void LoadConfigVarSet(const char* section, const char* name, const char* value, void* target);

	bool GetSuppressCallbacks() const { return bSuppressCallbacks; }
	// The callbacks queued while suppressed, in the order they were due.
	const NUtilVector<ConfigCallback>& GetDeferredCallbacks() const { return DeferredCallbacks; }

	// Text to value by the variable's type (a placeholder is left as it is).
	static void ParseValue(ConfigVariable& variable, const char* text);
	// Whether text is "def" or "default", ignoring case.
	static bool IsDefaultWord(const char* text);

	NConfigFile() = default;
	~NConfigFile() = default;
	NConfigFile(const NConfigFile&) = delete;
	NConfigFile& operator=(const NConfigFile&) = delete;

private:
	void Register(NHashedString section, const ConfigVariable& variable);
	bool WriteSet(NHashedString set, const char* path);
	void ReadInto(const char* text, int length, NHashedString set, bool liveCallbacks);

	NUtilMap<ConfigFullSet, NHashedString> Sets;
	NHashedString ActiveSetName;
	bool bSuppressCallbacks = false;
	NUtilVector<ConfigCallback> DeferredCallbacks;
};

// The target of LoadConfigVarSet: the registry and the set the pairs go to.
struct ConfigSetTarget
{
	NConfigFile* File;
	NHashedString Set;
};
