#include "app/NShutdown.h"

#include "data/NConfigFile.h"

#include <SDL.h>

#include "data/NConfigFile.h"

#include "audio/NAudioMgr.h"
#include "core/NHandleTable.h"
#include "core/NHashedString.h"
#include "core/NLogger.h"
#include "core/NSteamworks.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NTickableManager.h"
#include "data/NDefMgr.h"
#include "data/NLangMgr.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "input/NInputRecorder.h"
#include "input/NInputTranslator.h"
#include "render/NGLObjMgr.h"
#include "render/NGlyphSetMgr.h"
#include "render/NRenderer.h"
#include "render/NShaderMgr.h"
#include "render/NTexMgr.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NMenuMgr.h"
#include "physics/NCollisionSpace.h"
#include "presentation/NSubPalMgr.h"

NShutdown* NShutdown::Instance = nullptr;
NShutdown::StepObserver NShutdown::Observer = nullptr;

namespace
{

// Deletes the singleton of class T when it exists.
template <typename T> void Destroy(const char* name)
{
	if (T::Instance == nullptr)
		return;
	if (NShutdown::Observer != nullptr)
		NShutdown::Observer(name);
	T::DestroyInstance();
}

} // namespace

NShutdown::NShutdown()
{
	// The order matters: the save store and definitions hold handles and assets of the managers after
	// them, the renderer releases GL objects before the texture and shader managers go, and the
	// logger outlives everything that may still write a line.
	Destroy<NSerialResource>("NSerialResource");
	Destroy<NDefMgr>("NDefMgr");
	Destroy<NSubPalMgr>("NSubPalMgr");
	Destroy<NMenuMgr>("NMenuMgr");
	Destroy<NCollisionSpace>("NCollisionSpace");
	Destroy<NGlyphSetMgr>("NGlyphSetMgr");
	// Handles destroyed from here on must not make a new table.
	NHandleTable::bShutDown = true;
	Destroy<NHandleTable>("NHandleTable");
	Destroy<NGLObjMgr>("NGLObjMgr");
	Destroy<NRenderer>("NRenderer");
	Destroy<NAudioMgr>("NAudioMgr");
	Destroy<NStringMgr>("NStringMgr");
	Destroy<NInputRecorder>("NInputRecorder");
	Destroy<NTickableManager>("NTickableManager");
	Destroy<NHashedStringTable>("NHashedStringTable");
	Destroy<NControlConfig>("NControlConfig");
	Destroy<NInputHandler>("NInputHandler");
	Destroy<NInputTranslator>("NInputTranslator");
	Destroy<NTexMgr>("NTexMgr");
	Destroy<NShaderMgr>("NShaderMgr");
	Destroy<NStreamMgr>("NStreamMgr");
	Destroy<NSubroutineMgr>("NSubroutineMgr");
	Destroy<NLogger>("NLogger");
	Destroy<NLocMgr>("NLocMgr");
	Destroy<NLangMgr>("NLangMgr");
	Destroy<NSteamworks>("NSteamworks");
	Destroy<NConfigFile>("NConfigFile");
	Destroy<NThreadTagger>("NThreadTagger");
	SDL_Quit();
}
