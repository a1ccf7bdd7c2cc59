# Copies the project's own files into the seed folder of each fuzz target (script mode):
#   cmake -DTARGETS=<list> -DCORPUS=<folder> -DSOURCE=<source root> -DBINARY=<build root> -P MakeCorpus.cmake
# Folders of targets not in TARGETS are not made; a pattern that matches nothing adds nothing; a folder
# already there is added to.

set(fixtures ${SOURCE}/tests/render/fixtures)
set(engine ${SOURCE}/content/engine)
set(seeds_fuzz_pack "${BINARY}/*.npk")
set(seeds_fuzz_defcooked "${BINARY}/content/*/*.ndd")
set(seeds_fuzz_translations "${BINARY}/content/*/DeviceTranslations*.ndd")
set(seeds_fuzz_renderpath "${BINARY}/content/*/RenderPath*.ndd")
set(seeds_fuzz_defxml "${SOURCE}/content/*/defs/*.xml")
set(seeds_fuzz_xml "${SOURCE}/content/*/defs/*.xml;${engine}/*_GLSL.xml;${fixtures}/*_GLSL.xml")
set(seeds_fuzz_shaderset "${engine}/*_GLSL.xml;${fixtures}/*_GLSL.xml")
set(seeds_fuzz_ini "${engine}/*_State.ini;${fixtures}/*_State.ini")
set(seeds_fuzz_shaderstate "${engine}/*_State.ini;${fixtures}/*_State.ini")
set(seeds_fuzz_bindings "${engine}/Input.txt")
set(seeds_fuzz_fontglyph "${BINARY}/generated/engine/*.uv")
set(seeds_fuzz_masterpalette "${BINARY}/generated/engine/*.pal")
set(seeds_fuzz_dds "${BINARY}/generated/engine/*.dds;${fixtures}/*.dds")
set(seeds_fuzz_m3d "${BINARY}/generated/*/*.m3d")
set(seeds_fuzz_m2tune "${BINARY}/generated/tunes/*.nm2")
set(seeds_fuzz_image_bmp "${BINARY}/generated/*/*.bmp")
set(seeds_fuzz_image_pal "${BINARY}/generated/engine/*.pal")
set(seeds_fuzz_intropages "${BINARY}/content/*/Intro.ndd")
set(seeds_fuzz_itemiconatlas "${BINARY}/content/*/ItemIcon_Atlas.ndd")
set(seeds_fuzz_version "${SOURCE}/content/version/Version.ini")
set(seeds_fuzz_saverestore "${SOURCE}/tests/fuzz/regressions/fuzz_savefile/*.nsd")
set(seeds_fuzz_entitydef "${BINARY}/content/*/*.ndd")
set(seeds_fuzz_dialogtree "${BINARY}/content/*/*.ndd")
set(seeds_fuzz_configlang "${SOURCE}/content/*/*Language List.ini;${engine}/*.ini")
set(seeds_fuzz_worldmesh "${BINARY}/content/*/*.collision;${BINARY}/content/*/*.animations;${BINARY}/content/*/*.customs")
set(seeds_fuzz_mapcommit "${BINARY}/content/*/*.map;${BINARY}/generated/prefabs/*.map")
set(seeds_fuzz_prefabrecipe "${SOURCE}/content/game/world/*.prefabs.txt")
set(seeds_fuzz_layout "${SOURCE}/game/procgen/tests/fixtures/*.fuzz")
set(seeds_fuzz_oplists "${BINARY}/content/Tavrin/OpList_*.ndd;${BINARY}/content/Tavrin/XP_Subpalettes.ndd")

foreach(target IN LISTS TARGETS)
  file(MAKE_DIRECTORY ${CORPUS}/${target})
  # Every target starts from at least the empty input.
  file(TOUCH ${CORPUS}/${target}/empty)
  foreach(pattern IN LISTS seeds_${target})
    file(GLOB files ${pattern})
    foreach(file IN LISTS files)
      get_filename_component(parent ${file} DIRECTORY)
      get_filename_component(parent ${parent} NAME)
      get_filename_component(name ${file} NAME)
      file(COPY_FILE ${file} ${CORPUS}/${target}/${parent}_${name})
    endforeach()
  endforeach()
endforeach()

# Independent seeds, made by outside tools where they are installed: Ogg Vorbis by sox, TGA and PNG by
# ImageMagick's convert.
find_program(SOX sox)
find_program(CONVERT convert)
list(FIND TARGETS fuzz_ogg ogg)
list(FIND TARGETS fuzz_image_tga tga)
list(FIND TARGETS fuzz_image_png png)
if(SOX AND ogg GREATER -1)
  execute_process(COMMAND ${SOX} -n -r 22050 -c 1 ${CORPUS}/fuzz_ogg/sox_mono.ogg synth 0.2 sine 440 ERROR_QUIET)
  execute_process(COMMAND ${SOX} -n -r 44100 -c 2 ${CORPUS}/fuzz_ogg/sox_stereo.ogg synth 0.3 sine 300 sine 500
                  ERROR_QUIET)
endif()
if(CONVERT AND tga GREATER -1)
  execute_process(COMMAND ${CONVERT} -size 5x4 gradient:red-blue -compress None ${CORPUS}/fuzz_image_tga/convert.tga
                  ERROR_QUIET)
  execute_process(COMMAND ${CONVERT} -size 5x4 gradient:red-blue -alpha set -compress RLE
                          ${CORPUS}/fuzz_image_tga/convert_rle.tga ERROR_QUIET)
endif()
if(CONVERT AND png GREATER -1)
  execute_process(COMMAND ${CONVERT} -size 5x4 gradient:red-blue -depth 8 -define png:compression-level=0
                          -define png:color-type=2 PNG24:${CORPUS}/fuzz_image_png/convert.png ERROR_QUIET)
endif()
