// The binding file: defaults written at start-up, round trips, older versions and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "data/NBinaryReader.h"
#include "data/NDefFile.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputTranslator.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using namespace inputtest;

namespace
{

NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// Builds binding-file bytes field by field.
struct Bytes
{
	std::string data;
	// Returns the object itself, as the other builders do, so a whole file can be written as one
	// chain in the order its fields are stored.
	Bytes& u32(uint32_t v)
	{
		testsupport::PutU32(data, v);
		return *this;
	}
	Bytes& raw(const char* text, size_t n)
	{
		data.append(text, n);
		return *this;
	}
	// The stored length counts the closing NUL: "Menus" is written as 6 followed by six bytes. A
	// name that must have no NUL has to be built with u32 and raw instead.
	Bytes& name(const char* text)
	{
		return u32(static_cast<uint32_t>(std::strlen(text) + 1)).raw(text, std::strlen(text) + 1);
	}
	// An input takes 12 bytes, three numbers of 4 bytes each. A device translation is a pair of
	// inputs, which is the 24 bytes that ReadStoredInputs skips for each one.
	Bytes& input(const NDefinedInput& in)
	{
		return u32(static_cast<uint32_t>(in.type))
		    .u32(static_cast<uint32_t>(in.input))
		    .u32(static_cast<uint32_t>(in.index));
	}
	// Always 12 bytes: magic, version, tag. What follows depends on the version: from 4 on a
	// device count comes next, while version 3 goes straight to the group count.
	Bytes& header(uint32_t version) { return raw("xbnd", 4).u32(version).raw("qesk", 4); }
};

// Reads back every bound input of a binding file in file order (group name, control name, input).
struct StoredInput
{
	std::string group;
	std::string control;
	NDefinedInput input;
};

// Walks the version 5 layout without using the loader under test, so a mistake shared by saving
// and loading still shows up. It checks neither magic nor version, and would misread version 3 (no
// device section) or version 4 (devices without names).
std::vector<StoredInput> ReadStoredInputs(const std::string& bytes, uint32_t& deviceCount)
{
	std::vector<StoredInput> result;
	deviceCount = 0;
	NBinaryReader reader;
	if (!reader.OpenMemory(bytes.data(), static_cast<int64_t>(bytes.size())))
		return result;
	// Past the end every number reads as 0, so a cut file ends the walk.
	auto u32 = [&]()
	{
		uint32_t v = 0;
		return reader.ReadU32LE(v) ? v : 0u;
	};
	auto name = [&]()
	{
		// The length is taken from the file as it stands, so this is for files the tests had the
		// program write, not for the damaged ones built by hand. The text is then cut to the bytes
		// really read, and going through c_str() drops the stored NUL so that names compare equal
		// to plain literals.
		std::string text(u32(), '\0');
		const int64_t got = reader.ReadSome(text.data(), static_cast<int64_t>(text.size()));
		text.resize(static_cast<size_t>(got));
		return std::string(text.c_str());
	};
	// Steps over the 12-byte header to the device count.
	if (!reader.Seek(12))
		return result;
	deviceCount = u32();
	for (uint32_t d = 0; d < deviceCount; ++d)
	{
		// A device is its id, a name length with that many bytes, then a translation count with 24
		// bytes each. Nothing is kept, but every field must be passed exactly or the group section
		// would be read from the wrong offset.
		u32();
		static_cast<void>(reader.Skip(u32()));
		static_cast<void>(reader.Skip(24 * static_cast<int64_t>(u32())));
	}
	const uint32_t groups = u32();
	for (uint32_t g = 0; g < groups; ++g)
	{
		const std::string group = name();
		const uint32_t controls = u32();
		for (uint32_t c = 0; c < controls; ++c)
		{
			const std::string control = name();
			const uint32_t inputs = u32();
			for (uint32_t i = 0; i < inputs; ++i)
			{
				// Group and control names are repeated in each entry, so a control stored with no
				// inputs leaves no trace in the result.
				StoredInput stored{group, control, NDefinedInput()};
				stored.input.type = static_cast<EInputType>(u32());
				stored.input.input = static_cast<int32_t>(u32());
				stored.input.index = static_cast<int32_t>(u32());
				result.push_back(stored);
			}
		}
	}
	return result;
}

class ControlFileTest : public testing::Test
{
protected:
	// Bindings and translations live in shared singletons, so they are reset before as well as
	// after each test. CreateControls then registers the groups and controls; without it the names
	// used below would not be found.
	void SetUp() override
	{
		ResetInput();
		C = NControlConfig::GetInstance();
		NEngineControls::CreateControls();
	}
	void TearDown() override { ResetInput(); }

