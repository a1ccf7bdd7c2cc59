/*
 * Turns a shader name into a tree of techniques and passes, builds a pass's GL program when it is
 * first needed, and takes the tree down again. CompileShader reads the XML description and the
 * files of the passes but makes no program; getShaderInfo then ties the tree to an NShader and
 * gives each pass a parameter-set wrapper. BuildPass compiles and links, and has ReflectPass fill
 * the handles and mappings that parameter setting works from. The objects of the tree are pushed
 * to NGLObjMgr as they are made and go back through it in FreeShader.
 */
#include "render/NRenderer.h"

#include <GL/glew.h>

#include <cstdlib>
#include <cstring>

#include "core/NLog.h"
#include "core/NMessageBox.h"
#include "core/NString.h"
#include "core/NStringMgr.h"
#include "data/NINIFile.h"
#include "data/NXMLFile.h"
#include "render/NGLObjMgr.h"
#include "render/NGLObject.h"
#include "render/NGLObjectTechniquePass.h"
#include "render/NRendererFiles.h"
#include "render/NShader.h"
#include "render/NShaderMgr.h"
#include "render/NShaderParam.h"

namespace
{

// The value of the element's "name" attribute (attribute name in any case; the last one counts).
NString GetNameAttribute(const NXMLTree* tree)
{
	NString name;
	for (uint32_t i = 0; i < tree->Attributes.Count; ++i)
	{
		const NXMLAttribute* attribute = tree->Attributes.Data[i];
		// Here ^ tests for equal text without regard to case. With no match the name stays empty,
		// which CompileShader takes as a reason to skip the technique or pass.
		if (attribute != nullptr && (attribute->Name ^ "name"))
			name = attribute->Value;
	}
	return name;
}

// Compiles one GL shader; on failure shows the compile box with the info log. Returns the shader name.
GLuint CompileOne(GLenum kind, const char* source, int length, const char* fileName, const char* technique,
                  const char* pass)
{
	GLuint shader = glCreateShader(kind);
	const GLchar* sources[1] = {source};
	// The length is passed explicitly, so the source text need not end in a zero byte.
	const GLint lengths[1] = {length};
	glShaderSource(shader, 1, sources, lengths);
	glCompileShader(shader);
	GLint status = GL_FALSE;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
	if (status != GL_TRUE)
	{
		GLint logLength = 0;
		glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
		// The buffer is zeroed and at least one byte long, so the message still gets a valid,
		// empty string when the driver has no log.
		char* log = new char[logLength > 0 ? logLength + 1 : 1]();
		if (logLength > 0)
			glGetShaderInfoLog(shader, logLength + 1, nullptr, log);
		const char* format =
		    kind == GL_VERTEX_SHADER
		        ? "Error in vertex shader compilation.\n\nSource file: %s\nTechnique: %s\nPass: %s\n\n%s"
		        : "Error in pixel shader compilation.\n\nSource file: %s\nTechnique: %s\nPass: %s\n\n%s";
		NMessageBox::Show(Text(format, fileName, technique, pass, log), "GLSL Shader Compile Error",
		                  NMessageBoxStyle_Error);
		delete[] log;
	}
	// The name is returned after a failed compile as well. BuildPass then goes on to link, which
	// fails in turn and shows a second box with the linker's log.
	return shader;
}

// Everything of one pass's files, read whole.
struct NPassFiles
{
	NString VSName, PSName, StateName;
	char* VS = nullptr;
	char* PS = nullptr;
	char* State = nullptr;
	// A length is -1 until its file has been read.
	int VSLength = -1, PSLength = -1, StateLength = -1;

