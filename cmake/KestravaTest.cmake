# kestrava_test(NAME
#   SOURCES ...            test sources (GoogleTest)
#   LIBS ...               libraries under test
#   LABEL unit|integration|gui|e2e
#   [APP core|gui|widgets] which Qt application object the test's main creates (default core)
#   [TIMEOUT seconds]      default 300
#   [RUN_WITH ...]         a wrapper command (virtual display, session bus)
#   [ENVIRONMENT ...])     extra NAME=value pairs
# Every test runs with the off-screen Qt platform and as an isolated session.
function(kestrava_test name)
  cmake_parse_arguments(ARG "" "LABEL;APP;TIMEOUT" "SOURCES;LIBS;RUN_WITH;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL MATCHES "^(unit|integration|gui|e2e)$")
    message(FATAL_ERROR "kestrava_test(${name}): LABEL must be unit, integration, gui or e2e")
  endif()
  if(NOT ARG_APP)
    set(ARG_APP core)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kestrava_flags kestrava_test_main_${ARG_APP} ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${ARG_RUN_WITH} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTRAVA_ISOLATED=1;${ARG_ENVIRONMENT}")
endfunction()