	// The result of the lookup is dereferenced unchecked, so ask only for registered names. It is
	// a reference to the live control: a later load or reset changes what it shows.
	const NInputControl& Control(const char* group, const char* control)
	{
		return *C->GetControl(N(group), N(control));
	}

	testsupport::TempDir Dir;
	NControlConfig* C = nullptr;
};

} // namespace

TEST_F(ControlFileTest, StartupWritesTheDefaultsWhenThereIsNoFile)
{
	testsupport::TempDataHome home;
	std::string path;
	ASSERT_TRUE(NEngineControls::GetControlBindingsPath(path));
	EXPECT_NE(path.find("/Config/ControlBindings.bnd"), std::string::npos);
	ASSERT_FALSE(testsupport::Exists(path));
	// With no file present, start-up keeps the defaults and also writes them out, which is how the
	// file checked below comes to exist.
	NEngineControls::LoadControlBindings();
	ASSERT_TRUE(testsupport::Exists(path));

	const std::string bytes = testsupport::ReadFile(path);
	// 16 bytes are the 12-byte header plus the device count, the least that the checks below need.
	ASSERT_GE(bytes.size(), 16u);
	EXPECT_EQ(bytes.substr(0, 4), "xbnd");
	EXPECT_EQ(bytes.substr(8, 4), "qesk");
	// Starts at a value that is not the expected one, so the 0 below has to come from the walk.
	uint32_t devices = 99;
	const std::vector<StoredInput> stored = ReadStoredInputs(bytes, devices);
	EXPECT_EQ(devices, 0u);
	// Must stop the test on failure, because fixed positions up to 44 are read next.
	ASSERT_EQ(stored.size(), 113u);
	// The file lists groups in registration order; within DeviceRecognition, + before - per axis.
	EXPECT_EQ(stored[0].group, "General");
	EXPECT_EQ(stored[0].input, Key(41));
	EXPECT_EQ(stored[5].control, "DeviceRecognition");
	// DeviceRecognition has 40 inputs, so it fills entries 5 to 44: twenty axes with two
	// directions each. Entry 5 is the first axis in the + direction, 6 the same axis in the -
	// direction, and 44 the last axis in the - direction.
	EXPECT_EQ(stored[5].input, NDefinedInput::Axis(EIA_MouseX, 1.0f));
	EXPECT_EQ(stored[6].input, NDefinedInput::Axis(EIA_MouseX, -1.0f));
	EXPECT_EQ(stored[44].input, NDefinedInput::Axis(EIA_JoyPOVHatY, -1.0f));
	EXPECT_EQ(stored.back().group, "GameTimeSubs");
	EXPECT_EQ(stored.back().input, NDefinedInput::Button(EBD_Mouse, 2));

	EXPECT_EQ(C->GetNumGroups(), 5);
	EXPECT_EQ(C->GetNumVisibleGroups(), 3);
	EXPECT_EQ(C->GetNumVisibleControls(N("Utility")), 1);
	const NInputControl& navUp = Control("Menus", "NavUp");
	ASSERT_EQ(navUp.boundInputs.Count, 7u);
	EXPECT_EQ(navUp.boundInputs.Data[0], Key(26));
	EXPECT_EQ(navUp.boundInputs.Data[6], NDefinedInput::Axis(EIA_JoyPosY, -1.0f));
	EXPECT_EQ(Control("Utility", "DeviceRecognition").boundInputs.Count, 40u);

	const struct
	{
		EHighLevelDevice device;
		NDefinedInput best;
	} rows[] = {{EHLD_KeyboardMouse, Key(40)},
	            {EHLD_Xbox, NDefinedInput::Button(EBD_Xbox, 0)},
	            {EHLD_Joystick, NDefinedInput::Button(EBD_Joystick, 1)}};
	for (const auto& row : rows)
	{
		// Accept has bindings for several devices at once; the primary device alone decides which
		// of them is reported as best.
		C->primaryDevice = row.device;
		EXPECT_EQ(C->GetBestInputForControl(N("Menus"), N("Accept")), row.best) << row.device;
	}

	// Clears only groups that the user may rebind: OpenConsole drops to 0 while Accept keeps its
	// six inputs.
	C->ClearAll();
	EXPECT_EQ(Control("Utility", "OpenConsole").boundInputs.Count, 0u);
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u) << "Menus is not user-rebindable";
}