	~NPassFiles()
	{
		// Frees whatever is still held when the loop in CompileShader leaves the pass, on the
		// early continue too. A buffer handed to another owner must be set to null here first, or
		// it would be freed twice.
		delete[] VS;
		delete[] PS;
		delete[] State;
	}
};

// Reads the built program's active uniforms, samplers and declared uniforms into the pass's
// parameter handles and wrapper's mappings.
void ReflectPass(NGLObjectTechniquePass* pass, NShaderParamSetWrapper* wrapper)
{
	NGLObjMgr* manager = NGLObjMgr::GetInstance();
	const NHashedString textureKey("Texture", true);
	const NHashedString uniformsSection("Uniforms", true);
	const GLuint program = pass->GLName;

	// Active uniforms, under their names exactly as the GL reports them ("a[0]" for arrays).
	GLint uniformCount = 0;
	glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
	for (GLint k = 0; k < uniformCount; ++k)
	{
		char uniformName[64] = {};
		GLint size = 0;
		GLenum type = 0;
		glGetActiveUniform(program, static_cast<GLuint>(k), sizeof(uniformName), nullptr, &size, &type, uniformName);
		const GLint location = glGetUniformLocation(program, uniformName);
		// An active uniform can lack a location, as GL's built-in ones do. No setter could reach
		// it, so it gets no handle.
		if (location == -1)
			continue;
		NGLObjectShaderParamHandle* param = new NGLObjectShaderParamHandle();
		// For a parameter, GLName holds the uniform location instead of an object name. Type is
		// kept because setShaderVector and setShaderMatrix pick their GL call by it.
		param->GLName = static_cast<uint32_t>(location);
		param->Index = k;
		param->Size = size;
		param->Type = type;
		manager->Objects.push(param);
		pass->ParamHandles.insert(param, NHashedString(uniformName, true));
	}

	// Samplers, in the key order of the texture-state map; units count from 0 in every pass.
	int unit = 0;
	for (NUtilMapIter<NUtilMap<NHashedString, NHashedString>, NHashedString> it(pass->TextureStates); it.IsValid();
	     it.next())
	{
		const NHashedString samplerName = it.GetKey();
		const NHashedString* textureValue = it.GetValue()(textureKey);
		const NHashedString textureName = textureValue != nullptr ? *textureValue : gNullStr;
		// ParamHandles mixes two kinds of entry: uniforms under their GL names, and textures under
		// the name the state file gives. Samplers that read the same texture share one entry, so
		// the second sampler finds the handle made for the first.
		NGLObjectShaderParamHandle* existing = pass->ParamHandles[textureName];
		NGLObjectShaderTextureParamHandle* textureParam = nullptr;
		if (existing == nullptr)
		{
			textureParam = new NGLObjectShaderTextureParamHandle();
			manager->Objects.push(textureParam);
			pass->ParamHandles.insert(textureParam, textureName);
		}
		else
			textureParam = dynamic_cast<NGLObjectShaderTextureParamHandle*>(existing);
		if (textureParam == nullptr)
		{
			// The state file names a uniform of the program as a texture parameter.
			NLogDevErrorf("sampler '%s' reads texture '%s', which is a uniform of the program", samplerName.getString(),
			              textureName.getString());
			continue;
		}
		const char* samplerText = samplerName.getString();
		// A sampler that the linker dropped has no location and takes no unit, so the units have
		// no gaps: if the second of three samplers is unused, the first gets unit 0 and the third
		// gets unit 1. The texture entry made above stays, only without this sampler in its list.
		if (samplerText == nullptr || glGetUniformLocation(program, samplerText) == -1)
			continue;
		NGLObjectShaderParamHandle* samplerParam = pass->ParamHandles[samplerName];
		if (samplerParam == nullptr)
			continue;
		NGLObjectSampler* sampler = new NGLObjectSampler();
		sampler->TextureUnit = unit;
		sampler->Name = samplerName;
		manager->Objects.push(sampler);
		samplerParam->Sampler = sampler;
		// setShaderTexture walks this list, so setting a texture once reaches each sampler that
		// reads it.
		textureParam->Samplers.push(samplerParam);
		++unit;
	}

	// Declared uniforms: "type,count,scope".
	const NUtilMap<NString, NHashedString>* uniforms = pass->State->Sections(uniformsSection);
	// Without the section the pass keeps its handles but adds no mappings to the wrapper.
	if (uniforms == nullptr)
		return;
	for (NUtilMapIter<NString, NHashedString> it(*uniforms); it.IsValid(); it.next())
	{
		const char* key = it.GetKey().getString();
		NUtilVector<NString> fields;
		it.GetValue().Split(NString(","), fields);
		// Fields after the third are ignored. A count that is not a number becomes 0 through
		// strtol and does not cause a skip.
		if (fields.Count < 3 || key == nullptr)
		{
			NLogDevErrorf("uniform '%s' of pass '%s' needs type, count and scope; skipped", key ? key : "",
			              pass->Name.getString());
			continue;
		}
		const EShaderParamType type = GetShaderParamTypeFromWord(fields.Data[0].getString());
		const char* countText = fields.Data[1].getString();
		const int count = countText != nullptr ? static_cast<int>(strtol(countText, nullptr, 10)) : 0;
		const EParamScope scope = GetParamScopeFromWord(fields.Data[2].getString());
		// A uniform missing from the linked program gets no mapping. Textures are let through
		// regardless, because their names come from the state file and need not be uniforms of the
		// program.
		if (glGetUniformLocation(program, key) != -1 || type == SPT_TEXTURE)
			wrapper->Sets[scope]->Mappings.push(new NShaderParamMapping(key, pass, type, count));
	}
}

} // namespace

