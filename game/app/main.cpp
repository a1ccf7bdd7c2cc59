// The program entry. Until the game application exists this is a small interactive demo of the
// engine layers that are built: a window drawn by the renderer (text in the engine font with an
// inline glyph, and a sprite), the PC-speaker voice playing a tune at start and a note for each
// bound control pressed, and keyboard, mouse and pad read through the input layer. Every step is
// written to the log.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/NShutdown.h"
#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "audio/NPCSParser.h"
#include "audio/NStreamingAudio_PCS.h"
#include "core/NCore.h"
#include "core/NHandleTable.h"
#include "core/NHashedString.h"
#include "core/NLog.h"
#include "core/NLogger.h"
#include "core/NMat4.h"
#include "core/NMessageBox.h"
#include "core/NStringMgr.h"
#include "core/NSteamworks.h"
#include "core/NThreadTagger.h"
#include "core/NTickableManager.h"
#include "core/NTimer.h"
#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "data/NPath.h"
#include "data/NStreamMgr.h"
#include "input/NControlConfig.h"
#include "input/NEngineControls.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "input/NInputTranslator.h"
#include "presentation/NGameView.h"
#include "render/NFont.h"
#include "render/NGLObjMgr.h"
#include "render/NGlyphSet.h"
#include "render/NGlyphSetMgr.h"
#include "render/NIndBuf.h"
#include "render/NMesh.h"
#include "render/NPrimGen.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NShaderParam.h"
#include "render/NSprite.h"
#include "render/NTexMgr.h"
#include "render/NVertBuf.h"
#include "ui/NDefaultFont.h"
#include "ui/NDefaultFontMaterials.h"

namespace
{

constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;
const char* const Title = "Tavrin";

// The demo's settings: logging on, a windowed program.
class DemoCore : public NCore
{
public:
	bool DoLogging() override { return true; }
	bool IsCommandLineTool() override { return false; }
};

// What standard output shows of the log: the lines a player needs (start and stop, where the log
// is, errors, whether sound plays). Every line, these included, goes to the log file.
bool IsConsoleLine(const char* line)
{
	static const char* const Prefixes[] = {"####", "Log file: ", "Dev Error", "Audio: ", "Exit code "};
	for (const char* prefix : Prefixes)
		if (std::strncmp(line, prefix, std::strlen(prefix)) == 0)
			return true;
	return std::strstr(line, "Error") != nullptr || std::strstr(line, "failed") != nullptr;
}

// A start-up failure the user must see: logged, then shown in a box.
void Fail(const char* message)
{
	NLogDevError(message);
	NMessageBox::Show(message, Title, NMessageBoxStyle_Error);
}

void PrintUsage(FILE* out)
{
	std::fprintf(out,
	             "usage: tavrin [--frames N] [--help]\n"
	             "  --frames N  draw N frames, then exit\n"
	             "  -h, --help  print this text and exit\n"
	             "Arrow keys, WASD, Enter and the mouse buttons play notes; Escape or closing the window quits.\n");
}

// Reads the command line into frames (0: run until quit). Returns -1 to go on, else the exit code.
int ParseCommandLine(int argc, char** argv, long& frames)
{
	frames = 0;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
		{
			PrintUsage(stdout);
			return 0;
		}
		if (std::strcmp(argv[i], "--frames") == 0)
		{
			char* end = nullptr;
			const char* text = i + 1 < argc ? argv[++i] : "";
			const long value = std::strtol(text, &end, 10);
			if (end != text && *end == '\0' && value > 0 && value <= 100000000)
			{
				frames = value;
				continue;
			}
			std::fprintf(stderr, "tavrin: --frames needs a whole number from 1 to 100000000, not \"%s\"\n", text);
		}
		else
			std::fprintf(stderr, "tavrin: unknown option \"%s\"\n", argv[i]);
		PrintUsage(stderr);
		return 2;
	}
	return -1;
}

