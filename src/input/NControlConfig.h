#pragma once

#include <cstdint>
#include <limits>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "input/NDefinedInput.h"
#include "input/NInputControl.h"
#include "input/RecChannel.h"

// Response curve and acceleration ramp shared by named and two-dimensional controls. With the
// defaults a raw value in [0, 1] passes unchanged.
struct NControlResponse
{
	float responseExponent = 1.0f; // the raw value is raised to this power
	float rampInitialCap = 1.0f;   // ceiling when a ramp starts
	float rampThreshold = 1.0f;    // a ramp starts only above this raw value
	float rampDelay = 0.0f;        // seconds after the start before the ceiling rises
	float rampRate = 1.0f;         // per second, the fraction of the gap the ceiling closes
	float rampCap = 1.0f;          // current ceiling
	float rampStartTime = std::numeric_limits<float>::infinity(); // +infinity while no ramp runs
};

class NNamedControl : public NControlResponse
{
public:
	bool hidden = false;
	NHashedString name;
	NInputControl inputs;
	float unrampedScale = 1.0f;
	float rampedScale = 1.0f;
	float value = 0.0f;
	float previousValue = 0.0f;
	float rawValue = 0.0f;
	bool active = false;
	bool mouseDriven = false;
	float repeatTimer = 0.0f; // seconds until IsRepeating may pulse again while held
};

// Four controls of one group combined into one direction; y grows downward.
class NControl2D : public NControlResponse
{
public:
	NHashedString group;
	NHashedString up;
	NHashedString down;
	NHashedString right;
	NHashedString left;
	float previousDirection[2] = {0.0f, 0.0f};
	float reversalThreshold = -0.1f;
};

class NControlGroup
{
public:
	~NControlGroup();

	bool hidden = false;
	NHashedString name;
	NUtilVector<NNamedControl*> controls; // owned
	bool blockedBySubroutines = false;
	bool userRebindable = false;
	bool engineGroup = false; // evaluated by the per-frame tick (mask 1), else by the fixed step (mask 2)
};

// Within the group, the listed controls may hold the same input at the same time.
class NMutualInputRule
{
public:
	NHashedString group;
	NUtilVector<NHashedString> controls;
};

// The table of named controls in named groups through which the game reads input. Main thread only.
class NControlConfig
{
public:
	static NControlConfig* GetInstance();
	static void DestroyInstance();

	// Registration; each returns null and changes nothing for a duplicate name or a missing group.
	NControlGroup* RegisterGroup(NHashedString name, bool blockedBySubroutines, bool userRebindable, bool engineGroup,
	                             bool hidden);
	NNamedControl* RegisterControl(NHashedString group, NHashedString control, bool hidden);
	NControl2D* RegisterControl2D(NHashedString group, NHashedString up, NHashedString down, NHashedString right,
	                              NHashedString left);
	NMutualInputRule* RegisterMutualInputRule(NHashedString group, const NUtilVector<NHashedString>& controls);

	// Evaluates the groups of mask (1 engine groups, 2 the others and the 2D controls).
	void Tick(float dt, float now, unsigned char mask);

	// Queries: 0 or false for a missing control, or one of a blocked group while input is blocked.
	float GetValue(NHashedString group, NHashedString control) const;
	bool IsDown(NHashedString group, NHashedString control, float threshold) const;
	// Answers from the previous value.
	bool IsUp(NHashedString group, NHashedString control, float threshold) const;
	bool IsDownEdge(NHashedString group, NHashedString control, float threshold) const;
	bool IsUpEdge(NHashedString group, NHashedString control, float threshold) const;
	// True on the down edge, after 0.35 s held, then every 0.075 s.
	bool IsRepeating(NHashedString group, NHashedString control);
	// The same queries on a control already found (false for null), for callers that read several
	// controls of one group each frame: GetQueryableGroup gives the group, null while it is missing
	// or blocked, and FindInGroup its control, null for a null group or a missing name.
	const NControlGroup* GetQueryableGroup(NHashedString group) const;
	static NNamedControl* FindInGroup(const NControlGroup* group, NHashedString control);
	// The same answers for callers that ask every frame: hint is the index found last time (any value
	// at first) and is tried before the search; it is set to the index found. Groups and controls are
	// only ever appended and their names are unique, so the entry at the hint is the answer whenever its
	// name matches. The hinted look-ups and the control reads below are defined here so that a caller
	// asking every frame pays no call for them.
	const NControlGroup* GetQueryableGroup(NHashedString group, uint32_t& hint) const
	{
		if (hint < groups.Count && groups.Data[hint]->name == group)
			return QueryableOrNull(groups.Data[hint]);
		return SearchQueryableGroup(group, hint);
	}
	static NNamedControl* FindInGroup(const NControlGroup* group, NHashedString control, uint32_t& hint)
	{
		if (group != nullptr && hint < group->controls.Count && group->controls.Data[hint]->name == control)
			return group->controls.Data[hint];
		return SearchGroup(group, control, hint);
	}
	static bool IsDown(const NNamedControl* control, float threshold)
	{
		return control != nullptr && control->value >= threshold;
	}
	static bool IsDownEdge(const NNamedControl* control, float threshold)
	{
		return control != nullptr && control->value >= threshold && control->previousValue < threshold;
	}
	static bool IsUpEdge(const NNamedControl* control, float threshold)
	{
		return control != nullptr && control->value < threshold && control->previousValue >= threshold;
	}
	static bool IsRepeating(NNamedControl* control)
	{
		if (control == nullptr || !(control->value >= 0.5f))
			return false;
		if (control->previousValue < 0.5f)
		{
			control->repeatTimer = 0.35f;
			return true;
		}
		if (control->repeatTimer <= 0.0f)
		{
			control->repeatTimer = 0.075f;
			return true;
		}
		return false;
	}