// Builds the technique and pass tree for a shader name in two steps: first the objects from the
// XML description, then the files of each pass. The handle stays null when the name is too short
// or the description cannot be read; otherwise it is set, even if some passes lack files. No GL
// call is made here, as compiling is left to BuildPass.
void NRenderer::CompileShader(const char* name, void*& handle)
{
	handle = nullptr;
	const int nameLength = name != nullptr ? static_cast<int>(strlen(name)) : 0;
	if (nameLength <= 4)
	{
		NLogDevErrorf("shader name '%s' is too short to hold a base name and extension", name ? name : "");
		return;
	}
	// The last four characters are cut off as the extension, whatever they are: "Blur.fxo" has 8
	// characters, leaves "Blur" and leads to "Blur_GLSL.xml". A name of exactly four characters
	// would leave nothing, hence the check above.
	const NString base(name, nameLength - 4);
	const NString descriptionName = base + "_GLSL.xml";

	char* description = nullptr;
	int descriptionLength = -1;
	if (!RendererReadFile(descriptionName.getString(), description, descriptionLength))
		return;

	NGLObjectShader* shader = new NGLObjectShader();
	NGLObjMgr::GetInstance()->Objects.push(shader);

	NUtilVector<NXMLTree*> trees;
	NXMLFile::ParseTreesFromText(trees, description, descriptionLength, nullptr);
	delete[] description;

	for (uint32_t t = 0; t < trees.Count; ++t)
	{
		const NXMLTree* tree = trees.Data[t];
		if (tree == nullptr || !(tree->Name ^ "technique"))
			continue;
		const NString techniqueName = GetNameAttribute(tree);
		if (techniqueName.IsEmpty())
		{
			// Its passes have no technique to live in; they are left out.
			NLogDevErrorf("'%s': a technique without a name is skipped with its passes", descriptionName.getString());
			continue;
		}
		NGLObjectTechnique* technique = new NGLObjectTechnique();
		technique->Name = techniqueName;
		NGLObjMgr::GetInstance()->Objects.push(technique);
		// The technique is listed both in the manager and in the shader. The order of this list is
		// the order of the description, and lookups by index or by first match depend on it.
		shader->Techniques.push(technique);
		for (uint32_t c = 0; c < tree->Children.Count; ++c)
		{
			const NXMLTree* child = tree->Children.Data[c];
			if (child == nullptr || !(child->Name ^ "pass"))
				continue;
			const NString passName = GetNameAttribute(child);
			// An unnamed pass gets no object at all, so the passes after it move up one index.
			// This differs from a named pass with missing files, which keeps its place.
			if (passName.IsEmpty())
				continue;
			NGLObjectTechniquePass* pass = new NGLObjectTechniquePass();
			pass->Name = passName;
			NGLObjMgr::GetInstance()->Objects.push(pass);
			technique->Passes.push(pass);
		}
	}
	for (uint32_t t = 0; t < trees.Count; ++t)
		delete trees.Data[t];
	trees.free();

	// The passes are filled in only now, from the finished tree; the XML trees are no longer
	// needed for it.
	for (uint32_t t = 0; t < shader->Techniques.Count; ++t)
	{
		NGLObjectTechnique* technique = shader->Techniques.Data[t];
		const char* techniqueText = technique->Name.getString();
		for (uint32_t p = 0; p < technique->Passes.Count; ++p)
		{
			NGLObjectTechniquePass* pass = technique->Passes.Data[p];
			const char* passText = pass->Name.getString();
			// The three file names share this prefix. Base "Blur", technique "Main" and pass "P0"
			// give "Blur_Main_P0_VS.glsl", "Blur_Main_P0_PS.glsl" and "Blur_Main_P0_State.ini".
			const NString prefix = base + "_" + technique->Name + "_" + pass->Name;
			NPassFiles files;
			files.VSName = prefix + "_VS.glsl";
			files.PSName = prefix + "_PS.glsl";
			files.StateName = prefix + "_State.ini";
			const bool haveVS = RendererReadFile(files.VSName.getString(), files.VS, files.VSLength);
			const bool havePS = RendererReadFile(files.PSName.getString(), files.PS, files.PSLength);
			const bool haveState = RendererReadFile(files.StateName.getString(), files.State, files.StateLength);
			// All three files are tried before this test, but the message names just the first one
			// missing, in the order vertex, pixel, state.
			if (!haveVS || !havePS || !haveState)
			{
				// The pass keeps its place, so later pass indices stay right, but has no program.
				NLogDevErrorf("shader '%s' technique '%s' pass '%s' is not built: '%s' is missing", name, techniqueText,
				              passText,
				              (!haveVS   ? files.VSName
				               : !havePS ? files.PSName
				                         : files.StateName)
				                  .getString());
				pass->ParseStateFile(nullptr, 0);
				continue;
			}

			// Parsing goes first, since the Build calls take no input and work from what the pass
			// already holds.
			pass->ParseStateFile(files.State, files.StateLength);
			pass->BuildAttributeMap();
			pass->BuildRenderStateMap();
			pass->BuildTextureStateMap();
			// The programs are compiled when the pass is first used: a set's techniques for other
			// render paths, settings or screens cost nothing until one of them draws.
			pass->KeepSources(technique->Name, files.VSName, files.VS, files.VSLength, files.PSName, files.PS,
			                  files.PSLength);
			// The pass now owns both source buffers, so they are cleared here to keep the
			// destructor of files from freeing them. The state text is not handed over and is
			// freed at the end of this round.
			files.VS = nullptr;
			files.PS = nullptr;
		}
	}
	// A description without passes gives the empty shader rather than nothing.
	handle = shader;
}

