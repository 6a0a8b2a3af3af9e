# Build helpers shared by every subsystem and test folder.

# bp_add_subsystem(<name> URI <Qml.Uri> [NO_QML] [LIBS <libs...>] [RESOURCES <files...>]
#                  [QML_DEPENDS <Qml.Uri...>])
#   One static library per subsystem. Every .h/.cpp (and .qml) file below the calling folder belongs
#   to it (sub-folders by feature), so a new file needs no CMake edit. A subsystem with views gets a
#   QML module (URI BrightPath.<Name>) that the application library and the tests import; one with
#   NO_QML is a plain library. The generated QML type registrations include each registered header
#   by its bare file name, so every folder that holds a header is an include folder of the module.
#   Symbols are hidden: the application library exports its entry function and nothing else.
#   QML_DEPENDS names the QML modules whose C++ types this module's types expose (for the tools).
function(bp_add_subsystem name)
  cmake_parse_arguments(ARG "NO_QML" "URI" "LIBS;RESOURCES;QML_DEPENDS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_NO_QML)
    qt_add_library(${name} STATIC ${_sources})
  else()
    file(GLOB_RECURSE _qml CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qml)
    qt_add_library(${name} STATIC)
    qt_add_qml_module(${name}
      URI ${ARG_URI}
      VERSION 1.0
      SOURCES ${_sources}
      QML_FILES ${_qml}
      RESOURCES ${ARG_RESOURCES}
      DEPENDENCIES QtQuick ${ARG_QML_DEPENDS}
      NO_PLUGIN_OPTIONAL)
    set(_header_dirs)
    foreach(_h IN LISTS _sources)
      if(_h MATCHES "\\.h$")
        get_filename_component(_d ${CMAKE_CURRENT_SOURCE_DIR}/${_h} DIRECTORY)
        list(APPEND _header_dirs ${_d})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _header_dirs)
    target_include_directories(${name} PRIVATE ${_header_dirs})
    string(REPLACE "." "_" _class ${ARG_URI})
    set_property(GLOBAL APPEND PROPERTY BP_QML_MODULES "${name}:${_class}Plugin")
    bp_hide_symbols(${name}plugin)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  bp_hide_symbols(${name})
  bp_unity(${name})
endfunction()

# bp_hide_symbols(<target>)
#   Compiles the target with hidden visibility (its code ends up inside libapp.so).
function(bp_hide_symbols target)
  set_target_properties(${target} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# bp_unity(<target>)
#   Batches the target's own sources into unity files when BP_UNITY_BUILD is on (the CI profile).
#   A file that cannot share a batch (file-local names that clash) is marked in its folder with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
function(bp_unity target)
  if(BP_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BP_UNITY_BATCH_SIZE})
  endif()
endfunction()

# bp_import_qml(<target> <subsystem>...)
#   Links the named subsystems' QML plugins into <target> with the source that imports them. The
#   source is compiled once per set of subsystems and shared by every target that imports that set.
#   Subsystems without a QML module are skipped.
function(bp_import_qml target)
  get_property(_modules GLOBAL PROPERTY BP_QML_MODULES)
  set(_body "// Generated: imports the static QML plugins linked into this target.\n#include <QtQml/qqmlextensionplugin.h>\n")
  set(_libs)
  foreach(_wanted IN LISTS ARGN)
    if(NOT TARGET ${_wanted})
      message(FATAL_ERROR "bp_import_qml: no subsystem named ${_wanted}")
    endif()
    foreach(_entry IN LISTS _modules)
      string(REPLACE ":" ";" _pair ${_entry})
      list(GET _pair 0 _lib)
      list(GET _pair 1 _plugin)
      if(_lib STREQUAL _wanted)
        string(APPEND _body "Q_IMPORT_QML_PLUGIN(${_plugin})\n")
        list(APPEND _libs ${_lib} ${_lib}plugin)
      endif()
    endforeach()
  endforeach()
  if(NOT _libs)
    return()
  endif()
  list(JOIN _libs "_" _set)
  set(_imports bp_qml_imports_${_set})
  if(NOT TARGET ${_imports})
    set(_file ${CMAKE_BINARY_DIR}/qml_imports/${_imports}.cpp)
    file(GENERATE OUTPUT ${_file} CONTENT "${_body}")
    add_library(${_imports} OBJECT ${_file})
    target_link_libraries(${_imports} PUBLIC Qt6::Qml ${_libs})
  endif()
  target_link_libraries(${target} PRIVATE ${_imports})
endfunction()

# bp_add_test(<name> SOURCES <files...> [LIBS <libs...>] [QML <subsystems...>])
#   One test binary, one CTest entry, headless.
function(bp_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;QML;PCH" ${ARGN})
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_QML)
    bp_import_qml(${name} ${ARG_QML})
  endif()
  if(ARG_PCH)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH})
    # A test includes its own moc output, so the generated moc file is empty: loading the
    # precompiled header would cost more than compiling it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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
#   The headers that nearly every test includes (Qt Test, Qt Quick, QCoro, the JSON library and the
#   test support) are precompiled once per folder: every test of a folder is built with the same
#   flags, so they all reuse the folder's header.
function(bp_add_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS;QML" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(NOT _tests)
    return()
  endif()
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_pch testpch_${_folder})
  set(_pch_source ${CMAKE_CURRENT_BINARY_DIR}/${_pch}.cpp)
  file(GENERATE OUTPUT ${_pch_source} CONTENT "// Generated: builds the precompiled test header of this folder.\n")
  add_library(${_pch} OBJECT ${_pch_source})
  target_link_libraries(${_pch} PRIVATE testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_QML)
    bp_import_qml(${_pch} ${ARG_QML})
  endif()
  target_precompile_headers(${_pch} PRIVATE
    <QtTest/QtTest> <QtQuick/QQuickItem> <QtQuick/QQuickWindow> <qcoro/qcorotask.h>
    [["model/json/json_fields.h"]] [["await_task.h"]] [["stand_in_server.h"]] [["qml_view.h"]])
  foreach(_file IN LISTS _tests)
    get_filename_component(_name ${_file} NAME_WE)
    bp_add_test(${_name} SOURCES ${_file} LIBS ${ARG_LIBS} QML ${ARG_QML} PCH ${_pch})
  endforeach()
endfunction()
