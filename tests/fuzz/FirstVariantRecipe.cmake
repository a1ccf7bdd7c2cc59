# Writes a copy of a prefab recipe that keeps only the first variant of its cells, with the base map it
# names beside it (script mode):
#   cmake -DRECIPE=<recipe> -DOUT=<folder> -P FirstVariantRecipe.cmake
# The library prefabgen writes from it still holds a cell of every layout code, the base map's rooms
# and every set piece, at a fraction of the shipped library's size: the seed of fuzz_newrun_library,
# whose every input reads the whole library before the level is filled from it.

file(READ ${RECIPE} text)
get_filename_component(name ${RECIPE} NAME)
get_filename_component(folder ${RECIPE} DIRECTORY)

string(FIND "${text}" "\nvariant " first)
string(FIND "${text}" "\npiece " pieces)
if(first LESS 0 OR pieces LESS first)
  message(FATAL_ERROR "${RECIPE}: no variant before the set pieces")
endif()
# The recipe up to its first variant and the set pieces on are kept whole; between them, the lines of
# the first variant are kept and every later variant's are dropped.
math(EXPR afterFirst "${first} + 1")
string(SUBSTRING "${text}" 0 ${afterFirst} head)
math(EXPR variantsLength "${pieces} - ${afterFirst}")
string(SUBSTRING "${text}" ${afterFirst} ${variantsLength} variants)
string(SUBSTRING "${text}" ${pieces} -1 tail)
string(FIND "${variants}" "\nvariant " second)
if(second GREATER -1)
  string(SUBSTRING "${variants}" 0 ${second} kept)
  string(SUBSTRING "${variants}" ${second} -1 later)
  string(REGEX REPLACE "\n(variant|put|sink) [^\n]*" "" later "${later}")
  set(variants "${kept}${later}")
endif()
file(WRITE ${OUT}/${name} "${head}${variants}${tail}")

if(text MATCHES "\nbase \"([^\"]+)\"")
  file(COPY_FILE ${folder}/${CMAKE_MATCH_1} ${OUT}/${CMAKE_MATCH_1})
endif()
