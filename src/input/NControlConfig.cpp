/*
 * Holds named groups of input controls and turns their device inputs into values at each tick.
 * Registration fills the lists; binding edits change boundInputs and then run ApplyTranslations,
 * which rebuilds translatedInputs. Tick reads raw values, shapes them with a ramp and lets 2D
 * controls overwrite the four controls they join. Value queries by name read those stored results
 * through FindQueryable, which hides some groups while input is blocked. A group must be
 * registered before the controls, 2D controls and rules that name it.
 */
#include "input/NControlConfig.h"

#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstdio>

#include "input/NInputHandler.h"
#include "input/NInputBlocker.h"
#include "input/NInputHost.h"
#include "input/NInputTranslator.h"

NControlConfig* NControlConfig::Instance = nullptr;

namespace
{

// As a rampStartTime this marks an idle ramp: it is later than any finite time, so Ramp may start
// it and its delay never passes.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Starts, raises or keeps the ramp of a control for this tick's raw value, and returns the shaped
// value before its scale: min(ceiling, raw ^ exponent).
float Ramp(NControlResponse& r, float raw, float dt, float now)
{
	if (r.rampStartTime > now && raw > r.rampThreshold)
	{
		r.rampStartTime = now;
		r.rampCap = r.rampInitialCap;
	}
	else if (now > r.rampStartTime + r.rampDelay)
	{
		// The cap closes a fraction k of its gap to raw. With rampCap 0.4, raw 1, dt 0.1 and
		// rampRate 2, k is 0.2 and the cap becomes 0.52. Limiting k to 1 keeps a long step from
		// overshooting.
		float k = dt * r.rampRate;
		k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
		// Taking the larger of the two keeps the cap from falling here; only ResetRamp or a new
		// start lowers it.
		const float target = r.rampCap > raw ? r.rampCap : raw;
		r.rampCap += k * (target - r.rampCap);
	}
	const float p = static_cast<float>(std::pow(static_cast<double>(raw), static_cast<double>(r.responseExponent)));
	return r.rampCap < p ? r.rampCap : p;
}

void ResetRamp(NControlResponse& r)
{
	r.rampStartTime = Infinity;
	r.rampCap = r.rampInitialCap;
}

} // namespace

NControlGroup::~NControlGroup()
{
	for (uint32_t i = 0; i < controls.Count; ++i)
		delete controls.Data[i];
}

NControlConfig::NControlConfig()
{
	SetDefaultPrimaryDevice();
}

NControlConfig::~NControlConfig()
{
	for (uint32_t i = 0; i < groups.Count; ++i)
		delete groups.Data[i];
	for (uint32_t i = 0; i < controls2D.Count; ++i)
		delete controls2D.Data[i];
	for (uint32_t i = 0; i < mutualInputRules.Count; ++i)
		delete mutualInputRules.Data[i];
}

NControlConfig* NControlConfig::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NControlConfig();
	return Instance;
}

// Frees everything registered. Clearing Instance lets a later GetInstance build a new
// configuration, whose groups must be registered again.
void NControlConfig::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

// Group names are unique: a second registration returns null and leaves the first group's flags
// unchanged. The configuration owns the returned group.
NControlGroup* NControlConfig::RegisterGroup(NHashedString name, bool blockedBySubroutines, bool userRebindable,
                                             bool engineGroup, bool hidden)
{
	if (GetGroup(name) != nullptr)
		return nullptr;
	NControlGroup* group = new NControlGroup();
	group->hidden = hidden;
	group->name = name;
	group->blockedBySubroutines = blockedBySubroutines;
	group->userRebindable = userRebindable;
	group->engineGroup = engineGroup;
	groups.push(group);
	return group;
}

// Returns null when the group is missing or already has this control name. The group owns the new
// control, and its list position identifies it in recorded channels.
NNamedControl* NControlConfig::RegisterControl(NHashedString group, NHashedString control, bool hidden)
{
	NControlGroup* g = GetGroup(group);
	if (g == nullptr || FindControl(group, control) != nullptr)
		return nullptr;
	NNamedControl* c = new NNamedControl();
	c->hidden = hidden;
	c->name = control;
	g->controls.push(c);
	return c;
}

