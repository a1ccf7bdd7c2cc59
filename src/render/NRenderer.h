#pragma once

#include <cstdint>
#include <cstdio>

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NRTTIBase.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "render/NRenderViewport.h"
#include "render/NShaderParam.h"
#include "render/NTextureFormat.h"
#include "render/NVertStr.h"

struct SDL_Window;
class NGLObjectTechnique;
class NGLObjectTechniquePass;
class NImage;
class NIndBuf;
class NMat4;
class NMaterialInterface;
class NMesh;
class NPostMaterial;
class NRenderGroup;
class NRenderPassInterface;
class NRenderPass_Subpasses;
class NRenderTarget;
class NRenderable;
class NRenderableInst;
class NRenderableInterface;
class NResource;
class NShader;
class NTechnique;
class NTexture;
class NVec4;
class NVertBuf;

// The engine's single OpenGL back end: one GL context bound to the game window, the GPU resources
// behind opaque handles (NGLObject wrappers listed in NGLObjMgr), GLSL shader sets with their
// render and sampler states, and the walk of the render-pass tree each frame.
// Main thread only: every operation issues GL calls on the context init made current.
class NRenderer
{
public:
	typedef void (*Callback)();

	// The renderer; constructed on first use. Never null.
	static NRenderer* GetInstance();
	// Deletes the renderer (deinit releases its device) and clears Instance; nothing when none exists.
	static void DestroyInstance();
	static NRenderer* Instance;

	NRenderer();
	// deinit().
	~NRenderer();
	NRenderer(const NRenderer&) = delete;
	NRenderer& operator=(const NRenderer&) = delete;

	// ---- Device and frame lifecycle ----

	// Creates a GL context for the window, makes it current, loads the GL entry points and applies
	// the default state; then sets the back-buffer and render size and creates the root pass.
	// On any failure logs a "Dev Error: " line, shows an error box and returns false, leaving the
	// renderer uninitialised. The bool and the list are neither read nor written.
	[[nodiscard]] bool init(SDL_Window* window, int& width, int& height, bool& vsync, NUtilVector<NHashedString>& caps);
	// Device reset: pre-reset callbacks (unless the device is lost), dynamic resources released,
	// render targets rebuilt, default state, resources renewed, post-reset callbacks, new size.
	void reset(SDL_Window* window, int& width, int& height, bool& vsync);
	// DestroyAllAssets steps, then releases and deletes the GL context.
	void deinit();
	bool IsInitialised() const { return bInitialised; }

	// Frame bracket: the flags decide only whether Present swaps.
	void Begin();
	void End();
	// Swaps the window's buffers unless a frame is open.
	void Present();

	// Setting the flag calls every lost-device callback once (not again while it stays set).
	void SetLostDevice(bool lost);

	// Appends the resource unless it is listed.
	void RegisterDynamicResource(NResource* resource);
	// Removes it if listed, keeping the others' order.
	void UnregisterDynamicResource(NResource* resource);
	void ReleaseDynamicResources();
	void RenewDynamicResources();
	void TryRenewDynamicResourcesAndFullscreen();

	// Deletes the managed post materials and quads (with each quad's buffers).
	void DestroyAllManagedAssets();
	// Root pass, render targets, passes, groups, managed assets.
	void DestroyAllAssets();
	// The root pass "__Vorn_Root_Pass" (visible, no parent, no sub-passes); made by init.
	void CreateRootPass();
	// Front face CCW, back faces culled, depth writes and test on, scissor test on.
	void setDefaultState();
	// Binds the window's framebuffer and sets viewport and scissor to the back buffer.
	void restoreBackBuffer();

	// Kept for the device interface; they do nothing.
	void TestCaps(unsigned&, NUtilVector<NHashedString>&) {}
	void setParams(SDL_Window*, int&, int&, bool&) {}
	void validateDispMode(int&, int&) {}
	void HACK_HandleSteamOverlayJank() {}
	void saveBackBuffer() {}
	void freeBackBuffer() {}
	void makeDefaultDepthStencilSurface(int) {}
	void saveDepthStencilSurface() {}
	void restoreDepthStencilSurface() {}
	void freeDepthStencilSurface() {}
	void createEventQuery() {}
	void freeEventQuery() {}
	void ClearTextureBindings() {}

	// ---- Clears (within the scissor rectangle; every write mask is restored afterwards) ----

