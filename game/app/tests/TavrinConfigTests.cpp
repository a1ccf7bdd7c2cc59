// The game's configuration variables: their order after the engine's, their sliders, the reverb word
// and callbacks that find no target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/TavrinGame.h"
#include "audio/NAudioInterface.h"
#include "data/NConfigFile.h"
#include "support/TestSupport.h"

namespace
{

// The names of a section's variables in order, from the store's listing ("    name: value" lines).
NUtilVector<std::string> VariableNames(NHashedString section)
{
	NUtilVector<NString> list;
	NConfigFile::GetInstance()->GetVariableList(section, list);
	NUtilVector<std::string> names;
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		std::string line = list.Data[i].getString();
		// For "    Tint: 0.5" the name starts at 4 and the first colon is at 8, so four characters
		// are kept. A colon inside the value does no harm, as only the first one counts.
		const size_t start = line.find_first_not_of(' ');
		const size_t colon = line.find(':');
		names.push(line.substr(start, colon - start));
	}
	return names;
}

// Counts the variables of a section (0 when it has none) and lists their names with a '/' after each.
int SectionVariables(NHashedString section, std::string* names = nullptr)
{
	const NUtilVector<std::string> list = VariableNames(section);
	// Names are appended to the caller's string, so it must start empty to be compared as a whole.
	if (names != nullptr)
		for (uint32_t i = 0; i < list.Count; ++i)
			*names += list.Data[i] + "/";
	return static_cast<int>(list.Count);
}

// The variable store is a singleton that outlives a test. It is dropped before and after each one,
// so that counts, order and defaults come from that test's own registration alone.
class GameConfig : public ::testing::Test
{
protected:
	void SetUp() override { NConfigFile::DestroyInstance(); }
	void TearDown() override { NConfigFile::DestroyInstance(); }

	void Register(NBaseGame& game)
	{
		// Callbacks are held back while the variables are added and run when the hold is lifted,
		// so none of them runs while the set is half registered.
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(true);
		game.registerConfigVars();
		NConfigFile::GetInstance()->ToggleSuppressCallbacks(false);
	}
};

// A stand-in for the multi-synth that keeps the last message.
class MessageSink : public NAudioInterface
{
public:
	void PassMsg(uint32_t message) override
	{
		Last = message;
		++Count;
	}
	// The starting value is neither 0 nor a word the test expects, so a message that was never
	// sent cannot pass for one.
	uint32_t Last = 0xFFFFFFFFu;
	int Count = 0;
};

} // namespace