// Only the group is checked here. The four names are looked up at each evaluation, so their
// controls may be registered later.
NControl2D* NControlConfig::RegisterControl2D(NHashedString group, NHashedString up, NHashedString down,
                                              NHashedString right, NHashedString left)
{
	if (GetGroup(group) == nullptr)
		return nullptr;
	NControl2D* c = new NControl2D();
	c->group = group;
	c->up = up;
	c->down = down;
	c->right = right;
	c->left = left;
	controls2D.push(c);
	return c;
}

NMutualInputRule* NControlConfig::RegisterMutualInputRule(NHashedString group,
                                                          const NUtilVector<NHashedString>& controls)
{
	if (GetGroup(group) == nullptr)
		return nullptr;
	NMutualInputRule* rule = new NMutualInputRule();
	rule->group = group;
	rule->controls = controls;
	mutualInputRules.push(rule);
	return rule;
}

// Updates one set of groups per call: mask 1 takes engine groups and mask 2 the others. The mask
// is compared for equality, so combined bits such as 3 select nothing.
void NControlConfig::Tick(float dt, float now, unsigned char mask)
{
	const EHighLevelDevice before = primaryDevice;
	auto selected = [mask](const NControlGroup* g)
	{ return (mask == 1 && g->engineGroup) || (mask == 2 && !g->engineGroup); };

	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		NControlGroup* g = groups.Data[gi];
		if (!selected(g))
			continue;
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			NNamedControl* c = g->controls.Data[ci];
			c->rawValue = c->inputs.GetState(false, c->active, c->mouseDriven, primaryDevice, now);
			const float timer = c->repeatTimer - dt;
			c->repeatTimer = timer > 0.0f ? timer : 0.0f;
		}
	}

	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		NControlGroup* g = groups.Data[gi];
		if (!selected(g))
			continue;
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			NNamedControl* c = g->controls.Data[ci];
			// Saved before value changes and left alone by Evaluate2D, so it holds the last tick's
			// final value, including any 2D or imported override.
			c->previousValue = c->value;
			if (c->active && !c->mouseDriven)
				c->value = Ramp(*c, c->rawValue, dt, now) * c->rampedScale;
			else
			{
				// Inactive and mouse-driven controls bypass the ramp; resetting it makes the next
				// press start from rampInitialCap.
				ResetRamp(*c);
				c->value = c->rawValue * c->unrampedScale;
			}
		}
	}

	// Must follow the loop above, because it replaces the values that loop gave the direction
	// controls.
	if (mask == 2)
	{
		for (uint32_t i = 0; i < controls2D.Count; ++i)
			Evaluate2D(*controls2D.Data[i], dt, now);
	}

	// Compared with the device at entry, so a switch is reported at most once per call, after the
	// values are updated.
	if (primaryDevice != before)
		NInputHost::CallOnPrimaryDeviceChanged(before, primaryDevice);
}