// Releases a whole tree from the inside out: samplers, parameter handles, pass, technique, and the
// shader last, because each level is reached through the one above it. A null handle is ignored.
void NRenderer::FreeShader(void*& handle)
{
	if (handle == nullptr)
		return;
	NGLObjMgr* manager = NGLObjMgr::GetInstance();
	NGLObjectShader* shader = static_cast<NGLObjectShader*>(handle);
	for (uint32_t t = 0; t < shader->Techniques.Count; ++t)
	{
		NGLObjectTechnique* technique = shader->Techniques.Data[t];
		for (uint32_t p = 0; p < technique->Passes.Count; ++p)
		{
			NGLObjectTechniquePass* pass = technique->Passes.Data[p];
			// A pass that was never built has GLName 0 and owns no GL objects.
			if (pass->GLName != 0)
			{
				// Detaching comes first so that glDeleteShader can remove the shaders at once
				// instead of only marking them for deletion.
				glDetachShader(pass->GLName, pass->VertexShader);
				glDetachShader(pass->GLName, pass->FragmentShader);
				glDeleteProgram(pass->GLName);
				glDeleteShader(pass->VertexShader);
				glDeleteShader(pass->FragmentShader);
			}
			// The renderer keeps plain pointers to the current pass, technique and set, so each is
			// cleared before its object goes; a later beginPass or UpdateRenderStates then finds
			// null.
			if (CurrentPass == pass)
				CurrentPass = nullptr;
			for (NUtilMapIter<NGLObjectShaderParamHandle*, NHashedString> it(pass->ParamHandles); it.IsValid();
			     it.next())
			{
				NGLObjectShaderParamHandle* param = it.GetValue();
				if (param == nullptr)
					continue;
				// Only a sampler uniform has a Sampler, and ReflectPass makes a new one for it, so
				// it is released together with its parameter.
				if (param->Sampler != nullptr)
					manager->ReleaseObject(param->Sampler);
				param->Sampler = nullptr;
				manager->ReleaseObject(param);
				// The entry is cleared so that the map holds no pointer to a released handle when
				// the pass itself is released.
				it.GetValue() = nullptr;
			}
			manager->ReleaseObject(pass);
		}
		if (CurrentTechnique == technique)
			CurrentTechnique = nullptr;
		manager->ReleaseObject(technique);
	}
	if (CurrentShaderSet == shader)
		CurrentShaderSet = nullptr;
	manager->ReleaseObject(shader);
}

// Connects a tree from CompileShader to its NShader: adds an NTechnique for each technique, then
// stores the shader and a new wrapper for each pass. BuildPass needs both links to reflect a pass
// that is built later.
void NRenderer::getShaderInfo(NShader* shader, NHashedString, void*& handle)
{
	if (shader == nullptr || handle == nullptr)
		return;
	NGLObjectShader* set = static_cast<NGLObjectShader*>(handle);
	for (uint32_t t = 0; t < set->Techniques.Count; ++t)
		shader->AddTechnique(new NTechnique(shader, set->Techniques.Data[t]->Name.getString()));

	for (uint32_t t = 0; t < set->Techniques.Count; ++t)
	{
		NGLObjectTechnique* technique = set->Techniques.Data[t];
		for (uint32_t p = 0; p < technique->Passes.Count; ++p)
		{
			NGLObjectTechniquePass* pass = technique->Passes.Data[p];
			pass->Shader = shader;
			NShaderParamSetWrapper* wrapper = new NShaderParamSetWrapper();
			shader->ParamSetWrappers.insert(wrapper, pass);
			// A pending pass is reflected when it is built.
			if (pass->GLName != 0)
				ReflectPass(pass, wrapper);
		}
	}
}

