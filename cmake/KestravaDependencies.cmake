# Finds every library the project stands on. A missing one stops the configure step
# with the Debian package that provides it; scripts/install-deps installs them all.
find_package(PkgConfig REQUIRED)

function(kestrava_missing what package)
  message(FATAL_ERROR "${what} was not found. Install the Debian package '${package}' "
                      "(scripts/install-deps installs every package Kestrava needs).")
endfunction()

# Qt 6 modules and the Debian package of each.
set(_kestrava_qt_modules
  Core:qt6-base-dev Gui:qt6-base-dev Widgets:qt6-base-dev Network:qt6-base-dev
  Concurrent:qt6-base-dev Test:qt6-base-dev OpenGL:qt6-base-dev DBus:qt6-base-dev Svg:qt6-svg-dev
  Qml:qt6-declarative-dev Quick:qt6-declarative-dev QuickWidgets:qt6-declarative-dev
  WebEngineQuick:qt6-webengine-dev WebChannel:qt6-webchannel-dev Multimedia:qt6-multimedia-dev)
foreach(entry IN LISTS _kestrava_qt_modules)
  string(REPLACE ":" ";" pair "${entry}")
  list(GET pair 0 module)
  list(GET pair 1 package)
  find_package(Qt6 6.4 QUIET COMPONENTS ${module})
  if(NOT Qt6${module}_FOUND)
    kestrava_missing("Qt 6 module ${module}" ${package})
  endif()
endforeach()

find_package(QCoro6 0.8 QUIET COMPONENTS Core Network)
if(NOT QCoro6_FOUND)
  kestrava_missing("QCoro 0.8 for Qt 6" qcoro-qt6-dev)
endif()

find_package(nlohmann_json 3.11 QUIET)
if(NOT nlohmann_json_FOUND)
  kestrava_missing("nlohmann-json 3.11" nlohmann-json3-dev)
endif()

# The GIF layer sets libimagequant's OpenMP threads.
find_package(OpenMP QUIET COMPONENTS CXX)
if(NOT OpenMP_CXX_FOUND)
  kestrava_missing("OpenMP" g++)
endif()

# pkg-config modules: target name, module, Debian package.
set(_kestrava_pkg_modules
  avformat:libavformat:libavformat-dev avcodec:libavcodec:libavcodec-dev avutil:libavutil:libavutil-dev
  swscale:libswscale:libswscale-dev swresample:libswresample:libswresample-dev
  avfilter:libavfilter:libavfilter-dev
  gif:libgif:libgif-dev imagequant:imagequant:libimagequant-dev
  egl:egl:libegl-dev gl:opengl:libgl-dev
  secret:libsecret-1:libsecret-1-dev gio:gio-2.0:libglib2.0-dev
  tesseract:tesseract:libtesseract-dev lept:lept:libleptonica-dev
  pocketsphinx:pocketsphinx:libpocketsphinx-dev sphinxbase:sphinxbase:libsphinxbase-dev
  xcb:xcb:libxcb1-dev xcb_composite:xcb-composite:libxcb-composite0-dev xcb_shm:xcb-shm:libxcb-shm0-dev
  xcb_xfixes:xcb-xfixes:libxcb-xfixes0-dev xcb_xinput:xcb-xinput:libxcb-xinput-dev
  xcb_xtest:xcb-xtest:libxcb-xtest0-dev xcb_ewmh:xcb-ewmh:libxcb-ewmh-dev)
foreach(entry IN LISTS _kestrava_pkg_modules)
  string(REPLACE ":" ";" triple "${entry}")
  list(GET triple 0 name)
  list(GET triple 1 module)
  list(GET triple 2 package)
  pkg_check_modules(PKG_${name} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT PKG_${name}_FOUND)
    kestrava_missing("${module}" ${package})
  endif()
  add_library(kestrava::${name} ALIAS PkgConfig::PKG_${name})
endforeach()

if(KESTRAVA_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    kestrava_missing("GoogleTest" "libgtest-dev libgmock-dev")
  endif()
  pkg_check_modules(PKG_httplib QUIET IMPORTED_TARGET GLOBAL cpp-httplib)
  if(NOT PKG_httplib_FOUND)
    kestrava_missing("cpp-httplib" libcpp-httplib-dev)
  endif()
  add_library(kestrava::httplib ALIAS PkgConfig::PKG_httplib)
endif()
if(KESTRAVA_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    kestrava_missing("Google Benchmark" libbenchmark-dev)
  endif()
endif()

# Synthetic pointer input hands its events to the window system's queue through Qt's private headers.
get_target_property(_kestrava_gui_private Qt6::GuiPrivate INTERFACE_INCLUDE_DIRECTORIES)
find_path(KESTRAVA_QPA_HEADERS qpa/qwindowsysteminterface.h PATHS ${_kestrava_gui_private} NO_DEFAULT_PATH)
if(NOT KESTRAVA_QPA_HEADERS)
  kestrava_missing("Qt 6 private GUI headers" qt6-base-private-dev)
endif()