// Shapes four direction controls as one stick: the ramp works on the length, so the direction is
// kept. If one of them is mouse-driven or none is active, all four keep the values Tick gave them.
void NControlConfig::Evaluate2D(NControl2D& c2, float dt, float now)
{
	// A 2D control whose group or controls do not exist is skipped rather than read through null.
	NNamedControl* up = FindControl(c2.group, c2.up);
	NNamedControl* down = FindControl(c2.group, c2.down);
	NNamedControl* right = FindControl(c2.group, c2.right);
	NNamedControl* left = FindControl(c2.group, c2.left);
	if (up == nullptr || down == nullptr || right == nullptr || left == nullptr)
		return;

	const bool anyActive = up->active || down->active || right->active || left->active;
	const bool anyMouse = up->mouseDriven || down->mouseDriven || right->mouseDriven || left->mouseDriven;
	if (!anyActive || anyMouse)
	{
		ResetRamp(c2);
		return;
	}

	const float x = right->rawValue - left->rawValue;
	const float y = down->rawValue - up->rawValue;
	const float s = x * x + y * y;
	const float length = std::sqrt(s);
	const float inverse = 1.0f / length;
	// A centred stick has length 0 and an infinite inverse; using 0 instead keeps nx and ny at 0
	// rather than NaN.
	const float inv = inverse <= FLT_MAX ? inverse : 0.0f;
	const float nx = x * inv;
	const float ny = y * inv;
	// Lengths above 1 are pulled back to about 1. Right 1 and down 1 give s 2, nx and ny about
	// 0.707 and m 1, so a diagonal is no stronger than a straight push.
	const float m = s <= 1.0f ? length : std::sqrt(nx * nx + ny * ny);

	// For unit directions the product is 1 when unchanged, 0 at a right angle and -1 on reversal;
	// below reversalThreshold the ramp restarts. After centring, the stored direction is zero and
	// so is the product.
	const float dot = c2.previousDirection[0] * nx + c2.previousDirection[1] * ny;
	if (dot < c2.reversalThreshold || m < 0.0001f)
		ResetRamp(c2);
	c2.previousDirection[0] = nx;
	c2.previousDirection[1] = ny;

	const float M = Ramp(c2, m, dt, now);
	// Splits the signed axes back into one-way values: nx -0.6 with M 0.5 gives left 0.3 and right
	// 0, before scaling.
	auto positive = [](float v) { return v > 0.0f ? v : 0.0f; };
	up->value = positive(-ny * M) * up->rampedScale;
	down->value = positive(ny * M) * down->rampedScale;
	right->value = positive(nx * M) * right->rampedScale;
	left->value = positive(-nx * M) * left->rampedScale;
}

NNamedControl* NControlConfig::FindInGroup(const NControlGroup* group, NHashedString control)
{
	uint32_t searched = UINT32_MAX;
	return FindInGroup(group, control, searched);
}

// Searches by name in list order. hint is written only on a match, so a failed search leaves the
// caller's index unchanged. A null group gives null, so a group lookup can be passed in unchecked.
NNamedControl* NControlConfig::SearchGroup(const NControlGroup* group, NHashedString control, uint32_t& hint)
{
	if (group == nullptr)
		return nullptr;
	for (uint32_t i = 0; i < group->controls.Count; ++i)
	{
		if (group->controls.Data[i]->name == control)
		{
			hint = i;
			return group->controls.Data[i];
		}
	}
	return nullptr;
}

// Ignores input blocking, so 2D evaluation, binding edits and best-input lookups still reach a
// blocked group.
NNamedControl* NControlConfig::FindControl(NHashedString group, NHashedString control) const
{
	return FindInGroup(GetGroup(group), control);
}

const NControlGroup* NControlConfig::GetQueryableGroup(NHashedString group) const
{
	uint32_t searched = UINT32_MAX;
	return GetQueryableGroup(group, searched);
}

// hint is stored even when the group is blocked, because its position stays valid; only the
// returned pointer depends on blocking.
const NControlGroup* NControlConfig::SearchQueryableGroup(NHashedString group, uint32_t& hint) const
{
	const int index = FindGroupIndex(group);
	if (index < 0)
		return nullptr;
	hint = static_cast<uint32_t>(index);
	return QueryableOrNull(groups.Data[index]);
}

// group must not be null. Blocking is asked for at each call, so the result must not be kept for
// later queries.
const NControlGroup* NControlConfig::QueryableOrNull(const NControlGroup* group)
{
	if (group->blockedBySubroutines && NInputBlocker::CallIsBlockingInput())
		return nullptr;
	return group;
}

const NNamedControl* NControlConfig::FindQueryable(NHashedString group, NHashedString control) const
{
	return FindInGroup(GetQueryableGroup(group), control);
}

// A missing control and a blocked group both read as 0, just like a control at rest.
float NControlConfig::GetValue(NHashedString group, NHashedString control) const
{
	const NNamedControl* c = FindQueryable(group, control);
	return c != nullptr ? c->value : 0.0f;
}

bool NControlConfig::IsDown(NHashedString group, NHashedString control, float threshold) const
{
	return IsDown(FindQueryable(group, control), threshold);
}