// What the HUD materials read of the game: the demo draws into its fixed 4:3 window, which the
// 1024 x 768 menu frame fills exactly.
class DemoView : public NGameView
{
public:
	int GetRenderWidth() const override { return WindowWidth; }
	int GetRenderHeight() const override { return WindowHeight; }
	float GetRenderAspect() const override { return (float)WindowWidth / (float)WindowHeight; }
	float GetMenuInvHalfWidth() const override { return 1.0f / 512.0f; }
	float GetMenuInvHalfHeight() const override { return 1.0f / 384.0f; }
	float GetMenuXOffset() const override { return 0.0f; }
	float GetMenuYOffset() const override { return 0.0f; }
};

// Places its sprite over a rectangle of the window given in pixels.
class SpritePlacer : public NShaderParamInformant
{
public:
	void Place(float x, float y, float width, float height)
	{
		// The quad spans [-1, 1]; scale it to the rectangle's size and move it to its centre. The
		// translation goes in m[12..14], where the shader reads it.
		const float sx = width / WindowWidth, sy = height / WindowHeight;
		const float tx = (x + width * 0.5f) * 2.0f / WindowWidth - 1.0f;
		const float ty = 1.0f - (y + height * 0.5f) * 2.0f / WindowHeight;
		Transform = NMat4(NVec4(sx, 0, 0, 0), NVec4(0, sy, 0, 0), NVec4(0, 0, 1, 0), NVec4(tx, ty, 0, 1));
	}
	bool SetParam(NShaderParamMapping* mapping, NHashedString, NShaderParamInformant*) override
	{
		if (mapping->Name != NHashedString("WorldViewProj"))
			return false;
		mapping->SetMatrixValue(Transform);
		return true;
	}
	NMat4 Transform;
};

// The PC-speaker voice, or nothing when audio could not start.
class DemoAudio
{
public:
	// Starts the device and the voice; false (logged) leaves the demo silent.
	bool Start(SDL_Window* window)
	{
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		{
			NLogf("Audio: no device (%s); going on silently", SDL_GetError());
			return false;
		}
		bSubsystem = true;
		NAudioMgr* audio = NAudioMgr::GetInstance();
		NUtilVector<NHashedString> warnings;
		audio->init(window, warnings);
		if (audio->device == 0)
		{
			NLogf("Audio: the device did not open (%s); going on silently", SDL_GetError());
			Stop();
			return false;
		}
		audio->postinit();
		NAudioInterface* voice = audio->LoadSound(nullptr, NHashedString("PCSpeaker", false), gNullStr, true);
		Speaker = voice != nullptr ? static_cast<NStreamingAudio_PCS*>(voice->GetStreamingSound()) : nullptr;
		if (Speaker == nullptr)
		{
			NLog("Audio: the PC-speaker voice did not load; going on silently");
			Stop();
			return false;
		}
		Speaker->Play(true);
		NLogf("Audio: started, device %u, PC-speaker voice playing", audio->device);
		return true;
	}

	// Plays a play string over the voice's idle tune once; nothing while silent.
	void Play(const char* playString, int priority)
	{
		if (Speaker == nullptr)
			return;
		NPCSTune tune;
		NPCSParser::ParsePlayString(NString(playString), tune);
		tune.loop = false;
		tune.priority = priority;
		Speaker->PlayTune(tune);
	}

	void Update()
	{
		if (Speaker != nullptr)
			NAudioMgr::GetInstance()->Update();
	}

	void Stop()
	{
		Speaker = nullptr;
		if (NAudioMgr::Instance != nullptr)
		{
			NAudioMgr* audio = NAudioMgr::Instance;
			audio->StopAllSounds();
			audio->UnloadAllSounds();
			audio->deinit();
			NAudioMgr::DestroyInstance();
		}
		if (bSubsystem)
			SDL_QuitSubSystem(SDL_INIT_AUDIO);
		bSubsystem = false;
	}