	// Colour and/or depth; stencil is cleared to 0 together with depth. During a frame walk a part
	// whose target already holds that value everywhere (cleared whole to it, nothing drawn since) is
	// not issued again.
	void clearInternal(bool bColor, bool bDepth, NColor8 colour, float depth);
	void clear(NColor8 colour, float depth);
	void clearColor(NColor8 colour);
	void clearDepth(float depth);

	// ---- Buffers (each leaves no buffer bound) ----

	// A GL array buffer of size bytes, dynamic or static draw. The second flag is ignored.
	void CreateVertexBuffer(unsigned size, bool dynamic, bool flag, void*& out);
	// Maps the whole buffer (write-only or read-write); offset, size and the last flag are ignored.
	// Null when the handle is null or the map fails (logged).
	void* LockVertexBuffer(void* vb, unsigned offset, unsigned size, bool writeOnly, bool flag);
	void UnlockVertexBuffer(void* vb);
	// Deletes the GL buffer and releases the wrapper; the handle is left as it was.
	void FreeVertexBuffer(void*& vb);
	// A GL element-array buffer; the second flag chooses dynamic or static draw.
	void CreateIndexBuffer(unsigned size, bool flag, bool dynamic, void*& out);
	// Read-write mapping of the whole buffer; null when the handle is null or the map fails (logged).
	void* LockIndexBuffer(void* ib, unsigned offset, unsigned size);
	void UnlockIndexBuffer(void* ib);
	// Nothing for a null handle.
	void FreeIndexBuffer(void*& ib);
	void CreateVertexDeclaration(NVertStr* streams, int count, void*& out);
	void FreeVertexDeclaration(void*& decl);

	// ---- Textures ----

	// The GL internal format of a texture format; -1 (as unsigned) for none or unknown.
	static unsigned GetGLFormat(NTextureFormat format);
	// A 2-D GL texture; levels 1 pins the level range to 0; with a file, each level's data is read
	// from it (a short read makes no texture: out stays null, logged).
	void CreateTexture(int width, int height, NTextureFormat format, int levels, bool flag, void*& out, int& outLevels,
	                   FILE* file, int unitBytes, bool compressed);
	// Reads level back into the wrapper's lock buffer (ARGB8: R, G, B, A per pixel).
	void* LockTexture(void* tex, unsigned level, bool flag);
	// Re-specifies level from the lock buffer and frees it.
	void UnlockTexture(void* tex, unsigned level);
	void FreeTexture(void*& tex);
	// Reads a DDS file through the stream sources. Refused files (unknown format, truncated, not
	// found) make no texture: tex stays null, sizes 0, levels -1, and a line is logged.
	void HandleDDSTexture(const char* path, void*& tex, int& width, int& height, int& levels, bool& cube);
	// Cube maps are stubs.
	void CreateCubeMap(int size, NTextureFormat format, int levels, bool flag, void*& out, int& outLevels);
	void* LockCubeMap(void*, NCubeFace, unsigned, bool) { return nullptr; }
	void UnlockCubeMap(void*, NCubeFace, unsigned) {}
	void FreeCubeMap(void*&) {}
	void CreateTextureWithFormat(int, int, int, void*&, NTextureFormat) {}
	void CreateCubeMapWithFormat(int, int, void*&, NTextureFormat) {}
	// Forward to NTexMgr.
	NTexture* loadTexture(const char* path, NHashedString name, void (*filter)(NImage&));
	NTexture* makeTexture(int width, int height, NTextureFormat format, NHashedString name, bool mips, bool flag,
	                      bool cube);
	NTexture* makeTexture(const NImage& image, NHashedString name, void (*filter)(NImage&));
	void unloadTexture(NHashedString name);

	// ---- Render targets ----

	// Colour texture (one level), framebuffer and depth-stencil renderbuffer; joins the list unless
	// rebuilding. An incomplete framebuffer is logged.
	void initRenderTarget(NRenderTarget* target, void*& renderTarget, void*& texture, void*& depth, bool rebuild);
	// Deletes the three GL objects, clears the handles and, unless keep, leaves the list.
	void freeRenderTarget(NRenderTarget* target, void*& renderTarget, void*& texture, void*& depth, bool keep);
	// Binds the target's framebuffer, takes its size as render size, sets viewport and scissor.
	void setRenderTarget(NRenderTarget* target);
	// Deletes listed targets until the list is empty.
	void DestroyAllRenderTargets();
	// Reads level 0 of the texture (bottom row first) and copies min(bytes, w x h x 4) bytes.
	void CopySurfaceToBuffer(void* texture, NColor8* out, unsigned bytes);
	void CopySurfaceToBuffer(void*, NColor32f*, unsigned) {}
	void CopyBufferToSurface(void*, NColor8*, unsigned) {}
	void CopyBufferToSurface(void*, NColor32f*, unsigned) {}
	void setTextureToTarget(const char*, void*) {}