bool NControlConfig::IsUp(NHashedString group, NHashedString control, float threshold) const
{
	const NNamedControl* c = FindQueryable(group, control);
	return c != nullptr && c->previousValue < threshold;
}

bool NControlConfig::IsDownEdge(NHashedString group, NHashedString control, float threshold) const
{
	return IsDownEdge(FindQueryable(group, control), threshold);
}

bool NControlConfig::IsUpEdge(NHashedString group, NHashedString control, float threshold) const
{
	return IsUpEdge(FindQueryable(group, control), threshold);
}

bool NControlConfig::IsRepeating(NHashedString group, NHashedString control)
{
	return IsRepeating(const_cast<NNamedControl*>(FindQueryable(group, control)));
}

// Looks through every group, including hidden ones and those blocked for queries by name.
bool NControlConfig::AreAnyInputsActive() const
{
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		const NControlGroup* g = groups.Data[gi];
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			if (g->controls.Data[ci]->value > 0.0f)
				return true;
		}
	}
	return false;
}

NDefinedInput NControlConfig::GetBestInputForControl(NHashedString group, NHashedString control) const
{
	const NNamedControl* c = FindControl(group, control);
	return c != nullptr ? c->inputs.GetBestInput(primaryDevice) : NDefinedInput();
}

NInputControl* NControlConfig::GetControl(NHashedString group, NHashedString control)
{
	NNamedControl* c = FindControl(group, control);
	return c != nullptr ? &c->inputs : nullptr;
}

NControlGroup* NControlConfig::GetGroup(NHashedString name) const
{
	for (uint32_t i = 0; i < groups.Count; ++i)
	{
		if (groups.Data[i]->name == name)
			return groups.Data[i];
	}
	return nullptr;
}

int NControlConfig::FindGroupIndex(NHashedString name) const
{
	for (uint32_t i = 0; i < groups.Count; ++i)
	{
		if (groups.Data[i]->name == name)
			return static_cast<int>(i);
	}
	return -1;
}

int NControlConfig::FindControlIndex(NHashedString group, NHashedString control) const
{
	const NControlGroup* g = GetGroup(group);
	if (g == nullptr)
		return -1;
	for (uint32_t i = 0; i < g->controls.Count; ++i)
	{
		if (g->controls.Data[i]->name == control)
			return static_cast<int>(i);
	}
	return -1;
}

// The index counts hidden groups, which GetNumVisibleGroups leaves out, so that count is no upper
// bound for these indices. An index out of range gives gEmptyStr.
NHashedString NControlConfig::GetGroupName(int index) const
{
	if (index < 0 || static_cast<uint32_t>(index) >= groups.Count)
		return gEmptyStr;
	return groups.Data[index]->name;
}

NHashedString NControlConfig::GetControlName(NHashedString group, int index) const
{
	const NControlGroup* g = GetGroup(group);
	if (g == nullptr || index < 0 || static_cast<uint32_t>(index) >= g->controls.Count)
		return gEmptyStr;
	return g->controls.Data[index]->name;
}

int NControlConfig::GetNumControls(NHashedString group) const
{
	const NControlGroup* g = GetGroup(group);
	return g != nullptr ? static_cast<int>(g->controls.Count) : 0;
}

int NControlConfig::GetNumVisibleGroups() const
{
	int n = 0;
	for (uint32_t i = 0; i < groups.Count; ++i)
		n += groups.Data[i]->hidden ? 0 : 1;
	return n;
}

int NControlConfig::GetNumVisibleControls(NHashedString group) const
{
	const NControlGroup* g = GetGroup(group);
	if (g == nullptr)
		return 0;
	int n = 0;
	for (uint32_t i = 0; i < g->controls.Count; ++i)
		n += g->controls.Data[i]->hidden ? 0 : 1;
	return n;
}

// index is checked but not advanced, so a walk has to increase it between calls. On failure out
// keeps its earlier value.
bool NControlConfig::GetNextGroup(NControlGroup*& out, int& index) const
{
	if (index < 0 || static_cast<uint32_t>(index) >= groups.Count)
		return false;
	out = groups.Data[index];
	return true;
}

