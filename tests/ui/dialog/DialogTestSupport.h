#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/NEntity.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "data/NDefFileNode.h"
#include "entity/EntityTestSupport.h"
#include "entity/NDataComponent.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NDialogProviderComponent.h"

class NFont;

// Helpers of the dialog and popup tests.
namespace dialogtest
{

// What the dialog code told the application through its host, and what the host answers.
struct Hooks
{
	static std::vector<int> Cues;
	static std::map<std::string, float> Dilation;
	static float FrameTime;
	static NFont* Font;
	static int ScreenWidth;
	static int ScreenHeight;
	static std::map<std::string, NEntity*> Named;
	// Installs the tests' dialog host with empty records (frame time 0, no font, 1024 x 768, no named
	// entity); Remove removes it.
	static void Install();
	static void Remove();
};

// A speaker entity with a provider and a data component, a player entity with a dialog box, the
// tests' dialog host installed, logic tables reset with every action text recorded
// (entitytest::ActionLog) and the queries "holds" (true) and "fails" (false) answered. The game's
// resolver answers "Section.Key".
class DialogRig
{
public:
	// With engineVerbs the engine's action words and "initdialog" are asked before the recorder.
	explicit DialogRig(bool engineVerbs = false);
	~DialogRig();
	DialogRig(const DialogRig&) = delete;
	DialogRig& operator=(const DialogRig&) = delete;

	// Applies a "DialogProvider" block with the children given.
	void Load(std::initializer_list<NDefFileNode> children);
	// Opens the dialog as "initdialog" does (without its sounds): true when a dialog node showed.
	bool Open();
	// One line of what the provider shows: "text [opt1, opt2] d=default", or "(end)" without a node.
	std::string Shown() const;
	// Sets an Int, Float, Bool or String value of the speaker's data.
	void SetInt(const char* name, int value);
	void SetFloat(const char* name, float value);
	void SetString(const char* name, const char* value);
	// Runs frames of the box (Tick then Render) of dt seconds each.
	void Frames(int count, float dt);

	entitytest::LogicTables Logic;
	NEntity* Speaker = nullptr;
	NDialogProviderComponent* Provider = nullptr;
	NDataComponent* Data = nullptr;
	NEntity* Player = nullptr;
	NDialogConsumerComponent* Box = nullptr;
};

// Makes sure the built "Engine.npk" is a stream source (tests that reset the stream manager drop it).
void UseEnginePack();

// Serves the engine's string files ("General.txt", "Input.txt") from the source tree when no folder
// source holds them; the tables are read anew on each call.
void UseEngineStrings();

// One update of the player's dialog controls, as the player drives the box: NavUp and NavDown move the
// selection, an advance control ("Menus" "Accept") advances, a close control ("Menus" "Cancel") advances
// while the text is not wholly shown and closes otherwise. Cues go to the game's hook.
void DrivePlayer(NDialogConsumerComponent* box);

// A point as a shader moves it by m ("m * v" in GLSL: m's 16 floats in GL's column order).
NVec4 ShaderApply(const NMat4& m, NVec4 v);

// A "Dialog" node with NoLoc text.
NDefFileNode Say(const char* text, std::initializer_list<std::pair<const char*, const char*>> keys = {},
                 std::initializer_list<NDefFileNode> children = {});
// An "Option" node with NoLoc text.
NDefFileNode Choice(const char* text, std::initializer_list<std::pair<const char*, const char*>> keys = {},
                    std::initializer_list<NDefFileNode> children = {});
// A node named name with keys and children.
NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys = {},
                   std::initializer_list<NDefFileNode> children = {});

} // namespace dialogtest
