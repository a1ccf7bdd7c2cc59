# Fuzz targets that open their input as the game opens a file: under the file's own name, found through
# the stream sources (packs and folders), by the reader the game calls. Included by CMakeLists.txt after
# its own targets and the seed corpus; in the ordinary builds these targets' seeds are gathered after the
# rest (MakeCorpus.cmake's patterns, then tavrin_fuzz_file_seeds).
set(file_targets)

# -- render: images, one target per loader. ImageInput.cpp loads the input by name and makes the valid
# files of every form, for the seeds and for the test that checks a valid file reaches the decoder.
if(TARGET tavrin_render)
  add_library(tavrin_fuzz_imageinput STATIC ImageInput.cpp)
  target_include_directories(tavrin_fuzz_imageinput PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tavrin_fuzz_imageinput PUBLIC tavrin_fuzzsupport tavrin_render)
  tavrin_target_options(tavrin_fuzz_imageinput)
  set(kinds bmp tga png nci raw pal)
  foreach(kind IN LISTS kinds)
    list(FIND kinds ${kind} index)
    tavrin_fuzz_target(fuzz_image_${kind} SOURCES targets/ImageFuzz.cpp LIBS tavrin_fuzz_imageinput
      DEFINITIONS FUZZ_IMAGE_KIND=${index})
    list(APPEND file_targets fuzz_image_${kind})
  endforeach()
  if(NOT TAVRIN_FUZZ)
    tavrin_test(tavrin_fuzz_image_tests LABEL gl SOURCES ImageTargetsTest.cpp LIBS tavrin_fuzz_imageinput)
  endif()
endif()

# -- the intro's scene pages, read by the game's intro sequence (its source, its card's and the game's
# seam it asks, built in here: the libFuzzer build has no game library).
if(TARGET tavrin_splash)
  tavrin_fuzz_target(fuzz_intropages
    SOURCES targets/IntroPagesFuzz.cpp ${PROJECT_SOURCE_DIR}/game/sequences/TavrinIntroSequence.cpp
      ${PROJECT_SOURCE_DIR}/game/sequences/IntroCard.cpp ${PROJECT_SOURCE_DIR}/game/sequences/IntroScene.cpp
    LIBS tavrin_app tavrin_splash tavrin_components_base)
  target_include_directories(fuzz_intropages PRIVATE ${PROJECT_SOURCE_DIR}/game)
  list(APPEND file_targets fuzz_intropages)
  # The pages with a picture each (a cooked page file and the picture in one input), read by the pages'
  # reader the intro and the ending share.
  tavrin_fuzz_target(fuzz_scenepages
    SOURCES targets/ScenePagesFuzz.cpp ${PROJECT_SOURCE_DIR}/game/sequences/IntroScene.cpp
    LIBS tavrin_app tavrin_splash tavrin_components_base)
  target_include_directories(fuzz_scenepages PRIVATE ${PROJECT_SOURCE_DIR}/game)
  list(APPEND file_targets fuzz_scenepages)
endif()

# -- the dialog box's item-icon atlas.
if(TARGET tavrin_dialog)
  tavrin_fuzz_target(fuzz_itemiconatlas SOURCES targets/ItemIconAtlasFuzz.cpp LIBS tavrin_dialog)
  list(APPEND file_targets fuzz_itemiconatlas)
endif()

# -- the version file, read for the engine's and the game's build numbers (the game's reader built in).
if(TARGET tavrin_app)
  tavrin_fuzz_target(fuzz_version
    SOURCES targets/VersionFuzz.cpp ${PROJECT_SOURCE_DIR}/game/app/TavrinVersion.cpp
    LIBS tavrin_app)
  target_include_directories(fuzz_version PRIVATE ${PROJECT_SOURCE_DIR}/game)
  list(APPEND file_targets fuzz_version)
endif()

# -- the CRT presets and the credits, read by the game's front end (its sources built in).
if(TARGET tavrin_app)
  tavrin_fuzz_target(fuzz_crtpreset
    SOURCES targets/CRTPresetFuzz.cpp ${PROJECT_SOURCE_DIR}/game/frontend/CRTPresets.cpp
    LIBS tavrin_app)
  target_include_directories(fuzz_crtpreset PRIVATE ${PROJECT_SOURCE_DIR}/game)
  list(APPEND file_targets fuzz_crtpreset)
  tavrin_fuzz_target(fuzz_credits
    SOURCES targets/CreditsFuzz.cpp ${PROJECT_SOURCE_DIR}/game/frontend/CreditsMenu.cpp
      ${PROJECT_SOURCE_DIR}/game/crt/MenuTrace.cpp
    LIBS tavrin_app)
  target_include_directories(fuzz_credits PRIVATE ${PROJECT_SOURCE_DIR}/game)
  list(APPEND file_targets fuzz_credits)
endif()

# The seeds: the build's content by MakeCorpus.cmake's patterns, then the files the engine's writers
# write (images, input recordings, pages), after the corpus target's own commands.
if(NOT TAVRIN_FUZZ AND TARGET tavrin_fuzz_corpus)
  add_executable(tavrin_fuzz_file_seeds FileSeedWriter.cpp)
  target_link_libraries(tavrin_fuzz_file_seeds PRIVATE tavrin_fuzzsupport)
  set(seed_definitions)
  foreach(pair tavrin_fuzz_imageinput:FUZZ_SEEDS_IMAGES tavrin_input:FUZZ_SEEDS_RECORDING)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 library)
    list(GET pair 1 definition)
    if(TARGET ${library})
      target_link_libraries(tavrin_fuzz_file_seeds PRIVATE ${library})
      list(APPEND seed_definitions ${definition}=1)
    endif()
  endforeach()
  target_compile_definitions(tavrin_fuzz_file_seeds PRIVATE ${seed_definitions})
  tavrin_target_options(tavrin_fuzz_file_seeds)
  set(corpus ${PROJECT_BINARY_DIR}/fuzz-corpus)
  add_custom_command(TARGET tavrin_fuzz_corpus POST_BUILD
    COMMAND ${CMAKE_COMMAND} "-DTARGETS=${file_targets}"
            -DCORPUS=${corpus} -DSOURCE=${PROJECT_SOURCE_DIR} -DBINARY=${PROJECT_BINARY_DIR}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/MakeCorpus.cmake
    COMMAND tavrin_fuzz_file_seeds ${corpus}
    VERBATIM)
  add_dependencies(tavrin_fuzz_corpus tavrin_fuzz_file_seeds)
endif()

# The seeds only the game writes ("Config.ini" with every variable it registers), after the rest.
if(NOT TAVRIN_FUZZ AND TARGET tavrin_fuzz_corpus AND TARGET tavrin_game)
  add_executable(tavrin_fuzz_game_seeds GameSeedWriter.cpp)
  target_link_libraries(tavrin_fuzz_game_seeds PRIVATE tavrin_game)
  tavrin_target_options(tavrin_fuzz_game_seeds)
  add_custom_command(TARGET tavrin_fuzz_corpus POST_BUILD
    COMMAND tavrin_fuzz_game_seeds ${PROJECT_BINARY_DIR}/fuzz-corpus
    VERBATIM)
  add_dependencies(tavrin_fuzz_corpus tavrin_fuzz_game_seeds)
endif()
