# Which tests each test run of tools/test.sh takes, as CTest's label options, in one place: sourced by
# tools/test.sh and tools/list-tests.sh, so the listing names exactly the tests the runs take.
# A label option is a regular expression matched against each of a test's labels.
#
# The native build runs every test but the wine tests, which are a step of their own.
tavrin_native_selection=(-LE wine)
tavrin_wine_selection=(-L wine)
# The 32-bit build under the emulator leaves out the heavy sweeps (label "sweep": thousands of seeds or
# layouts, minutes each there); its seed-named goldens show that it generates what the native build does.
tavrin_i386_selection=(-LE '^sweep$')
# The sanitizer build runs every test but the key checks (label "keycheck", tavrin_key_check in
# cmake/TavrinTargets.cmake: the program driven by keys, which the native build runs): first those of
# the areas where only our code allocates, with leak detection, then the rest without. Then a selection
# of the key checks (label "sanitized": the attract demos, a death and its restart, the first region, a
# whole run), the instrumented program played as a player plays it.
tavrin_leak_labels="core|data|net|tools|components|entity"
tavrin_asan_leak_selection=(-L "$tavrin_leak_labels" -LE '^keycheck$')
tavrin_asan_rest_selection=(-LE "$tavrin_leak_labels|^keycheck\$")
tavrin_asan_key_selection=(-L '^sanitized$')
