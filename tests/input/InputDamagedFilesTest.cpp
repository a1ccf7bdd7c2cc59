// Damaged copies of every file the input system reads, loaded through the game's own path and then
// used: each copy is refused or read in part, never a crash, an overrun or an unbounded result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "InputTestSupport.h"
#include "data/NDefFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "input/NCachedControlString.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "input/NInputTranslator.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

using namespace inputtest;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

NDeviceIdentifier Id(uint16_t vid, uint16_t pid)
{
	NDeviceIdentifier id;
	id.vid = vid;
	id.pid = pid;
	return id;
}

// Sums the inputs over each control of each group, so an input bound to two controls counts twice.
// The binding test holds this total against the size of the damaged file.
uint32_t BoundInputCount(const NControlConfig& config)
{
	uint32_t count = 0;
	for (uint32_t g = 0; g < config.groups.Count; ++g)
	{
		const NControlGroup* group = config.groups.Data[g];
		for (uint32_t c = 0; c < group->controls.Count; ++c)
			count += group->controls.Data[c]->inputs.boundInputs.Count;
	}
	return count;
}

// Adds up the translations of all devices in the map, so the limit covers many devices with one
// entry each as well as one device with many.
uint32_t TranslationCount(const NInputTranslator& translator)
{
	uint32_t count = 0;
	for (NUtilMapIter<NTranslatedDevice, NDeviceIdentifier> it(translator.Devices); it.IsValid(); it.next())
		count += it.GetValue().translations.Count;
	return count;
}

// Reads every control the way the game does in a frame, and every prompt text, on both kinds of
// device; whatever inputs a damaged file bound are looked up here.
void UseEveryControl(NControlConfig& config)
{
	for (const EHighLevelDevice device : {EHLD_KeyboardMouse, EHLD_Xbox, EHLD_Joystick})
	{
		config.primaryDevice = device;
		config.Tick(0.02f, 1.0f, 1);
		config.Tick(0.02f, 1.0f, 2);
		for (uint32_t g = 0; g < config.groups.Count; ++g)
		{
			const NControlGroup* group = config.groups.Data[g];
			for (uint32_t c = 0; c < group->controls.Count; ++c)
			{
				bool isPad = false;
				config.GetStringForControl(isPad, group->name, group->controls.Data[c]->name);
				// The value is dropped on purpose: a damaged binding may give a different one, and
				// what matters here is that the lookup returns.
				static_cast<void>(config.GetValue(group->name, group->controls.Data[c]->name));
			}
		}
	}
}

class InputDamagedFilesTest : public testing::Test
{
protected:
	void SetUp() override { ResetInput(); }
	void TearDown() override
	{
		// The fixture's members are destroyed after TearDown, so the stream manager, which the
		// tests give Dir's path, is gone before Dir is.
		ResetInput();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Dir;
};

} // namespace

// Saves a known set of bindings, then loads each damaged copy over freshly created controls. The
// load's result is not checked, since a copy may be refused or read in part; the totals afterwards
// are what must stay in bounds.
TEST_F(InputDamagedFilesTest, ControlBindingFiles)
{
	// The defaults, one extra binding of each kind and two devices with translations.
	NEngineControls::CreateControls();
	NControlConfig* config = NControlConfig::GetInstance();
	config->ResetToDefaults();
	config->AddInputForControl(N("Menus"), N("Accept"), NDefinedInput::Axis(EIA_XboxRT, -0.5f));
	config->AddInputForControl(N("Gameplay"), N("Jump"), NDefinedInput::Button(EBD_Joystick, 3));
	NInputTranslator* translator = NInputTranslator::GetInstance();
	translator->AddNameForDevice(Id(0, 0), NString("Selected pad"));
	translator->AddTranslationForDevice(Id(0, 0), NDefinedInput::Button(EBD_Xbox, 0),
	                                    NDefinedInput::Button(EBD_Joystick, 3));
	translator->AddTranslationForDevice(Id(0x45e, 0x28e), NDefinedInput::Axis(EIA_XboxLSX, 1.0f),
	                                    NDefinedInput::Axis(EIA_JoyPosX, -1.0f));
	const std::string path = Dir.File("bindings.bnd");
	config->SaveControlFile(path.c_str());
	const std::string original = testsupport::ReadFile(path);
	// With nothing saved, the damaged copies would not be copies of a binding file and the loop
	// would prove little.
	ASSERT_FALSE(original.empty());
	// Counted before the reset, so the two inputs added above are part of the allowance.
	const uint32_t defaultInputs = BoundInputCount(*config);
	ResetInput();

	for (const testsupport::Mutation& m : testsupport::Mutations(original, 505))
	{
		// The previous pass ended with a reset, so the controls are made again and the pointer is
		// fetched again rather than kept across it.
		NEngineControls::CreateControls();
		config = NControlConfig::GetInstance();
		Dir.Write("bindings.bnd", m.Bytes);
		config->LoadControlFile(path.c_str());
		// Each stored input takes 12 bytes of the file; the defaults stay for controls it leaves out.
		EXPECT_LE(BoundInputCount(*config), defaultInputs + m.Bytes.size() / 12) << m.What;
		// Both limits divide whole numbers: a 100-byte copy may add 100 / 12 = 8 inputs to the
		// allowance and hold at most 100 / 24 + 1 = 5 translations. An empty copy still allows one
		// translation.
		EXPECT_LE(TranslationCount(*NInputTranslator::GetInstance()), m.Bytes.size() / 24 + 1) << m.What;
		UseEveryControl(*config);
		ResetInput();
	}
}

