# Compiler flags shared by every target of the project.
add_library(kestrava_flags INTERFACE)
target_compile_options(kestrava_flags INTERFACE -Wall -Wextra -Wpedantic)
if(KESTRAVA_WERROR)
  target_compile_options(kestrava_flags INTERFACE -Werror)
endif()
target_compile_definitions(kestrava_flags INTERFACE QT_NO_KEYWORDS)
if(KESTRAVA_SANITIZE)
  # Line tables, compressed, are all the reports need; with full debug information and the checks' relocations
  # unpacked, each test program would take several hundred megabytes.
  target_compile_options(kestrava_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined -g1 -gz)
  target_link_options(kestrava_flags INTERFACE -fsanitize=address,undefined -gz -Wl,-z,pack-relative-relocs)
  # The instrumentation makes GCC see uninitialized reads in Qt's containers that the plain build does not.
  target_compile_options(kestrava_flags INTERFACE -Wno-maybe-uninitialized)
else()
  # Each program would otherwise carry its own copy of the debug information of every library it links (over a
  # hundred megabytes a test, twenty gigabytes a build): split out, it is kept once beside each object, compressed.
  target_compile_options(kestrava_flags INTERFACE -gsplit-dwarf -gz)
  target_link_options(kestrava_flags INTERFACE -gz)
endif()