TEST_F(ControlFileTest, SaveThenLoadRestoresBindingsAndTranslations)
{
	const std::string path = Dir.File("bindings.bnd");
	C->ResetToDefaults();
	// The new input is appended after the six defaults, so it is the last entry when the speed is
	// checked after loading.
	C->AddInputForControl(N("Menus"), N("Accept"), NDefinedInput::Axis(EIA_XboxRT, -0.5f));
	// An emptied control must still be written, with an input count of 0. Otherwise loading could
	// not tell "no inputs" from "not mentioned" and the default would return.
	C->RemoveAllInputsFromControlInGroup(N("General"), N("Pause"));
	NInputTranslator* translator = NInputTranslator::GetInstance();
	NDeviceIdentifier high;
	high.vid = 0x0002;
	high.pid = 0x0001;
	NDeviceIdentifier low;
	low.vid = 0x0001;
	low.pid = 0x0003;
	// The device with the higher id is added first, so the order found in the file shows sorting
	// and not the order of insertion.
	translator->AddNameForDevice(high, NString("High pad"));
	translator->AddTranslationForDevice(low, NDefinedInput::Button(EBD_Xbox, 0),
	                                    NDefinedInput::Button(EBD_Joystick, 3));
	C->GetControl(N("Menus"), N("Accept"))->translatedInputs.Data[0].changeTime = 5.0f;
	C->SaveControlFile(path.c_str());

	uint32_t devices = 0;
	ReadStoredInputs(testsupport::ReadFile(path), devices);
	EXPECT_EQ(devices, 2u);
	const std::string bytes = testsupport::ReadFile(path);
	// Offset 16 is the first device id, after the header and the device count. The bytes are
	// little-endian for 0x00010003, vid 1 in the upper half and pid 3 in the lower. The other
	// device packs to 0x00020001 and so comes second.
	EXPECT_EQ(bytes.substr(16, 4), std::string("\x03\x00\x01\x00", 4)) << "lowest id first";

	// A copy, not a reference: the reset and the load below both change the live control.
	const NUtilVector<NDefinedInput> saved = Control("Menus", "Accept").boundInputs;
	// The translation is removed and the bindings go back to their defaults before loading, so
	// what is found afterwards must have come from the file.
	translator->ClearTranslationsForDevice(low);
	C->ResetToDefaults();
	C->LoadControlFile(path.c_str());

	const NInputControl& accept = Control("Menus", "Accept");
	ASSERT_EQ(accept.boundInputs.Count, saved.Count);
	for (uint32_t i = 0; i < saved.Count; ++i)
	{
		EXPECT_EQ(accept.boundInputs.Data[i], saved.Data[i]) << i;
		EXPECT_EQ(accept.boundInputs.Data[i].changeTime, 0.0f);
	}
	EXPECT_EQ(accept.boundInputs.Data[saved.Count - 1].speed, -0.5f);
	EXPECT_EQ(Control("General", "Pause").boundInputs.Count, 0u) << "stored with no inputs";
	const NTranslatedDevice& lowDevice = translator->GetTranslationsForDevice(low);
	ASSERT_EQ(lowDevice.translations.Count, 1u);
	EXPECT_EQ(lowDevice.translations.Data[0].newInput, NDefinedInput::Button(EBD_Joystick, 3));
	EXPECT_STREQ(translator->GetTranslationsForDevice(high).name.getString(), "High pad");
}

// The rows with contents name Menus/Accept with no inputs. If such a file were accepted, the count
// would fall from 6 to 0, so a count of 6 shows that the header was refused before any binding was
// touched.
TEST_F(ControlFileTest, RefusedFilesLeaveTheDefaults)
{
	const struct
	{
		const char* name;
		Bytes bytes;
	} rows[] = {
	    {"old magic",
	     Bytes().raw(".bnd", 4).u32(5).raw("qesk", 4).u32(0).u32(1).name("Menus").u32(1).name("Accept").u32(0)},
	    {"version 2", Bytes().header(2).u32(1).name("Menus").u32(1).name("Accept").u32(0)},
	    {"wrong tag",
	     Bytes().raw("xbnd", 4).u32(5).raw("abcd", 4).u32(0).u32(1).name("Menus").u32(1).name("Accept").u32(0)},
	    {"empty", Bytes()},
	};
	for (const auto& row : rows)
	{
		const std::string path = Dir.Write(std::string(row.name) + ".bnd", row.bytes.data);
		C->LoadControlFile(path.c_str());
		EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u) << row.name;
		// A missing file is created with the defaults, but one that exists and cannot be used is
		// left byte for byte as it was.
		EXPECT_EQ(testsupport::ReadFile(path), row.bytes.data) << "a refused file is not rewritten: " << row.name;
	}
}

