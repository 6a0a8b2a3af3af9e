# Build helpers shared by every subsystem and test folder.

# bp_add_subsystem(<name> URI <Qml.Uri> [LIBS <libs...>])
#   One static library per subsystem with its QML module. Every .h/.cpp and .qml file below the
#   calling folder belongs to it (sub-folders by feature). The module is recorded so that the
#   application library and the tests can import its QML plugin.
function(bp_add_subsystem name)
  cmake_parse_arguments(ARG "" "URI" "LIBS;RESOURCES" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
  qt_add_library(${name} STATIC)
  qt_add_qml_module(${name}
    URI ${ARG_URI}
    VERSION 1.0
    SOURCES ${_sources}
    QML_FILES ${_qml}
    RESOURCES ${ARG_RESOURCES}
    DEPENDENCIES QtQuick
    NO_PLUGIN_OPTIONAL)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  string(REPLACE "." "_" _class ${ARG_URI})
  set_property(GLOBAL APPEND PROPERTY BP_QML_MODULES "${name}:${_class}Plugin")
endfunction()

# bp_import_qml(<target> <subsystem>...)
#   Links the named subsystems' QML plugins into <target> and generates the source that imports them.
function(bp_import_qml target)
  get_property(_modules GLOBAL PROPERTY BP_QML_MODULES)
  set(_body "// Generated: imports the static QML plugins linked into this target.\n#include <QtQml/qqmlextensionplugin.h>\n")
  foreach(_wanted IN LISTS ARGN)
    set(_found FALSE)
    foreach(_entry IN LISTS _modules)
      string(REPLACE ":" ";" _pair ${_entry})
      list(GET _pair 0 _lib)
      list(GET _pair 1 _plugin)
      if(_lib STREQUAL _wanted)
        string(APPEND _body "Q_IMPORT_QML_PLUGIN(${_plugin})\n")
        target_link_libraries(${target} PRIVATE ${_lib} ${_lib}plugin)
        set(_found TRUE)
      endif()
    endforeach()
    if(NOT _found)
      message(FATAL_ERROR "bp_import_qml: no subsystem named ${_wanted}")
    endif()
  endforeach()
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_qml_imports.cpp)
  file(GENERATE OUTPUT ${_file} CONTENT "${_body}")
  target_sources(${target} PRIVATE ${_file})
endfunction()

# bp_add_test(<name> SOURCES <files...> [LIBS <libs...>] [QML <subsystems...>])
#   One test binary, one CTest entry, headless.
function(bp_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;QML" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_QML)
    bp_import_qml(${name} ${ARG_QML})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;BP_SOURCE_DIR=${PROJECT_SOURCE_DIR};BP_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 120)
endfunction()

# bp_add_tests_in_folder([LIBS <libs...>] [QML <subsystems...>])
#   Every test_*.cpp below the calling folder becomes one test binary (and one CTest entry)
#   named after the file, linked with LIBS and importing the QML plugins of the QML subsystems.
#   A test is one file; code shared by several tests goes to tests/support.
function(bp_add_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS;QML" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(_file IN LISTS _tests)
    get_filename_component(_name ${_file} NAME_WE)
    bp_add_test(${_name} SOURCES ${_file} LIBS ${ARG_LIBS} QML ${ARG_QML})
  endforeach()
endfunction()
