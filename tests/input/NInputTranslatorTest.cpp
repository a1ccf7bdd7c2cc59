// Device translations: the cooked definition, the selected-device operations and the XML export.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "InputTestSupport.h"
#include "data/NDefFile.h"
#include "data/NStreamMgr.h"
#include "input/NInputHandler.h"
#include "input/NInputTranslator.h"
#include "support/TestSupport.h"

using namespace inputtest;

namespace
{

// Builds the key the device table is looked up by; the tests pass hexadecimal literals because the
// definition and the export write these numbers in hex.
NDeviceIdentifier Id(uint16_t vid, uint16_t pid)
{
	NDeviceIdentifier id;
	id.vid = vid;
	id.pid = pid;
	return id;
}

class TranslatorTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		// Fetched after the reset, so T is the instance the test works on and not one from before
		// it.
		T = NInputTranslator::GetInstance();
	}
	void TearDown() override
	{
		ResetInput();
		// LoadCookedFromXML makes this test's temporary folder a stream source, so the manager
		// goes too and no later test searches a folder that was removed with Dir.
		NStreamMgr::DestroyInstance();
	}

	// Cooks XML source text the way the content build does, then loads the cooked file by name
	// through the stream sources.
	void LoadCookedFromXML(const std::string& xml)
	{
		NDefFile source;
		source.BuildFromXMLFile(Dir.Write("source.xml", xml).c_str(), true);
		// A failing ASSERT here returns from this helper only. The calling test carries on with
		// nothing loaded and stops at its own check of Devices.Count.
		ASSERT_TRUE(source.SaveCooked(Dir.File("Translations.ndd").c_str()));
		// The folder has to be a source before the next load, because LoadCooked is given a bare
		// file name and not a path.
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		NDefFile cooked;
		cooked.LoadCooked("Translations.ndd");
		T->LoadTranslationsFromDefinition(cooked);
	}

	testsupport::TempDir Dir;
	NInputTranslator* T = nullptr;
};

// The two Device nodes spell one id in two ways: "0079" and "79" are both 0x0079, "0006" and "6"
// both 0x0006. The Type words vary in case, one of them ("trigger") is unknown, and the last
// translation has no DefInput, so each of these readings is covered by one load.
const char* const Definition = R"(<Devices>
  <Device VID="0079" PID="0006" Name="First name">
    <Translation>
      <DefInput Type="Button" Input="4" Index="0" />
      <NewInput Type="button" Input="3" Index="2" />
    </Translation>
    <Translation>
      <DefInput Type="AXIS" Input="35" Speed="-1" />
      <NewInput Type="axis" Input="5" Speed="-1.5" />
    </Translation>
  </Device>
  <Device VID="79" PID="6" Name="Second name">
    <Translation>
      <DefInput Type="trigger" Input="38" />
      <NewInput Type="button" Input="3" Index="7" />
    </Translation>
    <Translation>
      <NewInput Type="button" Input="3" Index="8" />
    </Translation>
  </Device>
</Devices>
)";

} // namespace

TEST_F(TranslatorTest, CookedDefinitionMergesDevicesInFileOrder)
{
	LoadCookedFromXML(Definition);
	ASSERT_EQ(T->Devices.Count, 1u) << "both Device nodes name 0079:0006";
	const NTranslatedDevice& device = T->GetTranslationsForDevice(Id(0x0079, 0x0006));
	EXPECT_STREQ(device.name.getString(), "Second name");
	// Two translations from each node, appended in file order, make four. The name works
	// differently: the later node's replaces the earlier one's.
	ASSERT_EQ(device.translations.Count, 4u);
	EXPECT_EQ(device.translations.Data[0].defInput, NDefinedInput::Button(EBD_Xbox, 0));
	EXPECT_EQ(device.translations.Data[0].newInput, NDefinedInput::Button(EBD_Joystick, 2));
	EXPECT_EQ(device.translations.Data[1].defInput, NDefinedInput::Axis(EIA_XboxLSY, -1.0f));
	EXPECT_EQ(device.translations.Data[1].newInput.speed, -1.5f);
	EXPECT_EQ(device.translations.Data[2].defInput.type, EIT_None) << "an unknown Type";
	EXPECT_EQ(device.translations.Data[3].defInput.type, EIT_None) << "a missing DefInput";
	EXPECT_EQ(device.translations.Data[3].newInput, NDefinedInput::Button(EBD_Joystick, 8));

	// This time the source text goes straight into the tree without cooking. Loading appends
	// without looking for duplicates, so 4 stored plus 4 read gives 8.
	NDefFile again;
	again.BuildFromXMLFile(Dir.File("source.xml").c_str(), true);
	T->LoadTranslationsFromDefinition(again);
	EXPECT_EQ(T->GetTranslationsForDevice(Id(0x0079, 0x0006)).translations.Count, 8u) << "loading twice doubles";
}

TEST_F(TranslatorTest, MissingDefinitionAddsNothing)
{
	NDefFile cooked;
	cooked.LoadCooked("NoSuchFile.ndd");
	T->LoadTranslationsFromDefinition(cooked);
	EXPECT_EQ(T->Devices.Count, 0u);
}