TEST_F(ControlFileTest, OlderVersionsAndUnknownNames)
{
	NInputTranslator* translator = NInputTranslator::GetInstance();
	NDeviceIdentifier shipped;
	shipped.vid = 0x1234;
	shipped.pid = 0x0001;
	translator->AddTranslationForDevice(shipped, Key(1), Key(2));

	// Version 3: no device section; unknown groups and controls are skipped.
	const Bytes v3 = Bytes()
	                     .header(3)
	                     .u32(2)
	                     .name("Nowhere")
	                     .u32(1)
	                     .name("Accept")
	                     .u32(1)
	                     .input(Key(9))
	                     .name("Menus")
	                     .u32(2)
	                     .name("Missing")
	                     .u32(1)
	                     .input(Key(9))
	                     .name("Cancel")
	                     .u32(1)
	                     .input(Key(10));
	// "Nowhere" holds a control called Accept, a name that also exists in Menus, so controls must
	// be matched within their group. The inputs of skipped entries still have to be read past, or
	// Cancel would be looked for at the wrong place.
	C->LoadControlFile(Dir.Write("v3.bnd", v3.data).c_str());
	ASSERT_EQ(Control("Menus", "Cancel").boundInputs.Count, 1u);
	EXPECT_EQ(Control("Menus", "Cancel").boundInputs.Data[0], Key(10));
	// Accept is not mentioned under Menus in the file, so it keeps its defaults; only listed
	// controls are replaced.
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u);
	// A file without a device section leaves translations that were already loaded alone.
	EXPECT_EQ(translator->GetTranslationsForDevice(shipped).translations.Count, 1u);

	// Version 4: devices without names are called "(Unknown)" and replace the shipped translations.
	const Bytes v4 = Bytes().header(4).u32(1).u32(shipped.Packed()).u32(1).input(Key(5)).input(Key(6)).u32(0);
	C->LoadControlFile(Dir.Write("v4.bnd", v4.data).c_str());
	const NTranslatedDevice& device = translator->GetTranslationsForDevice(shipped);
	EXPECT_STREQ(device.name.getString(), "(Unknown)");
	// One translation, not two: Key(5) to Key(6) took the place of Key(1) to Key(2) and was not
	// added to it.
	ASSERT_EQ(device.translations.Count, 1u);
	EXPECT_EQ(device.translations.Data[0].defInput, Key(5));
}

TEST_F(ControlFileTest, DamagedFilesStopAtTheFirstShortReadAndKeepWhatWasRead)
{
	const Bytes full = Bytes()
	                       .header(5)
	                       .u32(0)
	                       .u32(1)
	                       .name("Menus")
	                       .u32(2)
	                       .name("Cancel")
	                       .u32(1)
	                       .input(Key(10))
	                       .name("Accept")
	                       .u32(3)
	                       .input(Key(11))
	                       .input(Key(12))
	                       .input(Key(13));
	// Cut inside the last input: the first two inputs of Accept are kept.
	const std::string cut = full.data.substr(0, full.data.size() - 6);
	C->LoadControlFile(Dir.Write("cut.bnd", cut).c_str());
	EXPECT_EQ(Control("Menus", "Cancel").boundInputs.Data[0], Key(10));
	ASSERT_EQ(Control("Menus", "Accept").boundInputs.Count, 2u);
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Data[1], Key(12));

	// Absurd lengths and counts end the read instead of overrunning a buffer or looping.
	const Bytes hugeName = Bytes().header(5).u32(0).u32(1).u32(0x7FFFFFFF).raw("Menus", 5);
	C->LoadControlFile(Dir.Write("name.bnd", hugeName.data).c_str());
	// The load before this one left Accept with two inputs. Finding six again shows that each load
	// starts from the defaults and does not build on the previous file.
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u);
	// The device name claims 5000 bytes and only 3 follow.
	const Bytes hugeDevice = Bytes().header(5).u32(1).u32(0x00010002).u32(5000).raw("pad", 3);
	C->LoadControlFile(Dir.Write("device.bnd", hugeDevice.data).c_str());
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u);
	// Over four billion devices are announced with only 4 bytes behind them, so the loop has to
	// end on the failed read and not on the count.
	const Bytes hugeCount = Bytes().header(5).u32(0xFFFFFFFFu).u32(0);
	C->LoadControlFile(Dir.Write("count.bnd", hugeCount.data).c_str());
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u);
}