bool NControlConfig::GetNextControl(NHashedString group, NNamedControl*& out, int& index) const
{
	const NControlGroup* g = GetGroup(group);
	if (g == nullptr || index < 0 || static_cast<uint32_t>(index) >= g->controls.Count)
		return false;
	out = g->controls.Data[index];
	return true;
}

// A missing or empty group counts as bound. The test reads translatedInputs, which matches
// boundInputs only after ApplyTranslations.
bool NControlConfig::AreAllControlsBoundInGroup(NHashedString group) const
{
	const NControlGroup* g = GetGroup(group);
	if (g == nullptr)
		return true;
	for (uint32_t i = 0; i < g->controls.Count; ++i)
	{
		if (g->controls.Data[i]->inputs.translatedInputs.Count == 0)
			return false;
	}
	return true;
}

NString NControlConfig::GetInputStateString(bool&) const
{
	NString result;
	char line[300];
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		const NControlGroup* g = groups.Data[gi];
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			const NNamedControl* c = g->controls.Data[ci];
			std::snprintf(line, sizeof(line), "%s.%s: %.4f (", g->name.getString(), c->name.getString(),
			              static_cast<double>(c->value));
			result += line;
			result += ")\n";
		}
	}
	return result;
}

void NControlConfig::SetDefaultPrimaryDevice()
{
	const NInputHandler* handler = NInputHandler::GetInstance();
	if (handler->ControllerSlot >= 0)
		primaryDevice = EHLD_Xbox;
	else if (NInputHandler::sJoystick != nullptr)
		primaryDevice = EHLD_Joystick;
	else
		primaryDevice = EHLD_KeyboardMouse;
}

// One rule must list both names; rules do not combine. With rules {A, B} and {B, C}, A and C still
// may not share an input.
bool NControlConfig::SharesInput(NHashedString group, NHashedString a, NHashedString b) const
{
	for (uint32_t r = 0; r < mutualInputRules.Count; ++r)
	{
		const NMutualInputRule* rule = mutualInputRules.Data[r];
		if (rule->group != group)
			continue;
		bool hasA = false;
		bool hasB = false;
		for (uint32_t i = 0; i < rule->controls.Count; ++i)
		{
			hasA = hasA || rule->controls.Data[i] == a;
			hasB = hasB || rule->controls.Data[i] == b;
		}
		if (hasA && hasB)
			return true;
	}
	return false;
}

void NControlConfig::RemoveInputFromAnyControlsInGroup(NHashedString group, NHashedString control,
                                                       const NDefinedInput& input)
{
	NControlGroup* g = GetGroup(group);
	if (g != nullptr)
	{
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			NNamedControl* c = g->controls.Data[ci];
			// The control itself is never kept, although a rule listing it would match it against
			// itself. AddInputForControl relies on this to avoid binding the same input twice.
			const bool keep = c->name != control && SharesInput(group, control, c->name);
			if (keep)
				continue;
			NUtilVector<NDefinedInput>& bound = c->inputs.boundInputs;
			for (uint32_t i = 0; i < bound.Count;)
			{
				if (bound.Data[i] == input)
					bound.erase(i, 1);
				else
					++i;
			}
		}
	}
	ApplyTranslations();
}

void NControlConfig::AddInputForControl(NHashedString group, NHashedString control, const NDefinedInput& input)
{
	NNamedControl* c = FindControl(group, control);
	// Checked before the removal, so an unknown control does not take the input away from the
	// others.
	if (c != nullptr)
	{
		RemoveInputFromAnyControlsInGroup(group, control, input);
		c->inputs.boundInputs.push(input);
	}
	// The removal above translated before the push, so this second run is what includes the new
	// binding.
	ApplyTranslations();
}

void NControlConfig::RemoveAllInputsFromControlInGroup(NHashedString group, NHashedString control)
{
	NNamedControl* c = FindControl(group, control);
	if (c != nullptr)
		c->inputs.boundInputs.clear();
	ApplyTranslations();
}