TEST_F(TranslatorTest, SelectedDeviceIsZeroWithoutAJoystick)
{
	EXPECT_EQ(T->GetTranslationsForDevice(Id(1, 2)).translations.Count, 0u);
	EXPECT_EQ(T->Devices.Count, 0u) << "a lookup inserts nothing";
	T->ClearTranslationsForDevice(Id(1, 2));
	EXPECT_EQ(T->Devices.Count, 1u) << "clearing an absent device inserts it";

	// With no joystick there is no selected device, and the selected-device calls fall back to the
	// id 0:0, which is inserted on this first use.
	T->AddTranslationForSelectedDevice(Key(4), Key(5));
	const NTranslatedDevice* zero = T->Devices(Id(0, 0));
	ASSERT_NE(zero, nullptr);
	EXPECT_EQ(zero->translations.Count, 1u);
	EXPECT_EQ(&T->GetTranslationsForSelectedDevice(), zero);
	// Clearing empties the device's list but keeps its entry, which is why the pointer taken above
	// can still be read on the next line.
	T->ClearTranslationsForSelectedDevice();
	EXPECT_EQ(zero->translations.Count, 0u);
}

TEST_F(TranslatorTest, ExportWritesTheDevicesInIdOrder)
{
	// Devices are added out of order (2:1, 1:3, 1:2, AB:C0D), so the expected text shows sorting
	// by vid first and pid second.
	T->AddNameForDevice(Id(0x0002, 0x0001), NString("Two"));
	// A default NDefinedInput has the type none, and the export leaves its element out: the
	// expected text has only a newinput for 1:3.
	T->AddTranslationForDevice(Id(0x0001, 0x0003), NDefinedInput(), NDefinedInput::Button(EBD_Joystick, 1));
	T->AddTranslationForDevice(Id(0x0001, 0x0002), NDefinedInput::Axis(EIA_XboxLSX, -1.0f),
	                           NDefinedInput::Axis(EIA_JoyPosX, 0.5f));
	// Clearing inserts the absent device, so it is exported with an empty name and no
	// translations.
	T->ClearTranslationsForDevice(Id(0x00AB, 0x0C0D));
	const std::string path = Dir.File("DeviceTranslations_Qesk.xml");
	ASSERT_TRUE(T->ExportTranslationsTo(path.c_str()));
	// The exact bytes matter: ids are four lower-case hex digits, speeds have six decimals, lines
	// end in CRLF, and a device without translations still gets its closing tag on a line of its
	// own.
	const std::string expected = "<devices>\r\n"
	                             "\t<device vid=\"0001\" pid=\"0002\" name=\"\">\r\n"
	                             "\t\t<translation>\r\n"
	                             "\t\t\t<definput type=\"axis\" input=\"34\" speed=\"-1.000000\" />\r\n"
	                             "\t\t\t<newinput type=\"axis\" input=\"4\" speed=\"0.500000\" />\r\n"
	                             "\t\t</translation>\r\n"
	                             "\t</device>\r\n"
	                             "\t<device vid=\"0001\" pid=\"0003\" name=\"\">\r\n"
	                             "\t\t<translation>\r\n"
	                             "\t\t\t<newinput type=\"button\" input=\"3\" index=\"1\" />\r\n"
	                             "\t\t</translation>\r\n"
	                             "\t</device>\r\n"
	                             "\t<device vid=\"0002\" pid=\"0001\" name=\"Two\">\r\n"
	                             "\t</device>\r\n"
	                             "\t<device vid=\"00ab\" pid=\"0c0d\" name=\"\">\r\n"
	                             "\t</device>\r\n"
	                             "</devices>\r\n";
	EXPECT_EQ(testsupport::ReadFile(path), expected);

	// The export reads back as the same translations.
	NInputTranslator* exported = T;
	// Setting the pointer aside makes GetInstance create a second, empty translator. Loading into
	// T instead would append to the translations it already has, and the count of 1 below would
	// prove nothing.
	NInputTranslator::Instance = nullptr;
	NDefFile tree;
	tree.BuildFromXMLFile(path.c_str(), true);
	NInputTranslator::GetInstance()->LoadTranslationsFromDefinition(tree);
	const NTranslatedDevice& back = NInputTranslator::GetInstance()->GetTranslationsForDevice(Id(1, 2));
	ASSERT_EQ(back.translations.Count, 1u);
	EXPECT_EQ(back.translations.Data[0].newInput, NDefinedInput::Axis(EIA_JoyPosX, 0.5f));
	// The second translator is destroyed while Instance still points at it. Restoring the pointer
	// first would destroy T, which is used again below.
	NInputTranslator::DestroyInstance();
	NInputTranslator::Instance = exported;

	EXPECT_FALSE(T->ExportTranslationsTo(Dir.File("no/such/folder.xml").c_str()));
	// On Linux this device opens normally and then fails writes with "no space left", so returning
	// true merely because the file opened would not pass.
	EXPECT_FALSE(T->ExportTranslationsTo("/dev/full")) << "a device with no room takes no export";

	// The console command's export goes to the working folder under its fixed name.
	char previous[4096];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	testsupport::TempDir folder;
	ASSERT_EQ(chdir(folder.Path().c_str()), 0);
	T->ExportTranslations();
	const std::string written = testsupport::ReadFile(folder.File("DeviceTranslations_Qesk.xml"));
	// The old working folder comes back before the comparison and before the temporary folder is
	// removed, so the process is not left in a deleted directory.
	ASSERT_EQ(chdir(previous), 0);
	EXPECT_EQ(written, expected);
}