TEST_F(ControlFileTest, NamesOfTheLongestLengthEndingInAnImageCodeByteAreReadInsideTheirBytes)
{
	// 0x7F begins a 13-byte image code in a text: a name that ends with one must not be measured
	// past its own bytes.
	const std::string device = std::string(1022, 'd').append(1, '\x7F');
	const std::string control = std::string(255, 'c').append(1, '\x7F');
	// Both names are written with u32 and raw because name() would add a NUL, and 0x7F has to be
	// the very last byte. The lengths are 1023 for the device and 256 for the control.
	const Bytes file = Bytes()
	                       .header(5)
	                       .u32(1)
	                       .u32(0x00010002)
	                       .u32(static_cast<uint32_t>(device.size()))
	                       .raw(device.data(), device.size())
	                       .u32(0)
	                       .u32(1)
	                       .name("Menus")
	                       .u32(1)
	                       .u32(static_cast<uint32_t>(control.size()))
	                       .raw(control.data(), control.size())
	                       .u32(1)
	                       .input(Key(10));
	C->LoadControlFile(Dir.Write("image.bnd", file.data).c_str());
	NDeviceIdentifier id;
	id.vid = 0x0002;
	id.pid = 0x0001;
	const NTranslatedDevice& stored = NInputTranslator::GetInstance()->GetTranslationsForDevice(id);
	EXPECT_LE(stored.name.GetLength(), static_cast<int>(device.size())) << "the name keeps within its bytes";
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u) << "an unknown control binds nothing";
}

TEST_F(ControlFileTest, AnUnwritablePathWritesNothing)
{
	// The parent folder does not exist and loading must not create it. The defaults stay bound
	// even though they could not be written.
	const std::string path = Dir.File("missing-folder/ControlBindings.bnd");
	C->LoadControlFile(path.c_str());
	EXPECT_FALSE(testsupport::Exists(path));
	EXPECT_EQ(Control("Menus", "Accept").boundInputs.Count, 6u);
}

TEST_F(ControlFileTest, StartupLoadsTheShippedTranslationsBeforeTheUserFile)
{
	testsupport::TempDataHome home;
	// Cook the shipped source as the content build does and find it through the stream sources.
	NDefFile source;
	source.BuildFromXMLFile(testsupport::SourcePath("content/engine/defs/DeviceTranslations_Qesk.xml").c_str(), true);
	ASSERT_TRUE(source.SaveCooked(Dir.File("DeviceTranslations_Qesk.ndd").c_str()));
	// The folder has to be known to the stream manager before start-up looks for the shipped
	// translations.
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	NEngineControls::LoadControlBindings();
	NDeviceIdentifier sony;
	sony.vid = 0x054C;
	sony.pid = 0x05C4;
	const NTranslatedDevice& device = NInputTranslator::GetInstance()->GetTranslationsForDevice(sony);
	EXPECT_GT(device.translations.Count, 0u);
	EXPECT_EQ(device.translations.Data[0].defInput, NDefinedInput::Button(EBD_Xbox, 0));

	// The written file stores that device; the next start-up reads it back after the shipped one.
	std::string path;
	ASSERT_TRUE(NEngineControls::GetControlBindingsPath(path));
	uint32_t devices = 0;
	ReadStoredInputs(testsupport::ReadFile(path), devices);
	// The temporary home held no user file, so this one was written during start-up, after the
	// shipped device had been loaded.
	EXPECT_EQ(devices, 1u);
	// The stream manager is shared and still refers to this test's temporary folder. Dropping it
	// keeps later tests from searching there.
	NStreamMgr::DestroyInstance();
}

TEST_F(ControlFileTest, TheEnginePackShipsTheTranslations)
{
	testsupport::TempDataHome home;
	// Needs the content build to have run. Unlike the test above, this one cooks nothing itself
	// and checks the pack as it was built.
	ASSERT_TRUE(testsupport::Exists(testsupport::BuildPath("Engine.npk").c_str())) << "built with the content";
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	// Shows that the pack was opened and can be searched, so a failure further down points to the
	// translations and not to the pack.
	EXPECT_TRUE(NStreamMgr::GetInstance()->FileExistsS("Input.txt", 1));
	NEngineControls::LoadControlBindings();
	NDeviceIdentifier sony;
	sony.vid = 0x054C;
	sony.pid = 0x05C4;
	EXPECT_GT(NInputTranslator::GetInstance()->GetTranslationsForDevice(sony).translations.Count, 0u);
	NStreamMgr::DestroyInstance();
}
