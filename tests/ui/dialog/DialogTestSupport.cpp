/*
 * Stands in for the application around the dialog code and gives the tests a conversation to run.
 * A host object answers the dialog code from static fields and records cues and time factors
 * there; a rig builds the speaker and player entities on top of it. Constructing a rig clears the
 * shared fields, so a test sets its font, screen size or named entities afterwards. It then loads
 * definition nodes, opens the dialog and runs frames or drives the controls, and reads the outcome
 * from the box, the provider or the records.
 */
#include "DialogTestSupport.h"

#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDefaultActionCallbacks.h"
#include "input/NControlConfig.h"
#include "entity/NLogicCore.h"
#include "ui/NDialogVerbs.h"
#include "ui/NDialogHost.h"
#include "support/TestSupport.h"

namespace dialogtest
{

std::vector<int> Hooks::Cues;
std::map<std::string, float> Hooks::Dilation;
float Hooks::FrameTime = 0.0f;
NFont* Hooks::Font = nullptr;
int Hooks::ScreenWidth = 1024;
int Hooks::ScreenHeight = 768;
std::map<std::string, NEntity*> Hooks::Named;

namespace
{
// Ignores the source name. A null section or key string counts as empty, because building a
// std::string from null is undefined; section "Inn" with a null key gives "Inn.".
NString Resolve(const char*, NHashedString section, NHashedString key)
{
	const char* s = section.getString();
	const char* k = key.getString();
	return NString((std::string(s != nullptr ? s : "") + "." + (k != nullptr ? k : "")).c_str());
}

// The return value says whether the verb was recognised and result carries the answer, so "fails"
// returns true with result false. An unknown verb leaves result untouched.
bool TestQueries(bool& result, const NHashedString& verb, const NUtilVector<NString>&, NHandle, NHandle)
{
	if (verb == NHashedString("holds"))
		result = true;
	else if (verb == NHashedString("fails"))
		result = false;
	else
		return false;
	return true;
}
} // namespace

namespace
{
// The dialog host the tests install: answers from Hooks' fields and records into them.
class RecordingDialogHost final : public NDialogHost
{
public:
	NFont* GetDefaultInGameFont() override { return Hooks::Font; }
	NFont* GetDefaultFont() override { return Hooks::Font; }
	NString ResolveLocSource(const char* name, NHashedString section, NHashedString key) override
	{
		return Resolve(name, section, key);
	}
	void PlayDialogAudio(int32_t cue) override { Hooks::Cues.push_back(cue); }
	void SetTimeDilationFactor(NHashedString name, float factor) override
	{
		Hooks::Dilation[name.getString()] = factor;
	}
	NEntity* GetNamedEntity(NHashedString name) override
	{
		// Uses find rather than operator[], so asking for an unknown name answers null without
		// adding an entry to the map.
		auto it = Hooks::Named.find(name.getString());
		return it != Hooks::Named.end() ? it->second : nullptr;
	}
	float GetEngineFrameTime() override { return Hooks::FrameTime; }
	void GetScreenSize(int32_t& width, int32_t& height) override
	{
		width = Hooks::ScreenWidth;
		height = Hooks::ScreenHeight;
	}
};

// Has no fields of its own and lives as long as the program, so one object can serve one rig after
// another.
RecordingDialogHost gHost;
} // namespace

void Hooks::Install()
{
	Cues.clear();
	Dilation.clear();
	FrameTime = 0.0f;
	Font = nullptr;
	ScreenWidth = 1024;
	ScreenHeight = 768;
	Named.clear();
	NDialogHost::Install(&gHost);
}

// Drops the entity pointers without deleting them, since the map does not own them. Cues and
// Dilation keep their contents until the next Install.
void Hooks::Remove()
{
	NDialogHost::Install(nullptr);
	Named.clear();
}

DialogRig::DialogRig(bool engineVerbs)
{
	// The host and the logic callbacks are in place before the entities and their components are
	// created.
	Hooks::Install();
	entitytest::ActionLog::Entries.clear();
	if (engineVerbs)
	{
		// These tables are static and outlive a rig, so they are emptied before the verbs are
		// installed; the destructor empties them again.
		NDefaultActionCallbacks::RowFillers.clear();
		NDefaultActionCallbacks::TagMap.clear();
		NDialogVerbs::Install();
		NLogicApplicator::AddActionCallback(NDefaultActionCallbacks::DefaultAction);
	}
	NLogicApplicator::AddActionCallback(entitytest::ActionLog::Callback);
	NLogicApplicator::AddQueryCallback(TestQueries);
	Speaker = new NEntity(EEnforcement_None);
	Provider = Speaker->AddComponent<NDialogProviderComponent>();
	Data = Speaker->AddComponent<NDataComponent>();
	Player = new NEntity(EEnforcement_None);
	Box = Player->AddComponent<NDialogConsumerComponent>();
}

DialogRig::~DialogRig()
{
	// The player goes first, so the box is destroyed while its provider still exists. Both go
	// before Hooks::Remove, because the box looks up its backdrop through the host when it goes. A
	// test that deleted an entity itself must null the pointer here, as deleting null does
	// nothing.
	delete Player;
	delete Speaker;
	NDefaultActionCallbacks::RowFillers.clear();
	NDefaultActionCallbacks::TagMap.clear();
	Hooks::Remove();
	entitytest::ActionLog::Entries.clear();
}

void DialogRig::Load(std::initializer_list<NDefFileNode> children)
{
	NDefFileNode block = Block("DialogProvider", {}, children);
	NUtilVector<NString> strings;
	Provider->ApplyDefinitionData(block, strings, false);
}

bool DialogRig::Open()
{
	// The provider knows its consumer before the template is initialised. The box gets the
	// provider afterwards even when no node showed, so a false result still leaves the two
	// connected.
	Provider->consumer = Box->GetHandle();
	const bool opened = Provider->TryInitFromTemplate();
	Box->SetProvider(Provider);
	return opened;
}

std::string DialogRig::Shown() const
{
	if (Provider->currentNode == nullptr)
		return "(end)";
	std::string line = Provider->dialogText.getString();
	// The default index is written only along with options: a node "A" with Yes and No and default
	// 0 gives "A [Yes, No] d=0", and without options just "A".
	if (Provider->options.Count != 0)
	{
		line += " [";
		for (uint32_t i = 0; i < Provider->options.Count; ++i)
			line += std::string(i > 0 ? ", " : "") + Provider->options.Data[i].text.getString();
		line += "] d=" + std::to_string(Provider->defaultOption);
	}
	return line;
}

void DialogRig::SetInt(const char* name, int value)
{
	GenericData data;
	data.Type = GenDataType_Int;
	data.Data.Int = value;
	// The name is mapped before its value is set. The result of SetValue is dropped, so a refused
	// value would show only in what the test reads later.
	Data->CreateMappedValue(NHashedString(name));
	(void)Data->SetValue(NHashedString(name), data);
}

void DialogRig::SetFloat(const char* name, float value)
{
	GenericData data;
	data.Type = GenDataType_Float;
	data.Data.Float = value;
	Data->CreateMappedValue(NHashedString(name));
	(void)Data->SetValue(NHashedString(name), data);
}

void DialogRig::SetString(const char* name, const char* value)
{
	GenericData data;
	data.Type = GenDataType_String;
	data.Data.String = NString(value);
	Data->CreateMappedValue(NHashedString(name));
	(void)Data->SetValue(NHashedString(name), data);
}

void DialogRig::Frames(int count, float dt)
{
	// The box reads its time step through the host, so the value is set before the first Tick; it
	// stays at dt after the loop. Ten frames of 1/64 s advance the box by about 0.156 s.
	Hooks::FrameTime = dt;
	for (int i = 0; i < count; ++i)
	{
		Box->Tick();
		Box->Render();
	}
}

void UseEnginePack()
{
	NStreamMgr* streams = NStreamMgr::GetInstance();
	// The font file serves as the probe for the pack, so repeated calls do not add the pack again
	// while it is still a source.
	if (!streams->FileExistsS("Font_Tahoma_8_256.uv", NStreamMgr::SOURCE_PACKS))
		streams->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
}

void UseEngineStrings()
{
	// The initialiser of a function's static runs on the first call only, so the folder is added
	// once however often this is called.
	static const bool added = []
	{
		NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
		return true;
	}();
	(void)added;
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Input.txt");
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
}

void DrivePlayer(NDialogConsumerComponent* box)
{
	NControlConfig* controls = NControlConfig::GetInstance();
	const NHashedString menus("Menus");
	// The branches are exclusive: one call acts on at most one control, and NavUp wins over
	// NavDown, Accept and Cancel when several go down together.
	if (controls->IsDownEdge(menus, NHashedString("NavUp"), 0.5f))
	{
		if (box->MoveSelectedOption(-1))
			NDialogHost::CallPlayDialogAudio(DialogCue_SelectUp);
	}
	else if (controls->IsDownEdge(menus, NHashedString("NavDown"), 0.5f))
	{
		if (box->MoveSelectedOption(1))
			NDialogHost::CallPlayDialogAudio(DialogCue_SelectDown);
	}
	else if (controls->IsDownEdge(menus, NHashedString("Accept"), 0.5f))
	{
		// The result of AdvanceDialog picks the cue: true means the dialog goes on, false that it
		// closes.
		if (box->CanAdvanceDialog())
			NDialogHost::CallPlayDialogAudio(box->AdvanceDialog(true) ? DialogCue_Advance : DialogCue_Close);
	}
	else if (controls->IsDownEdge(menus, NHashedString("Cancel"), 0.5f))
	{
		if (box->RevealedCount < box->MainText.GetPercLength())
		{
			// Completing the text through Cancel plays no cue from here, unlike Accept.
			if (box->CanAdvanceDialog())
				(void)box->AdvanceDialog(false);
		}
		else if (box->CanCloseDialog())
		{
			NDialogHost::CallPlayDialogAudio(DialogCue_Close);
			box->TryCloseDialog();
		}
	}
}

NVec4 ShaderApply(const NMat4& m, NVec4 v)
{
	NVec4 out;
	// Row r gathers elements r, 4 + r, 8 + r and 12 + r, so elements 12 to 14 hold the
	// translation: with w = 1, m.m[12] is added to x.
	for (int r = 0; r < 4; ++r)
		out[r] = m.m[r] * v.x + m.m[4 + r] * v.y + m.m[8 + r] * v.z + m.m[12 + r] * v.w;
	return out;
}

NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys,
                   std::initializer_list<NDefFileNode> children)
{
	return entitytest::With(entitytest::Node(name, keys), children);
}

NDefFileNode Say(const char* text, std::initializer_list<std::pair<const char*, const char*>> keys,
                 std::initializer_list<NDefFileNode> children)
{
	NDefFileNode node = Block("Dialog", keys, children);
	node.SetKeyValue(NHashedString("Text"), text);
	node.SetKeyValue(NHashedString("NoLoc"), "true");
	return node;
}

NDefFileNode Choice(const char* text, std::initializer_list<std::pair<const char*, const char*>> keys,
                    std::initializer_list<NDefFileNode> children)
{
	NDefFileNode node = Block("Option", keys, children);
	node.SetKeyValue(NHashedString("Text"), text);
	node.SetKeyValue(NHashedString("NoLoc"), "true");
	return node;
}

} // namespace dialogtest