// One recorder serves all the copies and both ways of loading, so each load has to replace what
// the last one left: events kept from an earlier copy would break the checks on a header that is
// not whole.
TEST_F(InputDamagedFilesTest, InputRecordings)
{
	NControlConfig* config = NControlConfig::GetInstance();
	config->RegisterGroup(N("Gameplay"), false, true, false, false);
	config->RegisterControl(N("Gameplay"), N("Jump"), false);
	config->RegisterControl(N("Gameplay"), N("Fire"), false);
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	recorder->FixedStep = 0.02f;
	const int32_t channels[] = {0, 1, 0, 1, 0};
	// Gives events at ticks 0, 3, 6, 9 and 12, alternating between channels 0 and 1 and between
	// the values 1.0 and 0.5.
	for (int32_t i = 0; i < 5; ++i)
	{
		RecEvent event;
		event.channel = channels[i];
		event.tick = i * 3;
		event.value = i % 2 == 0 ? 1.0f : 0.5f;
		recorder->Events.push(event);
	}
	ASSERT_TRUE(recorder->SaveToDisk(Dir.File("run.nir").c_str()));
	const std::string original = testsupport::ReadFile(Dir.File("run.nir"));
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());

	for (const testsupport::Mutation& m : testsupport::Mutations(original, 606))
	{
		const std::string path = Dir.Write("run.nir", m.Bytes);
		const bool whole = NInputRecorder::HasRecordingHeader(path.c_str());
		for (const bool fromPackage : {false, true})
		{
			// The same bytes are read twice, by bare name through the source folder added above
			// and then by full path, false coming first in the list.
			if (fromPackage)
				recorder->LoadFromPackage(NString("run.nir"));
			else
				recorder->LoadFromDisk(path.c_str());
			const std::string what = m.What + (fromPackage ? " (through the sources)" : " (from disk)");
			if (!whole)
			{
				EXPECT_EQ(recorder->Events.Count, 0u) << what << ": a header that does not read whole holds no events";
			}
			// An event is taken to need 12 bytes, so a 59-byte copy may yield four events but not
			// five.
			EXPECT_LE(recorder->Events.Count, m.Bytes.size() / 12) << what;
			for (uint32_t i = 0; i < recorder->Events.Count; ++i)
			{
				EXPECT_GE(recorder->Events.Data[i].channel, 0) << what;
				// A negative channel fails here too, because -1 turns into 4294967295 when made
				// unsigned.
				EXPECT_LT(static_cast<uint32_t>(recorder->Events.Data[i].channel), recorder->Channels.Count) << what;
			}
			// The finite test is needed beside the comparison, as infinity would pass "at least
			// zero" alone. Zero itself is accepted.
			EXPECT_TRUE(std::isfinite(recorder->FixedStep) && recorder->FixedStep >= 0.0f)
			    << what << ": the fixed step is " << recorder->FixedStep;
			// Past the lead-in, through the recorded events.
			recorder->TogglePlayback();
			// 80 steps of 0.02 make 1.6 seconds. In each, the controls tick first, then the
			// recorder calculates, then it commits.
			for (int step = 0; step < 80; ++step)
			{
				config->Tick(0.02f, 0.0f, 2);
				recorder->Tick_CalcUpdate(0.02f, 2);
				recorder->Tick_CommitUpdate(0.02f, 2);
			}
			// Stopped before the next load replaces the events, so that the next toggle starts
			// from a stopped recorder.
			recorder->StopRecordingPlayback();
		}
	}
}

