# The builds' configurations, in one place: sourced by tools/run.sh and tools/test.sh, so both
# configure build/ alike and after either the other builds only what it adds (the tests).
#
# The builds keep RelWithDebInfo's optimisation with line tables only for debug information (-g1):
# enough for a sanitizer's report or a backtrace to name files and lines, at a fifth less compile time
# than full debug information. The sanitizer build compiles at -O1, the level its checks are made
# for: the same reports, in about two thirds of the compile time of -O2.
tavrin_release_flags="-O2 -g1 -DNDEBUG"
tavrin_sanitize_flags="-O1 -g1 -DNDEBUG"

# tavrin_configure DIR FLAGS [CMAKE ARGS...]: configures DIR from the checkout (the current folder)
# with Ninja and FLAGS for every compile, warnings as errors (the tree builds without any); its
# output goes to DIR/configure.log, shown on failure. A later call with the same arguments only
# checks the cache and changes nothing.
tavrin_configure() {
  local dir=$1 flags=$2
  shift 2
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" "$@" \
    > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
}

# tavrin_configure_native: the native build in build/, the one both commands share.
tavrin_configure_native() {
  tavrin_configure build "$tavrin_release_flags"
}
