#include "render/NRenderer.h"

#include <GL/glew.h>
#include <SDL.h>

#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "render/NRenderTarget.h"
#include "render/NResource.h"
#include "render/NShaderMgr.h"

NRenderer* NRenderer::Instance = nullptr;

NRenderer* NRenderer::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NRenderer();
	return Instance;
}

void NRenderer::DestroyInstance()
{
	// Instance stays set while the destructor's deinit runs (what it releases may still reach the
	// renderer through GetInstance); the destructor clears it.
	delete Instance;
	Instance = nullptr;
}

NRenderer::NRenderer()
{
	// The render cache starts cleared (its member initialisers); the stacks keep their storage.
	TargetStack.setNoShrink(true);
	ViewportStack.setNoShrink(true);
}

NRenderer::~NRenderer()
{
	deinit();
	if (Instance == this)
		Instance = nullptr;
}

// Reports a failed start-up once: a developer log line and an error box for the player.
static bool FailInit(const char* what, const char* detail)
{
	NLogDevErrorf("NRenderer::init: %s (%s)", what, detail ? detail : "");
	char message[512];
	snprintf(message, sizeof(message), "The renderer could not start.\n\n%s\n\n%s", what, detail ? detail : "");
	NMessageBox::Show(message, "Renderer Error", NMessageBoxStyle_Error);
	return false;
}