	bool IsOn() const { return Speaker != nullptr; }

private:
	NStreamingAudio_PCS* Speaker = nullptr;
	bool bSubsystem = false;
};

// What the demo draws: the engine font with the "gen" controller glyphs inline, and one sprite
// showing the HUD icon atlas, drawn by the pass tree clear, sprites, text, glyphs.
class DemoScene
{
public:
	// Loads the engine content and builds the pass tree; false (logged) when content is missing.
	bool Build()
	{
		bBuilt = true;
		NRenderer* r = NRenderer::GetInstance();
		NGameView::Install(&View);
		// The materials load their shader sets and atlases by name and release them when deleted.
		FontMaterial = NHUDMaterialFactory::BuildHUDMaterial<NDefaultFontMaterial>();
		GlyphMaterial = NHUDMaterialFactory::BuildHUDMaterial<NGenGlyphsMaterial>();
		SpriteShader = r->loadShader("__Vorn_Default_Sprite.fxo", NHashedString("__Demo_Sprite Shader"));
		SpriteMaterial = new NMaterial(EEnforcement_None);
		SpriteMaterial->SetDefaultTechnique(SpriteShader, NHashedString("Sprite"));
		bool ok = FontMaterial->DefaultTechnique != nullptr && GlyphMaterial->DefaultTechnique != nullptr &&
		          SpriteMaterial->DefaultTechnique != nullptr;

		Font = new NDefaultFont(EEnforcement_None);
		Font->Material = FontMaterial;
		ok = ok && Font->Glyphs.Count > 0;

		// The controller atlas: 32-pixel cells on a 128 x 256 picture, four to a row.
		Glyphs = new NGlyphSet(EEnforcement_None);
		const char* names[] = {"a", "b", "x", "y", "dp_up", "dp_down", "dp_left", "dp_right"};
		for (int i = 0; i < 8; ++i)
		{
			NGlyph glyph;
			glyph.U = (float)(i % 4) * 0.25f;
			glyph.V = (float)(i / 4) * 0.125f;
			glyph.UWidth = 0.25f;
			glyph.VHeight = 0.125f;
			glyph.WidthScale = glyph.HeightScale = 2.0f;
			glyph.OffsetY = -0.5f;
			Glyphs->AddGlyph(glyph, NHashedString(names[i]));
		}
		Glyphs->Material = GlyphMaterial;
		NGlyphSetMgr::GetInstance()->AddGlyphSet(Glyphs, NHashedString("gen"), gNullStr);

		// Pictures keep their top row at v = 0, so the quad's lower edge takes v = 1.
		Quad = new NMesh(EEnforcement_None);
		NPrimGen::CreateFullscreenQuad(*Quad, 0, 0, true);
		Sprite = new NSprite(EEnforcement_None);
		Sprite->SetTemplate(Quad);
		Sprite->Material = SpriteMaterial;
		Sprite->SetDeferredSPI(&Placer);
		ok = Sprite->LoadTex(NString("hud_glyphs.dds"), NHashedString("__Demo_HUD_Icons"), nullptr) != nullptr && ok;
		const NVec2 size = Sprite->GetTextureDimensions();
		Placer.Place(WindowWidth - 2.0f * size.x - 32.0f, WindowHeight - 2.0f * size.y - 32.0f, 2.0f * size.x,
		             2.0f * size.y);

		NRenderGroup* sprites = r->CreateRenderGroup(NHashedString("__Demo_Sprites"));
		NRenderGroup* text = r->CreateRenderGroup(NHashedString("__Demo_Text"));
		NRenderGroup* glyphs = r->CreateRenderGroup(NHashedString("__Demo_Glyphs"));
		sprites->AddRenderable(Sprite);
		text->AddRenderable(Font);
		// The font queues inline glyphs while it draws, so the glyph group comes after it.
		glyphs->AddRenderable(Glyphs);
		Clear.bClearColor = Clear.bClearDepth = true;
		Clear.Color = NColor8(24, 32, 48, 255);
		Draw.Groups.push(sprites);
		Draw.Groups.push(text);
		Draw.Groups.push(glyphs);
		Screen.AddSubpass(&Clear);
		Screen.AddSubpass(&Draw);
		r->RootPass->AddSubpass(&Screen);
		return ok;
	}