	bool AreAnyInputsActive() const;
	NDefinedInput GetBestInputForControl(NHashedString group, NHashedString control) const;
	NInputControl* GetControl(NHashedString group, NHashedString control);
	NControlGroup* GetGroup(NHashedString name) const;
	int FindGroupIndex(NHashedString name) const;
	int FindControlIndex(NHashedString group, NHashedString control) const;
	NHashedString GetGroupName(int index) const;
	NHashedString GetControlName(NHashedString group, int index) const;
	int GetNumGroups() const { return static_cast<int>(groups.Count); }
	int GetNumControls(NHashedString group) const;
	int GetNumVisibleGroups() const;
	int GetNumVisibleControls(NHashedString group) const;
	// Store the entry at index and answer true when in range; the index is not advanced.
	bool GetNextGroup(NControlGroup*& out, int& index) const;
	bool GetNextControl(NHashedString group, NNamedControl*& out, int& index) const;
	bool AreAllControlsBoundInGroup(NHashedString group) const;
	NString GetInputStateString(bool&) const;
	void SetDefaultPrimaryDevice();

	// Binding edits; each ends with the translations re-applied.
	void AddInputForControl(NHashedString group, NHashedString control, const NDefinedInput& input);
	void RemoveInputFromAnyControlsInGroup(NHashedString group, NHashedString control, const NDefinedInput& input);
	void RemoveAllInputs(bool onlyRebindable);
	void RemoveAllInputsFromControlInGroup(NHashedString group, NHashedString control);
	void ClearAll() { RemoveAllInputs(true); }
	void ResetToDefaults();
	void ApplyTranslations();

	// Recording channels: every control of every group not excluded, in order.
	void ExportRecordableDataHeader(NUtilVector<RecChannel>& channels,
	                                const NUtilVector<NHashedString>& excludedGroups) const;
	void ExportRecordableDataFrameDelta(NUtilVector<RecChannel>& channels) const;
	void ImportRecordableDataFrame(const NUtilVector<RecChannel>& channels);

	// The binding file. Saving writes nothing when the path cannot be opened.
	void SaveControlFile(const char* path) const;
	// Resets to the defaults, then reads the file; writes the defaults when the file is missing.
	void LoadControlFile(const char* path);

	// The localized name of the control's best input; isPad is set for a controller input.
	NString GetStringForControl(bool& isPad, NHashedString group, NHashedString control);

	NUtilVector<NControlGroup*> groups;
	NUtilVector<NControl2D*> controls2D;
	NUtilVector<NMutualInputRule*> mutualInputRules;
	EHighLevelDevice primaryDevice = EHLD_None;

	static NControlConfig* Instance;

private:
	NControlConfig();
	~NControlConfig();

	NNamedControl* FindControl(NHashedString group, NHashedString control) const;
	// The control when it exists and its group is not blocked right now.
	const NNamedControl* FindQueryable(NHashedString group, NHashedString control) const;
	bool SharesInput(NHashedString group, NHashedString a, NHashedString b) const;
	void Evaluate2D(NControl2D& control, float dt, float now);
	// The slow halves of the hinted look-ups: a search by name that sets the hint to the index found.
	const NControlGroup* SearchQueryableGroup(NHashedString group, uint32_t& hint) const;
	static NNamedControl* SearchGroup(const NControlGroup* group, NHashedString control, uint32_t& hint);
	// The group, or null while it is blocked by input-taking subroutines.
	static const NControlGroup* QueryableOrNull(const NControlGroup* group);
};