// Compiles, links and reflects a pending pass, and returns at once for any other, so callers such
// as beginPass and getShaderParamHandle can call it each time. The first call can be slow and can
// open message boxes.
void NRenderer::BuildPass(NGLObjectTechniquePass* pass)
{
	if (pass == nullptr || !pass->IsBuildPending())
		return;
	const char* techniqueText = pass->PendingTechnique.getString();
	const char* passText = pass->Name.getString();
	const GLuint vertexShader = CompileOne(GL_VERTEX_SHADER, pass->PendingVS, pass->PendingVSLength,
	                                       pass->PendingVSName.getString(), techniqueText, passText);
	const GLuint pixelShader = CompileOne(GL_FRAGMENT_SHADER, pass->PendingPS, pass->PendingPSLength,
	                                      pass->PendingPSName.getString(), techniqueText, passText);
	const GLuint program = glCreateProgram();
	glAttachShader(program, vertexShader);
	glAttachShader(program, pixelShader);
	glLinkProgram(program);
	GLint status = GL_FALSE;
	glGetProgramiv(program, GL_LINK_STATUS, &status);
	if (status != GL_TRUE)
	{
		GLint logLength = 0;
		glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
		char* log = new char[logLength > 0 ? logLength + 1 : 1]();
		if (logLength > 0)
			glGetProgramInfoLog(program, logLength + 1, nullptr, log);
		NMessageBox::Show(Text("Error in shader linking.\n\nSource files: %s / %s\nTechnique: %s\nPass: %s\n\n%s",
		                       pass->PendingVSName.getString(), pass->PendingPSName.getString(), techniqueText,
		                       passText, log),
		                  "GLSL Program Link Error", NMessageBoxStyle_Error);
		delete[] log;
	}
	pass->GLName = program;
	pass->VertexShader = vertexShader;
	pass->FragmentShader = pixelShader;
	// The sources and names used above, techniqueText among them, belong to the pending data, so
	// they are dropped only after the last message that prints them.
	pass->DropSources();
	// A pass built before its shader was reflected is reflected with the others by getShaderInfo.
	if (pass->Shader == nullptr)
		return;
	// The wrapper is found by the pass pointer, the key under which getShaderInfo stored it.
	NShaderParamSetWrapper** wrapper = pass->Shader->ParamSetWrappers(pass);
	if (wrapper != nullptr && *wrapper != nullptr)
		ReflectPass(pass, *wrapper);
}

// Finds a parameter of one pass by its exact name, case included; an array goes by the name GL
// reports, such as "a[0]". Handles belong to a single pass because locations differ between
// programs. The first call for a pending pass builds it.
NGLObjectShaderParamHandle* NRenderer::getShaderParamHandle(NGLObjectTechniquePass* pass, const char* name)
{
	if (pass == nullptr || name == nullptr)
		return nullptr;
	// The handles are read from the program, which a pending pass makes now.
	BuildPass(pass);
	return pass->ParamHandles[NHashedString(name, true)];
}

// Returns the first technique whose name matches in any case, or null. With two names that differ
// only in case, the earlier one in the description is found.
NGLObjectTechnique* NRenderer::getShaderTechniqueHandle(NShader* shader, const char* name)
{
	if (shader == nullptr || shader->Handle == nullptr || name == nullptr)
		return nullptr;
	NGLObjectShader* set = static_cast<NGLObjectShader*>(shader->Handle);
	for (uint32_t t = 0; t < set->Techniques.Count; ++t)
		if (set->Techniques.Data[t]->Name ^ name)
			return set->Techniques.Data[t];
	return nullptr;
}

// Loading and unloading by name are passed straight on to NShaderMgr; the renderer keeps no record
// of its own here.
NShader* NRenderer::loadShader(const char* file, NHashedString name)
{
	return NShaderMgr::GetInstance()->loadShader(file, name);
}

void NRenderer::unloadShader(NHashedString name)
{
	NShaderMgr::GetInstance()->unloadShader(name);
}