	// Queues one line of text, shadowed, at a pixel position; scale 2 (16-pixel lines).
	void Line(const NString& text, float x, float y, NColor8 colour, float scale = 2.0f)
	{
		NFontParams params;
		params.Text = text;
		params.X = x;
		params.Y = y;
		params.ScaleX = params.ScaleY = scale;
		params.TopColor = colour;
		params.ShadowOffsetX = params.ShadowOffsetY = scale;
		Font->DrawText(params);
	}

	// Releases what Build made; nothing when it never ran.
	void Destroy()
	{
		if (!bBuilt)
			return;
		bBuilt = false;
		NRenderer* r = NRenderer::GetInstance();
		if (r->RootPass != nullptr)
			r->RootPass->Subpasses.clear();
		r->DestroyRenderGroup(NHashedString("__Demo_Sprites"));
		r->DestroyRenderGroup(NHashedString("__Demo_Text"));
		r->DestroyRenderGroup(NHashedString("__Demo_Glyphs"));
		NGlyphSetMgr::DestroyInstance();
		delete Sprite;
		// A mesh does not own the buffers the generator gave it.
		if (Quad != nullptr)
		{
			delete Quad->VertBuf;
			delete Quad->IndBuf;
		}
		delete Quad;
		delete Glyphs;
		delete Font;
		delete SpriteMaterial;
		delete GlyphMaterial;
		delete FontMaterial;
		r->unloadShader(NHashedString("__Demo_Sprite Shader"));
		NGameView::Install(nullptr);
		Sprite = nullptr;
		Quad = nullptr;
		Glyphs = nullptr;
		Font = nullptr;
	}

	NDefaultFont* Font = nullptr;

private:
	bool bBuilt = false;
	DemoView View;
	NDefaultFontMaterial* FontMaterial = nullptr;
	NGenGlyphsMaterial* GlyphMaterial = nullptr;
	NShader* SpriteShader = nullptr;
	NMaterial* SpriteMaterial = nullptr;
	NGlyphSet* Glyphs = nullptr;
	NMesh* Quad = nullptr;
	NSprite* Sprite = nullptr;
	SpritePlacer Placer;
	NRenderPass_SetTarget Screen{EEnforcement_None};
	NRenderPass_Clear Clear{EEnforcement_None};
	NRenderPass_DrawGroups Draw{EEnforcement_None};
};

// The controls that play a note when pressed, with their play strings.
struct NoteControl
{
	const char* Group;
	const char* Control;
	const char* PlayString;
};
const NoteControl NoteControls[] = {
    {"Menus", "NavLeft", "T200 L16 O4 G"},  {"Menus", "NavDown", "T200 L16 O5 C"}, {"Menus", "NavUp", "T200 L16 O5 E"},
    {"Menus", "NavRight", "T200 L16 O5 G"}, {"Menus", "Accept", "T200 L16 O6 C"},  {"Menus", "Click", "T200 L32 O6 E"},
};

// "Held:" with the names of the keys down and the engine controls above half way.
std::string HeldText(const NInputHandler* handler, const NControlConfig* config)
{
	std::string keys, controls;
	for (int code = 0; code < 256; ++code)
		if (handler->CurrentState.Keys[code] != 0)
		{
			const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
			keys += keys.empty() ? "" : ", ";
			keys += name[0] != '\0' ? name : Text("key %d", code);
		}
	for (uint32_t g = 0; g < config->groups.Count; ++g)
	{
		const NControlGroup* group = config->groups.Data[g];
		for (uint32_t c = 0; c < group->controls.Count; ++c)
			if (!group->controls.Data[c]->hidden && group->controls.Data[c]->value >= 0.5f)
			{
				controls += controls.empty() ? "" : ", ";
				controls += Text("%s/%s", group->name.getString(), group->controls.Data[c]->name.getString());
			}
	}
	return "Held: keys [" + keys + "]  controls [" + controls + "]";
}

} // namespace

