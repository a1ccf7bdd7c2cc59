#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "FactoryTestSupport.h"
#include "app/NBaseGame.h"
#include "core/NHandle.h"
#include "data/NDefFileNode.h"
#include "presentation/NActorEntity.h"

// The shared game of the component tests: a base game without a window that builds entities from
// cooked definitions through the entity factory and runs the framework's own fixed step.
//
// What it sets up (constructor) and takes down again (destructor), so each test starts clean:
// - the engine's tables the program's start-up installs: entity classes, component blocks, the
//   action and query words with their component rows, and the game hooks (InstallEngineHooks);
// - the entity class "TestActor" (ActorTestGame::TestActor), an actor that logs its ticks when asked;
// - the test verb "rec <text>": appends "<text>" (the words after "rec", one blank between them) to
//   the log, so events, notifies and behaviours written in definitions show where they ran;
// - the cooked fixture folder (tests/app/actors/fixtures, cooked by defcook at build time) and a
//   temporary folder for definitions a test adds with AddDefinition, both served by the stream manager;
// - a fresh save store, tick manager, subroutine manager and control configuration.
//
// The log is one ordered list of lines: Step writes "step <n>" before each fixed step, "rec" writes
// its text, the recorded hooks write their lines ("checkpoint <hint>"), a TestActor with bLogTicks
// writes "<name> calc <mask>" and "<name> commit <mask>". Tests compare Log() with an expected list.
//
// Extending it: add a recorder here (a virtual hook override that pushes a line and keeps its
// arguments in a public vector), document its line form above, and keep every addition optional so
// the other tests see no change.
namespace actortest
{

class ActorTestGame : public NBaseGame
{
public:
	// An actor entity of the tests: its ticks log "<Name> calc <mask>" / "<Name> commit <mask>"
	// while bLogTicks is set; SetParam answers nothing of its own.
	class TestActor : public NActorEntity
	{
		NRTTI_DECLARE(TestActor, NActorEntity)

	public:
		explicit TestActor(EEnforcement);
		void Tick_CalcUpdate(float dt, unsigned char mask) override;
		void Tick_CommitUpdate(float dt, unsigned char mask) override;
		bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant) override;

		std::string Name = "actor";
		bool bLogTicks = false;
		// Optional: what the actor does in its commit pass after logging (the game's actors move and
		// keep up their knockback there). Called with the actor, dt and the mask.
		std::function<void(TestActor&, float, unsigned char)> OnCommit;
	};

	// One call of the checkpoint hook.
	struct CheckpointCall
	{
		NHandle Checkpoint;
		NHandle Other;
		std::string Hint;
	};

	ActorTestGame();
	~ActorTestGame() override;
	ActorTestGame(const ActorTestGame&) = delete;
	ActorTestGame& operator=(const ActorTestGame&) = delete;

	// The running test game (the base game's instance as this class), or null.
	static ActorTestGame* Get();

	// ---- Clocks and the fixed step ----

	// Sets the game clock and the step that update_game receives, in seconds.
	void SetClocks(float gameTime, float fixedStep);
	// The fixed-step flag as GetEffFixedGameDeltaTime reports it: on with step seconds, or off (0).
	void SetFixedGameStep(float step);
	// Runs count fixed steps: each adds FixedStep to GameTime, logs "step <n>" (n counts from 1 over
	// the game's life) and calls the framework's update_game.
	void Step(int count = 1);
	int32_t StepsRun = 0;

	// Registers the engine's configuration variables (a 1280 x 720 desktop) with their change callbacks
	// held back, so components that read settings ("Accessibility" "ScreenShake", "Flashing") find them
	// at their defaults without a window or audio device being touched. Not done by the constructor.
	void RegisterConfigVars();

	// The game's fixed-time seed, which "time" random streams start from; 0 unless a test sets it.
	uint32_t GetFixedTimeSeed() override { return FixedTimeSeed; }
	uint32_t FixedTimeSeed = 0;

	// ---- The ordered log ----

	static std::vector<std::string>& Log();
	static void Record(const std::string& line);

	// ---- Hooks the component Parts call ----

	// Logs "checkpoint <hint>" and keeps the call.
	void GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint) override;
	std::vector<CheckpointCall> Checkpoints;

	// ---- Definitions and entities ----

	// Cooks an XML definition into the temporary folder under name (for example "Box.ndd").
	void AddDefinition(const std::string& name, const std::string& xml);
	// Builds an entity from definition names (".ndd" is appended to a name without a dot) through
	// NEntityFactory::BuildEntity<NEntity> with the GUID argument; a built entity joins the dynamic
	// list unless dynamic is false. Null when the factory refuses.
	NEntity* Build(std::initializer_list<const char*> definitions, uint32_t guid = 0xFFFFFFFFu, bool dynamic = true);
	// Builds the fixture room (RoomFloor, RoomWallLeft, RoomWallRight) into Room, as dynamic entities.
	void BuildRoom();
	std::vector<NEntity*> Room;

	// Destroys every entity the factory still knows, the dynamic and named ones first, and deletes
	// parked components. The destructor runs it; a test may run it to end a life early.
	void DestroyAllEntities();

	// A copy of the block named tag in the live data set's package of guid; IsDummy when the store
	// holds no such package or block.
	static NDefFileNode SavedBlock(uint32_t guid, const char* tag);
	// The value of key in the "EZNode" child of block, or "" when absent.
	static std::string EZValue(const NDefFileNode& block, const char* key);

	// The folder the cooked fixtures are served from.
	static const char* FixtureFolder();

private:
	entitytest::CookedDefs Defs;
};

} // namespace actortest