TEST_F(GameConfig, TheGamesVariablesFollowTheEnginesInOrder)
{
	NHashedString root = gNullStr;
	int engineRoot = 0;
	{
		// The engine's variables are registered alone first to get a base count, so the test needs
		// no fixed number for them. The inner scope ends this game before the second one is made.
		NBaseGame engine;
		Register(engine);
		engineRoot = SectionVariables(root);
		EXPECT_EQ(SectionVariables(NHashedString("CRT")), 0);
	}
	// Without this the store would still hold the engine's first registration when the game
	// registers its own set.
	NConfigFile::DestroyInstance();
	TavrinGame game;
	Register(game);

	std::string crt, ntsc, lighting, reverb;
	EXPECT_EQ(SectionVariables(NHashedString("CRT"), &crt), 39);
	EXPECT_EQ(crt, "Sim/BackgroundColor/PixelAspectRatioCRT/PixelAspectRatioNoCRT/PixelSharpness/Overscan/Sharp/"
	               "Pers/PersColor/Bleed/Dim/Sat/Bloom/BloomPower/BloomDown/BloomUp/BloomBufferScale/Refl/ReflBlur/"
	               "ReflBlurInnerAmt/ReflBlurInnerDir/Barrel/ScanBright/ScanOpacity/NTSC/NTSCBlend/NTSCLUTBlend/"
	               "ChrAbbSpread/ChrAbbColor/GrainIntensity/CameraEffects/ForceCameraEffects/ShakyCam/"
	               "ShakyCamRoll/ShakyCamFOV/ShakyCamPower/ShakyCamSpeed/NormalFOV/FilmicFOV/");
	EXPECT_EQ(SectionVariables(NHashedString("NTSC"), &ntsc), 3);
	EXPECT_EQ(ntsc, "Tint/IScalar/QScalar/");
	EXPECT_EQ(SectionVariables(NHashedString("Lighting"), &lighting), 8);
	EXPECT_EQ(lighting, "ShowBorder/BorderBrightness/DiffuseLight/SpecularLight/SpecularPower/FresnelLight/"
	                    "LightPosX/LightPosY/");
	std::string rootNames;
	// The game adds exactly three variables to the root section, and the tail comparison below
	// shows that they come last, after all of the engine's.
	EXPECT_EQ(SectionVariables(root, &rootNames), engineRoot + 3);
	EXPECT_EQ(
	    rootNames.substr(rootNames.size() - std::string("ShowPlayTime/ShowInteractPrompts/TransitionSpeed/").size()),
	    "ShowPlayTime/ShowInteractPrompts/TransitionSpeed/");
	EXPECT_EQ(SectionVariables(NHashedString("Reverb"), &reverb), 5);
	EXPECT_EQ(reverb, "HighDelay/LowDelay/DryMix/WetMix/AttenSpeed/");
	EXPECT_NE(NConfigFile::GetInstance()->Access(NHashedString("Audio"), NHashedString("Reverb")), nullptr);

	// 45 of them carry a slider; the tint's spans its default plus and minus 0.5.
	int sliders = 0;
	// The switch Reverb in section Audio is separate from the section named Reverb, so it is
	// checked here and is not part of the count. The four sections hold 39 + 3 + 8 + 5 = 55
	// variables, which leaves 10 without a slider.
	EXPECT_FALSE(NConfigFile::GetInstance()->Access(NHashedString("Audio"), NHashedString("Reverb"))->bInstrumented);
	for (const char* section : {"CRT", "NTSC", "Lighting", "Reverb"})
	{
		const NUtilVector<std::string> names = VariableNames(NHashedString(section));
		for (uint32_t i = 0; i < names.Count; ++i)
			if (NConfigFile::GetInstance()
			        ->Access(NHashedString(section), NHashedString(names.Data[i].c_str()))
			        ->bInstrumented)
				++sliders;
	}
	EXPECT_EQ(sliders, 45);
	const ConfigVariable* tint = NConfigFile::GetInstance()->Access(NHashedString("NTSC"), NHashedString("Tint"));
	ASSERT_NE(tint, nullptr);
	// The limits are compared with the default instead of fixed numbers, so the default can change
	// as long as the span moves with it.
	EXPECT_FLOAT_EQ(tint->SliderMin.Float, tint->Default.Float - 0.5f);
	EXPECT_FLOAT_EQ(tint->SliderMax.Float, tint->Default.Float + 0.5f);
	EXPECT_FLOAT_EQ(
	    NConfigFile::GetInstance()->GetVariableValue_Float(NHashedString("CRT"), NHashedString("NormalFOV")), 15.0f);
}