bool NRenderer::init(SDL_Window* window, int& width, int& height, bool&, NUtilVector<NHashedString>&)
{
	if (bInitialised)
		return true;
	if (window == nullptr)
		return FailInit("No window to render into.", "null window");

	// The renderer draws with the alpha test and without vertex array objects, so it asks for a
	// compatibility context.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
	SDL_GLContext context = SDL_GL_CreateContext(window);
	if (context == nullptr)
		return FailInit("Could not create an OpenGL context.", SDL_GetError());
	if (SDL_GL_MakeCurrent(window, context) != 0)
	{
		FailInit("Could not make the OpenGL context current.", SDL_GetError());
		SDL_GL_DeleteContext(context);
		return false;
	}
	glewExperimental = GL_TRUE;
	GLenum glewResult = glewInit();
	// GLEW reports a missing GLX display on systems where the entry points still load; only a
	// failure to find the GL version is fatal.
	if (glewResult != GLEW_OK && glewResult != GLEW_ERROR_NO_GLX_DISPLAY)
	{
		FailInit("Could not load the OpenGL entry points.",
		         reinterpret_cast<const char*>(glewGetErrorString(glewResult)));
		SDL_GL_MakeCurrent(window, nullptr);
		SDL_GL_DeleteContext(context);
		return false;
	}
	if (!GLEW_VERSION_2_0 || glCreateProgram == nullptr)
	{
		FailInit("OpenGL 2.0 with GLSL is required.", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
		SDL_GL_MakeCurrent(window, nullptr);
		SDL_GL_DeleteContext(context);
		return false;
	}
	// glewInit may leave an error flag behind; start clean.
	while (glGetError() != GL_NO_ERROR)
	{
	}

	Window = window;
	GLContext = context;
	// Render targets larger than either limit cannot be built; their makers check this first.
	GLint maxTexture = 0, maxRenderbuffer = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
	glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
	MaxRenderTargetSize = maxTexture < maxRenderbuffer ? maxTexture : maxRenderbuffer;
	NLog("setParams");
	NLog("setDefaultState");
	setDefaultState();
	NLog("init succeeded");

	BackBufferWidth = width;
	BackBufferHeight = height;
	RenderWidth = width;
	RenderHeight = height;
	bInitialised = true;
	CreateRootPass();
	return true;
}

void NRenderer::reset(SDL_Window* window, int& width, int& height, bool&)
{
	Window = window;
	if (!bDeviceLost)
	{
		for (uint32_t i = 0; i < PreResetCallbacks.Count; ++i)
			if (PreResetCallbacks.Data[i])
				PreResetCallbacks.Data[i]();
	}
	bDeviceLost = false;

	NShaderMgr::GetInstance()->OnLostDevice();
	ReleaseDynamicResources();
	// A target keeps its GL objects while its size stays: the context survives a reset, so building
	// the same surface again would only zero-fill it once more (start-up resets twice).
	NUtilVector<NRenderTarget*> rebuilt;
	for (uint32_t i = 0; i < RenderTargets.Count; ++i)
	{
		NRenderTarget* target = RenderTargets.Data[i];
		// A deferred target is built at its size of the moment when it is first needed.
		if (target->bDeferred)
			continue;
		if (target->RenderTarget != nullptr && target->BuiltWidth == target->Width &&
		    target->BuiltHeight == target->Height)
			continue;
		target->free(true);
		rebuilt.push(target);
	}
	NShaderMgr::GetInstance()->OnLostDevice();
	NShaderMgr::GetInstance()->OnResetDevice();
	setDefaultState();
	for (uint32_t i = 0; i < rebuilt.Count; ++i)
		rebuilt.Data[i]->initTarget(gNullStr, true);
	TryRenewDynamicResourcesAndFullscreen();
	BoundVertexBuffer = nullptr;
	BoundIndexBuffer = nullptr;
	if (!bDeviceLost)
	{
		for (uint32_t i = 0; i < PostResetCallbacks.Count; ++i)
			if (PostResetCallbacks.Data[i])
				PostResetCallbacks.Data[i]();
	}
	BackBufferWidth = width;
	BackBufferHeight = height;
	RenderWidth = width;
	RenderHeight = height;
}

void NRenderer::deinit()
{
	if (GLContext == nullptr)
	{
		Window = nullptr;
		return;
	}
	DestroyAllAssets();
	SDL_GL_MakeCurrent(nullptr, nullptr);
	SDL_GL_DeleteContext(static_cast<SDL_GLContext>(GLContext));
	GLContext = nullptr;
	Window = nullptr;
	bInitialised = false;
}

void NRenderer::Begin()
{
	if (!bInFrame && bReadyToBegin)
	{
		bReadyToBegin = false;
		bInFrame = true;
	}
}

void NRenderer::End()
{
	bInFrame = false;
}

void NRenderer::Present()
{
	if (bInFrame)
		return;
	bReadyToBegin = true;
	if (Window != nullptr && GLContext != nullptr)
		SDL_GL_SwapWindow(Window);
}

void NRenderer::SetLostDevice(bool lost)
{
	if (lost && !bDeviceLost)
	{
		for (uint32_t i = 0; i < LostDeviceCallbacks.Count; ++i)
			if (LostDeviceCallbacks.Data[i])
				LostDeviceCallbacks.Data[i]();
	}
	bDeviceLost = lost;
}

void NRenderer::RegisterDynamicResource(NResource* resource)
{
	DynamicResources.pushUniqueElement(resource);
}

void NRenderer::UnregisterDynamicResource(NResource* resource)
{
	DynamicResources.eraseElement(resource);
}

void NRenderer::ReleaseDynamicResources()
{
	for (uint32_t i = 0; i < DynamicResources.Count; ++i)
		DynamicResources.Data[i]->ReleaseDynamic();
}

void NRenderer::RenewDynamicResources()
{
	// Resources may register themselves while renewing; the count is read again each time.
	for (uint32_t i = 0; i < DynamicResources.Count; ++i)
		DynamicResources.Data[i]->RenewDynamic();
}

void NRenderer::TryRenewDynamicResourcesAndFullscreen()
{
	NLog("BEGIN NRenderer::TryRenewDynamicResourcesAndFullscreen");
	if (!bDeviceLost)
	{
		NLog("!bDeviceLost, calling RenewDynamicResources");
		RenewDynamicResources();
		NLog("Finished calling RenewDynamicResources");
	}
	NLog("END NRenderer::TryRenewDynamicResourcesAndFullscreen");
}

void NRenderer::setDefaultState()
{
	glFrontFace(GL_CCW);
	glCullFace(GL_BACK);
	glEnable(GL_CULL_FACE);
	glDepthMask(GL_TRUE);
	glEnable(GL_DEPTH_TEST);
	glEnable(GL_SCISSOR_TEST);
}

void NRenderer::restoreBackBuffer()
{
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	RenderWidth = BackBufferWidth;
	RenderHeight = BackBufferHeight;
	glViewport(0, 0, BackBufferWidth, BackBufferHeight);
	glScissor(0, 0, BackBufferWidth, BackBufferHeight);
}

const char* GLGetErrorString(unsigned code)
{
	switch (code)
	{
	case 0:
		return "GL_NO_ERROR";
	case 0x0500:
		return "GL_INVALID_ENUM";
	case 0x0501:
		return "GL_INVALID_VALUE";
	case 0x0502:
		return "GL_INVALID_OPERATION";
	case 0x0503:
		return "GL_STACK_OVERFLOW";
	case 0x0504:
		return "GL_STACK_UNDERFLOW";
	case 0x0505:
		return "GL_OUT_OF_MEMORY";
	default:
		return "Unknown GL error code";
	}
}

const char* GLGetErrorDescription(unsigned code)
{
	switch (code)
	{
	case 0:
		return "No error has been recorded. The value of this symbolic constant is guaranteed to be zero.";
	case 0x0500:
		return "An unacceptable value is specified for an enumerated argument. The offending function is ignored, "
		       "having no side effect other than to set the error flag.";
	case 0x0501:
		return "A numeric argument is out of range. The offending function is ignored, having no side effect other "
		       "than to set the error flag.";
	case 0x0502:
		return "The specified operation is not allowed in the current state. The offending function is ignored, "
		       "having no side effect other than to set the error flag.";
	case 0x0503:
		return "This function would cause a stack overflow. The offending function is ignored, having no side "
		       "effect other than to set the error flag.";
	case 0x0504:
		return "This function would cause a stack underflow. The offending function is ignored, having no side "
		       "effect other than to set the error flag.";
	case 0x0505:
		return "There is not enough memory left to execute the function. The state of OpenGL is undefined, except "
		       "for the state of the error flags, after this error is recorded.";
	default:
		return "Unknown GL error";
	}
}

const char* Vorn_Renderer_Info::GetConfigString()
{
	return "Vorn Renderer:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
