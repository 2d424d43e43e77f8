# kestrava_test(NAME
#   SOURCES ...            test sources (GoogleTest)
#   LIBS ...               libraries under test
#   LABEL unit|integration|gui|e2e
#   [APP core|gui|widgets] which Qt application object the test's main creates (default core)
#   [TIMEOUT seconds]      default 300
#   [RUN_WITH ...]         a wrapper command (virtual display, session bus)
#   [ENVIRONMENT ...])     extra NAME=value pairs
# Every test runs with the off-screen Qt platform, as an isolated session and with a settings folder of its own
# (XDG_CONFIG_HOME), so tests running at once never share stored choices. The text recognizer's OpenMP threads
# spin against each other when many tests run at once (minutes instead of seconds), so they are limited to one.
# kestrava_session_tests(NAME OUTSIDE pattern ...): kestrava_test twice on the virtual display, beside the window of
# another application (KESTRAVA_TEST_WINDOW): NAME_1 as an isolated session without the cases matching `pattern`,
# NAME_0 outside one with only those.
# kestrava_sanitized_test(NAME [WEB]): on a sanitizing build, the options that keep third-party findings out of
# test NAME's report: leaks the toolkit's libraries keep until exit, the vptr check the web engine's items fail in
# the key filter and, for tests that start the web engine (WEB), the engine's own sized-delete mismatch.
function(kestrava_sanitized_test name)
  if(NOT KESTRAVA_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(ARG "WEB" "" "" ${ARGN})
  set(support "${CMAKE_SOURCE_DIR}/tests/support")
  set(asan "detect_leaks=1")
  if(ARG_WEB)
    set(asan "include=${support}/asan-web-engine.options:${asan}")
  endif()
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=${asan}"
    "LSAN_OPTIONS=suppressions=${support}/lsan-suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=suppressions=${support}/ubsan-suppressions.txt:print_stacktrace=1:halt_on_error=1")
endfunction()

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
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KESTRAVA_ISOLATED=1;OMP_THREAD_LIMIT=1;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-config;${ARG_ENVIRONMENT}")
  if(ARG_APP STREQUAL "web" OR ARG_LABEL STREQUAL "e2e")
    kestrava_sanitized_test(${name} WEB)
  else()
    kestrava_sanitized_test(${name})
  endif()
endfunction()

function(kestrava_session_tests name)
  cmake_parse_arguments(ARG "" "OUTSIDE" "ENVIRONMENT" ${ARGN})
  foreach(isolated IN ITEMS 1 0)
    if(isolated)
      set(filter "-${ARG_OUTSIDE}")
    else()
      set(filter "${ARG_OUTSIDE}")
    endif()
    set(environment "KESTRAVA_TEST_WINDOW=$<TARGET_FILE:kestrava_test_window>" "KESTRAVA_ISOLATED=${isolated}"
      "GTEST_FILTER=${filter}" ${ARG_ENVIRONMENT})
    kestrava_test(${name}_${isolated} ${ARG_UNPARSED_ARGUMENTS}
      RUN_WITH "${CMAKE_SOURCE_DIR}/tests/support/with-xvfb.sh"
      ENVIRONMENT ${environment})
    add_dependencies(${name}_${isolated} kestrava_test_window)
  endforeach()
endfunction()
