# Compiler flags shared by every target of the project.
add_library(kestrava_flags INTERFACE)
target_compile_options(kestrava_flags INTERFACE -Wall -Wextra -Wpedantic)
if(KESTRAVA_WERROR)
  target_compile_options(kestrava_flags INTERFACE -Werror)
endif()
target_compile_definitions(kestrava_flags INTERFACE QT_NO_KEYWORDS)
if(KESTRAVA_SANITIZE)
  target_compile_options(kestrava_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(kestrava_flags INTERFACE -fsanitize=address,undefined)
endif()
