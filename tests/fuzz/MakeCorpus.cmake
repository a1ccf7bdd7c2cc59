# Copies the project's own files into the seed folder of each fuzz target (script mode):
#   cmake -DTARGETS=<list> -DCORPUS=<folder> -DSOURCE=<source root> -DBINARY=<build root> -P MakeCorpus.cmake
# Folders of targets not in TARGETS are not made; a pattern that matches nothing adds nothing.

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