// The word packs, from the top, 12 bits of high delay, 8 of low delay and 4 each of dry mix, wet
// mix and attenuation. The defaults give 200 = 0x0C8, 40 = 0x28, 1.0 x 15 = F, 0.2 x 15 = 3 and 5,
// together 0x0C828F35. High delay stops at 1023 (0x3FF), low delay at 255 and attenuation at 15; a
// negative high delay and NaN become 0, so no field spills into its neighbour.
TEST(TavrinReverb, WordTable)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		const char* Name;
		bool On;
		float High, Low, Dry, Wet, Atten;
		uint32_t Word;
	};
	const Case cases[] = {
	    {"defaults", true, 200.0f, 40.0f, 1.0f, 0.2f, 5.0f, 0x0C828F35u},
	    {"high delay clamps", true, 5000.0f, 40.0f, 1.0f, 0.2f, 5.0f, 0x3FF28F35u},
	    {"negative high delay", true, -4.0f, 40.0f, 1.0f, 0.2f, 5.0f, 0x00028F35u},
	    {"low delay at its top", true, 200.0f, 255.0f, 1.0f, 0.2f, 5.0f, 0x0C8FFF35u},
	    {"low delay beyond", true, 200.0f, 9999.0f, 1.0f, 0.2f, 5.0f, 0x0C8FFF35u},
	    {"NaN fields", true, nan, nan, nan, nan, nan, 0u},
	    {"attenuation clamps", true, 200.0f, 40.0f, 1.0f, 0.2f, 99.0f, 0x0C828F3Fu},
	    {"reverb off", false, 200.0f, 40.0f, 1.0f, 0.2f, 5.0f, 0u},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TavrinGame::BuildReverbWord(c.On, c.High, c.Low, c.Dry, c.Wet, c.Atten), c.Word) << c.Name;
}

TEST_F(GameConfig, CallbacksFindNoTargetAndDoNothing)
{
	TavrinGame game;
	// Registration runs the held callbacks with no renderer, camera, synth or monitor: nothing happens.
	Register(game);
	EXPECT_EQ(game.GetCamera(), nullptr);
	NConfigFile* config = NConfigFile::GetInstance();
	ConfigVariable* fov = config->Access(NHashedString("CRT"), NHashedString("NormalFOV"));
	// Assigning the value does not run the callback, hence the explicit call after it. With no
	// camera to receive the new angle, the stored 30 must still stand.
	fov->Value.Float = 30.0f;
	fov->TryCallback();
	EXPECT_FLOAT_EQ(config->GetVariableValue_Float(NHashedString("CRT"), NHashedString("NormalFOV")), 30.0f);
	// These are static and are given no game, so each has to find its target itself and return
	// when there is none.
	TavrinGame::ConfigCallback_ShowBorder();
	TavrinGame::ConfigCallback_BloomBufferScale();
	TavrinGame::ConfigCallback_CRTSim();

	// With a synth, a change sends the packed word; turning the reverb off sends 0, and on again the word.
	MessageSink synth;
	// The game only borrows this pointer. The sink is declared after the game and so is destroyed
	// first, which is why the pointer is cleared at the end of the test.
	game.multiSynth = &synth;
	// The variables still have their defaults, so the word is the one in the first row of the
	// table above.
	TavrinGame::ConfigCallback_Reverb();
	EXPECT_EQ(synth.Last, 0x0C828F35u);
	ConfigVariable* on = config->Access(NHashedString("Audio"), NHashedString("Reverb"));
	on->Value.Bool = false;
	on->TryCallback();
	EXPECT_EQ(synth.Last, 0u);
	on->Value.Bool = true;
	on->TryCallback();
	EXPECT_EQ(synth.Last, 0x0C828F35u);
	game.multiSynth = nullptr;
}

// A fresh "Config.ini" of the game: the engine's variables, then the game's, in the store's layout.
TEST_F(GameConfig, AFreshConfigFileMatchesTheGolden)
{
	TavrinGame game;
	Register(game);
	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	NConfigFile::GetInstance()->SaveConfigFile(path.c_str());
	const std::string golden = testsupport::ReadFile(testsupport::SourcePath("game/app/tests/golden/Config.ini"));
	// Stops here if the golden text is empty, since two empty texts would compare equal.
	ASSERT_FALSE(golden.empty());
	// The whole text is compared, so adding, renaming or reordering a variable, or changing a
	// default, means updating the golden file too.
	EXPECT_EQ(testsupport::ReadFile(path), golden);
}