	// ---- Shader sets ----

	// Builds the set named by name (a ".fxo" name: the last four characters are dropped): its
	// techniques and passes with their state files, each pass keeping its programs' text for
	// BuildPass. handle receives the NGLObjectShader, or null when the description is missing.
	void CompileShader(const char* name, void*& handle);
	// Compiles and links a pending pass's programs (a failure shows the compile or link box) and
	// reflects them into the pass's handles and its shader's mappings; nothing for any other pass.
	void BuildPass(NGLObjectTechniquePass* pass);
	// Deletes the programs and releases every wrapper of the set; nothing for a null handle.
	void FreeShader(void*& handle);
	// Techniques and per-pass wrappers of the set behind handle; the parameter handles, samplers and
	// mappings of each pass already built (a pending pass gets them from BuildPass).
	void getShaderInfo(NShader* shader, NHashedString name, void*& handle);
	// The pass's handle for the exact-case uniform name, or null; builds a pending pass first.
	NGLObjectShaderParamHandle* getShaderParamHandle(NGLObjectTechniquePass* pass, const char* name);
	// The first technique of the shader's set whose name matches without regard to case, or null.
	NGLObjectTechnique* getShaderTechniqueHandle(NShader* shader, const char* name);
	void getShaderParamInfo(NShader*, NHashedString, void*&, const char*, unsigned) {}
	// Forward to NShaderMgr.
	NShader* loadShader(const char* file, NHashedString name);
	void unloadShader(NHashedString name);

	// ---- Selection and states ----

	void setShader(NShader* shader);
	bool IsShaderActive(NShader* shader) const;
	void setTechnique(const void* technique);
	void beginTechnique();
	void endTechnique() {}
	// Builds the pass if pending, uses its program and applies its render states; a pass without a
	// program leaves the current pass null (never drawn).
	void beginPass(unsigned index);
	void endPass();
	void UpdateRenderStates();
	static unsigned GetCompareFunc(NHashedString value);
	static unsigned GetBlendFunc(NHashedString value);
	static unsigned GetFillFunc(NHashedString value);
	static unsigned GetAddressMode(NHashedString value);
	static unsigned GetFilterMode(NHashedString value);
	static bool GetBoolean(NHashedString value);
	// Sets both outputs for "None", "CW" and "CCW"; leaves them as they were for any other word.
	static void GetCullFunc(NHashedString value, unsigned& frontFace, unsigned char& enable);
	static void glToggle(NHashedString value, unsigned capability);
	void UpdateTextureStates(NHashedString sampler, NHashedString texture);
	void setShaderTexture(const void* handle, NHashedString texture);
	void ShaderOnLostDevice(void*) {}
	void ShaderOnResetDevice(void*) {}

	// ---- Shader parameter setters (program in use; nothing for a null handle) ----

	void setShaderInt(const void* handle, int value);
	void setShaderIntArray(const void* handle, int* values, int count);
	void setShaderFloat(const void* handle, float value);
	void setShaderFloatArray(const void* handle, float* values, int count);
	void setShaderVector(const void* handle, const NVec4& value);
	void setShaderVectorArray(const void* handle, NVec4* values, int count);
	void setShaderMatrix(const void* handle, const NMat4& value);
	void setShaderMatrixArray(const void* handle, NMat4* values, int count);
	void setShaderBool(const void* handle, bool value);
	void setShaderBoolArray(const void* handle, bool* values, int count);
	void clearShaderParam(const void*, EShaderParamType) {}

	// ---- Pass execution, groups and registries ----