void NControlConfig::RemoveAllInputs(bool onlyRebindable)
{
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		NControlGroup* g = groups.Data[gi];
		if (onlyRebindable && !g->userRebindable)
			continue;
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
			g->controls.Data[ci]->inputs.boundInputs.clear();
	}
	ApplyTranslations();
}

void NControlConfig::ResetToDefaults()
{
	// Passing false also clears groups the user cannot rebind, so no old binding remains beside
	// the defaults.
	RemoveAllInputs(false);
	NInputHost::CallSetUpDefaultControlBindings();
	ApplyTranslations();
}

// Rebuilds translatedInputs slot for slot, so it must follow each change to boundInputs. The bound
// inputs are not altered, so repeated runs do not stack translations.
void NControlConfig::ApplyTranslations()
{
	const NTranslatedDevice& device = NInputTranslator::GetInstance()->GetTranslationsForSelectedDevice();
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		NControlGroup* g = groups.Data[gi];
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			NInputControl& inputs = g->controls.Data[ci]->inputs;
			inputs.translatedInputs.setSize(inputs.boundInputs.Count);
			for (uint32_t i = 0; i < inputs.boundInputs.Count; ++i)
			{
				const NDefinedInput& bound = inputs.boundInputs.Data[i];
				NDefinedInput result = bound;
				for (uint32_t t = 0; t < device.translations.Count; ++t)
				{
					// The first matching entry wins and its result is not looked up again: with X
					// to Y and Y to Z, X becomes Y. An unmatched input passes through unchanged.
					if (device.translations.Data[t].defInput == bound)
					{
						result = device.translations.Data[t].newInput;
						break;
					}
				}
				inputs.translatedInputs.Data[i] = result;
			}
		}
	}
}

// Channels hold list positions, not names, so a recording fits only a configuration registered in
// the same order.
void NControlConfig::ExportRecordableDataHeader(NUtilVector<RecChannel>& channels,
                                                const NUtilVector<NHashedString>& excludedGroups) const
{
	channels.clear();
	for (uint32_t gi = 0; gi < groups.Count; ++gi)
	{
		const NControlGroup* g = groups.Data[gi];
		bool excluded = false;
		for (uint32_t e = 0; e < excludedGroups.Count; ++e)
			excluded = excluded || excludedGroups.Data[e] == g->name;
		if (excluded)
			continue;
		for (uint32_t ci = 0; ci < g->controls.Count; ++ci)
		{
			RecChannel channel;
			// Excluded groups still use up an index: with the second of three left out, channels
			// refer to groups 0 and 2.
			channel.group = static_cast<int32_t>(gi);
			channel.control = static_cast<int32_t>(ci);
			channel.cursor = 0;
			channels.push(channel);
		}
	}
}

void NControlConfig::ExportRecordableDataFrameDelta(NUtilVector<RecChannel>& channels) const
{
	for (uint32_t i = 0; i < channels.Count; ++i)
	{
		RecChannel& channel = channels.Data[i];
		// Channels that address no control (a list from another configuration) are left alone.
		if (channel.group < 0 || static_cast<uint32_t>(channel.group) >= groups.Count)
			continue;
		const NControlGroup* g = groups.Data[channel.group];
		if (channel.control < 0 || static_cast<uint32_t>(channel.control) >= g->controls.Count)
			continue;
		const NNamedControl* c = g->controls.Data[channel.control];
		channel.value = c->value;
		channel.delta = c->value - c->previousValue;
	}
}

// Run this after Tick for the same groups, since Tick would overwrite the imported values.
// previousValue is untouched; the next Tick copies the imported value into it. Channels out of
// range are skipped.
void NControlConfig::ImportRecordableDataFrame(const NUtilVector<RecChannel>& channels)
{
	for (uint32_t i = 0; i < channels.Count; ++i)
	{
		const RecChannel& channel = channels.Data[i];
		if (channel.group < 0 || static_cast<uint32_t>(channel.group) >= groups.Count)
			continue;
		NControlGroup* g = groups.Data[channel.group];
		if (channel.control < 0 || static_cast<uint32_t>(channel.control) >= g->controls.Count)
			continue;
		g->controls.Data[channel.control]->value = channel.value;
	}
}