int main(int argc, char** argv)
{
	long frames = 0;
	const int parsed = ParseCommandLine(argc, argv, frames);
	if (parsed >= 0)
		return parsed;

	NCore::Instance = new DemoCore();
	NLogger::GetInstance()->SetConsoleFilter(IsConsoleLine);
	gTimer->init();
	NLog("#### Tavrin engine demo");
	NLogf("Log file: %s", NLogger::GetInstance()->GetLogPath().c_str());

	// Loose files beside the program first, so they override the packed copies.
	const NString folder = NPath::GetExecDir();
	NStreamMgr* streams = NStreamMgr::GetInstance();
	streams->AddSourceFolder(folder.getString());
	streams->AddSourcePack((std::string(folder.getString()) + "Engine.npk").c_str());
	streams->AddSourcePack((std::string(folder.getString()) + "Tavrin.npk").c_str());
	NLogf("Stream sources: %d in %s", streams->GetSourceCount(), folder.getString());

	int result = 0;
	SDL_Window* window = nullptr;
	if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
	{
		Fail(Text("The video system did not start: %s", SDL_GetError()));
		result = 1;
	}
	else
	{
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
		SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
		SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WindowWidth, WindowHeight,
		                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
		if (window == nullptr)
		{
			Fail(Text("The window could not be made: %s", SDL_GetError()));
			result = 1;
		}
		else
			NLogf("Window: %d x %d", WindowWidth, WindowHeight);
	}

	NRenderer* renderer = NRenderer::GetInstance();
	if (result == 0)
	{
		int width = WindowWidth, height = WindowHeight;
		bool vsync = true;
		NUtilVector<NHashedString> caps;
		// init reports its own failure in the log and a box.
		if (!renderer->init(window, width, height, vsync, caps))
		{
			NLogDevError("Renderer: init failed");
			result = 1;
		}
		else
		{
			// Without a synchronised swap the frame loop below paces itself.
			const bool bSynced = SDL_GL_SetSwapInterval(1) == 0;
			NLogf("Renderer: initialised, %d x %d, %s", width, height,
			      bSynced ? "swaps on vertical blank" : "frames paced to 60 per second");
		}
	}

	DemoScene scene;
	if (result == 0 && !scene.Build())
	{
		Fail("The engine content is missing or damaged: \"Engine.npk\" must lie beside the program.");
		result = 1;
	}

	DemoAudio audio;
	if (result == 0)
	{
		if (audio.Start(window))
			audio.Play("T160 L16 O4 C E G O5 C P50 O4 G P100 L8 O5 C", 1);

		NInputHandler* handler = NInputHandler::GetInstance();
		handler->InitInputDevices(window, nullptr, false, true);
		handler->SelectPreferredJoystick(window);
		// Glyph sets named in text follow the device family in use.
		NGlyphSetMgr::InputGlyphSetOverride = [](NHashedString& name)
		{
			if (NInputHandler::Instance != nullptr)
				NInputHandler::Instance->OverrideGlyphSetName(name);
		};
		NEngineControls::CreateControls();
		NEngineControls::LoadControlBindings();
		NControlConfig* config = NControlConfig::GetInstance();
		const NString pad = handler->GetSelectedJoystickName();
		NLogf("Input: %d control groups, pad: %s", config->GetNumGroups(),
		      pad.getString() != nullptr && pad.getString()[0] != '\0' ? pad.getString() : "none");

		const bool bSynced = SDL_GL_GetSwapInterval() != 0;
		long frame = 0;
		float fps = 0.0f, fpsTime = 0.0f;
		int fpsFrames = 0;
		bool bQuit = false;
		gTimer->update();
		while (!bQuit)
		{
			const uint32_t frameStart = SDL_GetTicks();
			SDL_Event event;
			while (SDL_PollEvent(&event))
				if (event.type == SDL_QUIT)
				{
					NLog("Quit requested");
					bQuit = true;
				}
			gTimer->update();
			const float dt = static_cast<float>(gTimer->DeltaSeconds);
			const float now = gTimer->getAbsoluteTime();
			handler->poll(dt, EHLD_None);
			config->Tick(dt, now, 1);
			config->Tick(dt, now, 2);
			// The engine tick ends the last frame's text; this frame's is queued after it.
			NTickableManager::GetInstance()->Tick(dt, 1);
			if (handler->CurrentState.Keys[SDL_SCANCODE_ESCAPE] != 0)
			{
				NLog("Escape pressed");
				bQuit = true;
			}
			for (const NoteControl& note : NoteControls)
				if (config->IsDownEdge(NHashedString(note.Group), NHashedString(note.Control), 0.5f))
				{
					NLogf("Control %s/%s pressed", note.Group, note.Control);
					audio.Play(note.PlayString, 2);
				}
			audio.Update();

			fpsTime += dt;
			++fpsFrames;
			if (fpsTime >= 0.5f)
			{
				fps = static_cast<float>(fpsFrames) / fpsTime;
				fpsTime = 0.0f;
				fpsFrames = 0;
			}
			const NColor8 white(255, 255, 255, 255), gold(255, 208, 64, 255), grey(176, 188, 204, 255);
			scene.Line(NString("Tavrin engine demo"), 32, 32, gold, 4.0f);
			scene.Line(NString(Text("%.1f frames per second, frame %ld", fps, frame + 1)), 32, 96, white);
			scene.Line(NString(HeldText(handler, config).c_str()), 32, 128, white);
			scene.Line(
			    NString::ResolveMarkup(NString(
			        "Glyphs: <img>gen:a<img> <img>gen:b<img> <img>gen:x<img> <img>gen:y<img> <img>gen:dp_up<img>")),
			    32, 176, white);
			scene.Line(NString(audio.IsOn() ? "Audio: PC speaker" : "Audio: off"), 32, 224, grey);
			scene.Line(NString("Arrows, WASD, Enter and the mouse play notes. Escape quits."), 32, 256, grey);

			renderer->Begin();
			renderer->RenderAll();
			renderer->End();
			renderer->Present();
			NStringMgr::GetInstance()->update();

			++frame;
			if (frames > 0 && frame >= frames)
				bQuit = true;
			const uint32_t spent = SDL_GetTicks() - frameStart;
			if (!bSynced && !bQuit && spent < 16)
				SDL_Delay(16 - spent);
		}
		NLogf("Frames done: %ld", frame);
	}

	NLog("#### Shutdown");
	audio.Stop();
	NGlyphSetMgr::InputGlyphSetOverride = nullptr;
	if (NInputHandler::Instance != nullptr)
		NInputHandler::GetInstance()->UnassignJoystick();
	scene.Destroy();
	NLogf("Exit code %d", result);
	NLogger::GetInstance()->ShutDown();
	while (NThreadTagger::ThreadsAreActive())
		SDL_Delay(1);
	// Deletes every engine singleton in the framework's order; quitting SDL destroys the window
	// (the renderer, deleted before, has released its context).
	NShutdown::Instance = new NShutdown();
	delete NShutdown::Instance;
	NShutdown::Instance = nullptr;
	// The program's settings object goes last; from here on nothing is logged.
	NCore::WantsToQuit = true;
	NCore::DestroyInstance();
	return result;
}