	void RenderAll();
	void RenderAll_Inner();
	void RA_ClearRenderCache();
	void RA_ActOnPass(NRenderPassInterface* pass);
	void RA_IteratePasses(const NUtilVector<NRenderPassInterface*>& passes);
	void RA_CommitChanges();
	void RA_SetTarget(NRenderTarget* target);
	void RA_UpdateViewport(NRenderViewport viewport);
	void RA_DrawGroup(NRenderGroup* group);
	void RA_AdvanceSimilarRange();
	void RA_DrawTechPass(unsigned passIndex);
	void setVertexBuffer(NVertBuf* vb);
	void setIndexBuffer(NIndBuf* ib);
	void render(int triangles);
	void renderLines(int lines);
	void renderPoints(int points);
	// During a frame walk: true when the target the next draw goes to (the innermost set target)
	// holds colour everywhere, because it was cleared whole to it and nothing has drawn into it since.
	bool IsDrawTargetFilledWith(NColor8 colour) const;
	// During a frame walk: true when the target the next draw goes to holds depth (0 to 1) everywhere,
	// because it was cleared whole to it and nothing has drawn into it since.
	bool IsDrawTargetDepthFilledWith(float depth) const;
	// During a frame walk: true, with the colour, when the render target (not the back buffer) holds one
	// colour everywhere, because it was cleared whole to it and nothing has drawn into it since.
	bool IsTargetFilled(const NRenderTarget* target, NColor8& colour) const;

	NRenderGroup* CreateRenderGroup(NHashedString name);
	NRenderGroup* GetRenderGroup(NHashedString name);
	void DestroyRenderGroup(NHashedString name);
	void AddRenderableToRenderGroup(NRenderableInterface* renderable, NHashedString group);
	void RemoveRenderableFromRenderGroup(NRenderableInterface* renderable, NHashedString group);
	void RemoveRenderableFromAll(NRenderableInterface* renderable);
	NRenderableInterface* ExpectSingleItemInGroup(NHashedString group);
	void AddGroupToRenderPass(NHashedString group, NHashedString pass);
	void RemoveGroupFromRenderPass(NHashedString group, NHashedString pass);
	// Finds or makes the pass of that name in the pass map. The null or empty name is replaced by a
	// fresh automatic name ("__Vorn_AUTO_PASS_%08x"). A pass of that name that IsA T is returned
	// unchanged; one of another kind gives null; otherwise a new T is stored under the name.
	template <class T> T* CreateRenderPass(NHashedString name);
	// The pass of that name when it exists and IsA T; null otherwise. Never creates.
	template <class T> T* GetRenderPass(NHashedString name);
	// The pass of that name, of any kind; null when there is none.
	NRenderPassInterface* FindRenderPass(NHashedString name);
	// Whether pass is not null and IsA className.
	static bool PassIsA(NRenderPassInterface* pass, NHashedString className);
	// The next automatic pass name; the counter is process-wide and only grows.
	static NHashedString MakeAutoPassName();
	static uint32_t AutoPassNameCounter;
	void DestroyRenderPass(NHashedString name);
	void DestroyAllRenderPasses();
	void DestroyAllRenderGroups();
	void AddManagedQuad(NMesh* quad);
	void AddManagedMaterial(NPostMaterial* material);
	void RemoveManagedQuad(NMesh* quad);
	void RemoveManagedMaterial(NPostMaterial* material);

	// ---- Device state ----

	SDL_Window* Window = nullptr;
	// The SDL_GLContext.
	void* GLContext = nullptr;
	// Passes of the current technique.
	unsigned PassCount = 0;
	bool bDeviceLost = false;
	// The largest width or height a render target may have (the smaller of GL's texture and
	// renderbuffer limits); 0 until init has read them.
	int MaxRenderTargetSize = 0;
	bool bInitialised = false;
	bool bInFrame = false;
	bool bReadyToBegin = true;
	int BackBufferWidth = 0;
	int BackBufferHeight = 0;
	// Size of the current draw surface: the back buffer or the active render target.
	int RenderWidth = 0;
	int RenderHeight = 0;
	// Of the vertex and index buffer last bound for drawing.
	int BoundVertexCount = 0;
	int BoundIndexCount = 0;
	NVertBuf* BoundVertexBuffer = nullptr;
	NIndBuf* BoundIndexBuffer = nullptr;
	// Selection state: NGLObjectShader, NGLObjectTechnique, NGLObjectTechniquePass.
	void* CurrentShaderSet = nullptr;
	NGLObjectTechnique* CurrentTechnique = nullptr;
	NGLObjectTechniquePass* CurrentPass = nullptr;
	NUtilVector<Callback> PreResetCallbacks;
	NUtilVector<Callback> PostResetCallbacks;
	NUtilVector<Callback> LostDeviceCallbacks;
	// Every initialised render target (owned).
	NUtilVector<NRenderTarget*> RenderTargets;
	// While set, a new render target gets its GL objects when it is first drawn into, sampled or read
	// back, not when it is made (the render path sets it while it makes its targets, so a target the
	// picture never draws costs no memory).
	bool bDeferTargetBuild = false;
	// Queued text is consumed by drawing while set; set by the constructor and every RenderAll.
	bool bTextQueueConsumed = true;
	bool bDumpTargets = false;
	int DumpCounter = 0;
	// "__Vorn_Root_Pass"; null until init. Owned; not in the pass map.
	NRenderPass_Subpasses* RootPass = nullptr;
	NUtilMap<NRenderPassInterface*, NHashedString> PassMap;
	NUtilMap<NRenderGroup*, NHashedString> GroupMap;
	NUtilVector<NMesh*> ManagedQuads;
	NUtilVector<NPostMaterial*> ManagedMaterials;
	NUtilVector<NResource*> DynamicResources;