TEST_F(InputDamagedFilesTest, CookedDeviceTranslations)
{
	// Device 0000:0000 is the one selected without a joystick, so prompts read its translations.
	const char* const definition = R"(<Devices>
  <Device VID="0000" PID="0000" Name="Selected pad">
    <Translation>
      <DefInput Type="button" Input="4" Index="0" />
      <NewInput Type="button" Input="3" Index="2" />
    </Translation>
    <Translation>
      <DefInput Type="axis" Input="35" Speed="-1" />
      <NewInput Type="axis" Input="5" Speed="-1.5" />
    </Translation>
  </Device>
  <Device VID="045e" PID="028e" Name="Other pad">
    <Translation>
      <DefInput Type="button" Input="4" Index="7" />
      <NewInput Type="button" Input="3" Index="9" />
    </Translation>
  </Device>
</Devices>
)";
	NDefFile source;
	// The XML is cooked first so that the damage falls on the cooked bytes and not on the XML
	// text.
	source.BuildFromXMLFile(Dir.Write("source.xml", definition).c_str(), true);
	ASSERT_TRUE(source.SaveCooked(Dir.File("Translations.ndd").c_str()));
	const std::string original = testsupport::ReadFile(Dir.File("Translations.ndd"));
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());

	// Button indexes 2 and 9 are both NewInput indexes in the definition, but 9 stands only under
	// device 045e:028e, not under the selected one.
	const NDefinedInput asked[] = {NDefinedInput::Button(EBD_Joystick, 2), NDefinedInput::Axis(EIA_JoyPosY, -1.0f),
	                               NDefinedInput::Button(EBD_Joystick, 9)};
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 707))
	{
		Dir.Write("Translations.ndd", m.Bytes);
		NDefFile cooked;
		cooked.LoadCooked("Translations.ndd");
		NInputTranslator* translator = NInputTranslator::GetInstance();
		translator->LoadTranslationsFromDefinition(cooked);
		// The allowance is the two devices of the definition plus one for every 8 bytes: an
		// 80-byte copy may give at most 12.
		EXPECT_LE(translator->Devices.Count, 2u + m.Bytes.size() / 8) << m.What;
		EXPECT_LE(TranslationCount(*translator), m.Bytes.size()) << m.What;
		for (const NDefinedInput& input : asked)
		{
			NHashedString section;
			NHashedString key;
			bool isPad = false;
			input.GetDisplayString(section, key, isPad);
			EXPECT_NE(key.getString(), nullptr) << m.What;
		}
		EXPECT_TRUE(translator->ExportTranslationsTo(Dir.File("export.xml").c_str())) << m.What;
		// Each copy gets a new translator, so devices read from one cannot count against the next
		// one's limits.
		NInputTranslator::DestroyInstance();
	}
}

// Only the string table is damaged here; the controls are bound once and kept for all the copies.
TEST_F(InputDamagedFilesTest, InputStringTables)
{
	const std::string original = "; prompts\r\n[Keyboard]\r\nQesk_Key40 = Return\r\nQesk_Key88 = Keypad Enter\r\n"
	                             "Qesk_Key44 = Space\r\n\r\n[Xbox]\r\nQesk_XB0 = <img>Xbox:A<img>\r\n"
	                             "Qesk_XB1 = <img>Xbox:B<img>\r\n[Joystick]\r\nJB0 = <img>Joy:1<img>\r\n";
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	NEngineControls::CreateControls();
	NControlConfig* config = NControlConfig::GetInstance();
	config->ResetToDefaults();

	for (const testsupport::Mutation& m : testsupport::Mutations(original, 808))
	{
		Dir.Write("Input.txt", m.Bytes);
		// The old manager goes first so that the text comes from this copy. The file is registered
		// before the default path is set, the same order the string table fuzz target uses.
		NLocMgr::DestroyInstance();
		NLocMgr::GetInstance()->AddStringFile("Input.txt");
		NLocMgr::GetInstance()->SetDefaultPath("", false);
		for (const EHighLevelDevice device : {EHLD_KeyboardMouse, EHLD_Xbox})
		{
			config->primaryDevice = device;
			// Made anew for each device and copy, so no text cached from an earlier table can
			// answer.
			NCachedControlString prompt;
			prompt.group = N("Menus");
			prompt.control = N("Accept");
			prompt.brackets = true;
			const NString* text = prompt.GetString(nullptr);
			// This one asserts because the next check reads through the pointer. The 80 extra
			// characters leave room for the message: with an empty table the text may still be up
			// to 80 long.
			ASSERT_NE(text, nullptr) << m.What;
			// The text is the table's value, or the message naming what is missing.
			EXPECT_LE(text->GetLength(), static_cast<int>(m.Bytes.size()) + 80) << m.What;
		}
	}
}