	// ---- Render cache (reset by RA_ClearRenderCache) ----

	// The target the last pass drew into (null: the back buffer); kept after the frame, cleared when
	// that target is deleted.
	NRenderTarget* CurrentTarget = nullptr;
	NShader* CachedShader = nullptr;
	NTechnique* CachedTechnique = nullptr;
	NGLObjectTechnique* CachedTechniqueHandle = nullptr;
	NMaterialInterface* LastMaterialTemplate = nullptr;
	NRenderable* LastRenderableTemplate = nullptr;
	NRenderableInterface* CurrentRenderable = nullptr;
	NRenderable* CurrentRenderableTemplate = nullptr;
	NRenderableInst* CurrentRenderableInstance = nullptr;
	NMaterialInterface* CurrentMaterial = nullptr;
	NMaterialInterface* CurrentMaterialTemplate = nullptr;
	NMaterialInterface* CurrentMaterialInstance = nullptr;
	NTechnique* RangeTechnique = nullptr;
	NGLObjectTechnique* RangeTechniqueHandle = nullptr;
	NShader* RangeShader = nullptr;
	NHashedString PassName;
	NRenderViewport CurrentViewport;
	NUtilVector<NRenderableInterface*>* DrawRange = nullptr;
	int RangeStart = 0;
	int RangeEnd = 0;
	NUtilVector<NRenderTarget*> TargetStack;
	NUtilVector<NRenderViewport> ViewportStack;
	bool bTargetDirty = false;
	bool bViewportDirty = false;

	// What a frame walk knows a target holds everywhere (null target: the back buffer): set by a clear
	// of the whole target, dropped by any draw into it. Kept only while bTrackClears (within RenderAll).
	struct NKnownFill
	{
		const NRenderTarget* Target = nullptr;
		bool bColor = false;
		NColor8 Color;
		bool bDepth = false;
		float Depth = 1.0f;
	};
	NUtilVector<NKnownFill> KnownFills;
	bool bTrackClears = false;
	NKnownFill* FindKnownFill(const NRenderTarget* target);
	// The known fill of the target draws go to now (the top of the target stack); null outside a frame
	// walk or when nothing is known of it.
	const NKnownFill* DrawTargetKnownFill() const;
	void ForgetKnownFill(const NRenderTarget* target);
	// Whether a draw call may go to GL now: always outside a frame walk; within one only inside a
	// begun technique pass, and then the drawn target's known fill is forgotten.
	bool DrawInsideWalk();
};

template <class T> T* NRenderer::CreateRenderPass(NHashedString name)
{
	if (name == gNullStr || name == gEmptyStr)
		name = MakeAutoPassName();
	if (NRenderPassInterface* existing = FindRenderPass(name))
		return PassIsA(existing, T::StaticGetClassName()) ? static_cast<T*>(existing) : nullptr;
	T* pass = new T(EEnforcement_None);
	pass->Name = name;
	PassMap.insert(pass, name);
	return pass;
}

template <class T> T* NRenderer::GetRenderPass(NHashedString name)
{
	NRenderPassInterface* existing = FindRenderPass(name);
	if (!PassIsA(existing, T::StaticGetClassName()))
		return nullptr;
	return static_cast<T*>(existing);
}

// The enumerator name of a GL error code ("Unknown GL error code" for others).
const char* GLGetErrorString(unsigned code);
// A sentence describing a GL error code ("Unknown GL error" for others).
const char* GLGetErrorDescription(unsigned code);

// The renderer library's build string.
class Vorn_Renderer_Info
{
public:
	static const char* GetConfigString();
};
