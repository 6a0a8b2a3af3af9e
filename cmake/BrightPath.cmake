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
    # Qt's helper targets of the module (cached QML, resources, plugin start-up) hold nothing for moc.
    foreach(_helper ${name}_qmlcache ${name}_resources_1 ${name}_resources_2 ${name}plugin_init)
      if(TARGET ${_helper})
        set_target_properties(${_helper} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
      endif()
    endforeach()
    # Under the sanitizers the QML stays byte code: the C++ that qmlcachegen makes of it is Qt's,
    # and it is what costs the most to compile there.
    if(BP_SANITIZED)
      set_target_properties(${name} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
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

# bp_lazy_library(<target> <library target> <definition>)
#   <target> opens the library at its first use through LazyLibrary (app/support/lazy_library.h)
#   instead of linking it, so that the program does not load it at its start: the target gets the
#   library's headers and the definition <definition>="<soname>", read from the library's file.
function(bp_lazy_library target library definition)
  set(_file)
  foreach(_property IMPORTED_LOCATION IMPORTED_LOCATION_NONE IMPORTED_LOCATION_RELEASE INTERFACE_LINK_LIBRARIES)
    get_target_property(_value ${library} ${_property})
    if(_value)
      list(GET _value 0 _file)
      break()
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${_file} OUTPUT_VARIABLE _headers ERROR_QUIET)
  if(NOT _headers MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "No soname found for ${library} (file '${_file}')")
  endif()
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
endfunction()

# bp_unity(<target> [<batch size>])
#   Batches the target's own sources into unity files when BP_UNITY_BUILD is on (the CI profile),
#   BP_UNITY_BATCH_SIZE files to a batch unless the size is given.
#   A file that cannot share a batch (file-local names that clash) is marked in its folder with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON).
function(bp_unity target)
  set(_batch_size ${BP_UNITY_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(_batch_size ${ARGV1})
  endif()
  if(BP_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch_size})
    # A batch includes each source, and GCC warns of file-local types used outside the main file.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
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
    set_target_properties(${_imports} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${_imports} PUBLIC Qt6::Qml ${_libs})
  endif()
  target_link_libraries(${target} PRIVATE ${_imports})
endfunction()

# What sets the program's route table before main, for the test and tool programs that navigate
# without the application's assembly (the application sets it as it starts): BP_ROUTE_TABLE_SET in
# a program that links the shell, BP_ROUTE_TABLE_SOURCES (with the table itself) in one that does not.
set(BP_ROUTE_TABLE_SET ${PROJECT_SOURCE_DIR}/tests/support/program/route_table_set.cpp)
set(BP_ROUTE_TABLE_SOURCES ${PROJECT_SOURCE_DIR}/app/shell/routes/route_table.cpp ${BP_ROUTE_TABLE_SET})

# The headers that nearly every test includes (Qt Test, Qt Quick, QCoro, the JSON library and the
# test support), precompiled once per test program.
set(BP_TEST_PCH_HEADERS
    <QtTest/QtTest> <QtQuick/QQuickItem> <QtQuick/QQuickWindow> <qcoro/qcorotask.h>
    [["model/json/json_fields.h"]] [["await_task.h"]] [["stand_in_server.h"]] [["qml_view.h"]])

# bp_test_environment(<test>...)
#   The environment every test runs in: headless, with the source and build folders at hand. The
#   time limit holds for a CI machine of two cores that are busy with other work as well: an entry
#   that takes a minute there (a heavy one is split, bp_test_groups) keeps a wide margin, and a hung
#   one still ends the run in minutes.
function(bp_test_environment)
  set_tests_properties(${ARGN} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_DISABLE_STACK_DUMP=1;BP_SOURCE_DIR=${PROJECT_SOURCE_DIR};BP_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 300)
  bp_test_watchdogs()
endfunction()

# bp_test_watchdogs()
#   Sets Qt Test's function watchdog (QTEST_FUNCTION_TIMEOUT, else 300 s) of every CTest entry of
#   the calling folder to the entry's own time limit (TIMEOUT), read at the end of the folder, after
#   every limit the folder sets: a function that hangs runs until CTest ends the entry with all its
#   processes, and never aborts sooner on its own, leaving the processes it started behind. Every
#   entry has a limit in whole seconds. bp_test_environment asks for it; a folder that adds
#   entries otherwise calls it once (the configure step fails on a folder whose entries it missed).
function(bp_test_watchdogs)
  get_property(_asked DIRECTORY PROPERTY BP_TEST_WATCHDOGS)
  if(NOT _asked)
    set_property(DIRECTORY PROPERTY BP_TEST_WATCHDOGS ON)
    cmake_language(DEFER CALL _bp_set_test_watchdogs)
  endif()
endfunction()

function(_bp_set_test_watchdogs)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test IN LISTS _tests)
    get_test_property(${_test} TIMEOUT _limit)
    if(NOT _limit MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "The test ${_test} has no time limit in whole seconds (TIMEOUT '${_limit}')")
    endif()
    math(EXPR _milliseconds "${_limit} * 1000")
    # Applied over ENVIRONMENT, whatever the folder set there.
    set_property(TEST ${_test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "QTEST_FUNCTION_TIMEOUT=set:${_milliseconds}")
  endforeach()
endfunction()

# At the end of the whole configuration: every folder with CTest entries has had its watchdogs set.
function(_bp_check_test_watchdogs folder)
  get_property(_tests DIRECTORY ${folder} PROPERTY TESTS)
  get_property(_set DIRECTORY ${folder} PROPERTY BP_TEST_WATCHDOGS)
  if(_tests AND NOT _set)
    message(FATAL_ERROR "The tests of ${folder} have no watchdog set (bp_test_watchdogs): ${_tests}")
  endif()
  get_property(_folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _folders)
    _bp_check_test_watchdogs(${_sub})
  endforeach()
endfunction()
cmake_language(DEFER CALL _bp_check_test_watchdogs ${PROJECT_SOURCE_DIR})

# bp_test_groups(<test> GROUP <group> <functions...> [GROUP <group> <functions...>]...)
#   Runs a heavy test of the calling folder as one CTest entry per group of its test functions,
#   <test>_<group>, each running `tests_<folder> <test> <functions...>` in a process of its own, so
#   that no one entry holds the whole test's time. Called before bp_add_tests_in_folder. Every test
#   function of the file (a `void name()` of its class, its _data rows aside) is in exactly one
#   group: the configure step fails on one left out, named twice or not in the file.
function(bp_test_groups test)
  set(_groups)
  set(_group)
  foreach(_word IN LISTS ARGN)
    if(_word STREQUAL "GROUP")
      set(_group "")
    elseif(_group STREQUAL "")
      set(_group ${_word})
      list(APPEND _groups ${_group})
      set(_functions_${_group})
    else()
      list(APPEND _functions_${_group} ${_word})
    endif()
  endforeach()
  file(GLOB_RECURSE _file ${CMAKE_CURRENT_SOURCE_DIR}/${test}.cpp)
  if(NOT _file)
    message(FATAL_ERROR "bp_test_groups: no ${test}.cpp below ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(STRINGS ${_file} _lines REGEX "^    void [A-Za-z0-9_]+\\(\\)")
  set(_in_file)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "^    void ([A-Za-z0-9_]+)\\(\\).*" "\\1" _name "${_line}")
    if(NOT _name MATCHES "_data$|^(init|cleanup)(TestCase)?$")
      list(APPEND _in_file ${_name})
    endif()
  endforeach()
  set(_grouped)
  foreach(_group IN LISTS _groups)
    foreach(_function IN LISTS _functions_${_group})
      if(_function IN_LIST _grouped)
        message(FATAL_ERROR "bp_test_groups: ${test} names ${_function} twice")
      elseif(NOT _function IN_LIST _in_file)
        message(FATAL_ERROR "bp_test_groups: ${test} has no test function ${_function}")
      endif()
      list(APPEND _grouped ${_function})
    endforeach()
    list(JOIN _functions_${_group} "," _joined)
    set_property(DIRECTORY APPEND PROPERTY BP_TEST_GROUPS_${test} "${_group}=${_joined}")
  endforeach()
  foreach(_function IN LISTS _in_file)
    if(NOT _function IN_LIST _grouped)
      message(FATAL_ERROR "bp_test_groups: ${test}'s ${_function} is in no group")
    endif()
  endforeach()
endfunction()

# bp_add_test(<name> SOURCES <files...> [LIBS <libs...>] [QML <subsystems...>])
#   A test program of its own with its own main function, one CTest entry, headless. Only for a
#   test that must be a process of its own (it starts copies of itself as children, for example);
#   every other test belongs to its folder's program (bp_add_tests_in_folder).
#   A test file that registers its class (BP_TEST_MAIN) instead of having a main function gets the
#   folder programs' main and is run by name. Called in a folder before bp_add_tests_in_folder, it
#   takes that test out of the folder's program (to link fewer libraries, for example).
function(bp_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;QML" ${ARGN})
  set(_arguments)
  foreach(_source IN LISTS ARG_SOURCES)
    get_filename_component(_source_name ${_source} NAME_WE)
    if(_source_name STREQUAL name)
      file(STRINGS ${_source} _registered REGEX "^BP_TEST_" LIMIT_COUNT 1)
      if(_registered)
        list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/program/folder_main.cpp)
        set(_arguments ${name})
      endif()
    endif()
  endforeach()
  qt_add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_QML)
    bp_import_qml(${name} ${ARG_QML})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name} ${_arguments})
  bp_test_environment(${name})
endfunction()

# bp_add_tests_in_folder([LIBS <libs...>] [QML <subsystems...>] [SOURCES <files...>]
#                        [OWN_PROGRAM <tests...>])
#   Every test_*.cpp below the calling folder is one test class, registered under its file name
#   (test_registry.h), and one CTest entry of that name. They are all compiled into one program,
#   tests_<folder>, linked with LIBS (and SOURCES), importing the QML plugins of the QML subsystems;
#   its entry for test_x runs `tests_<folder> test_x`, alone in its process. A test is one file;
#   code shared by several tests goes to tests/support. The tests named in OWN_PROGRAM keep a
#   program of their own (bp_add_test) with the same libraries.
#   In the CI profile its tests are compiled in unity batches, so names local to a test file must
#   not clash with another test file's of the folder; otherwise the common headers are precompiled
#   once for the program.
function(bp_add_tests_in_folder)
  cmake_parse_arguments(ARG "" "" "LIBS;QML;SOURCES;OWN_PROGRAM" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(NOT _tests)
    return()
  endif()
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_program tests_${_folder})
  set(_shared)
  set(_names)
  foreach(_file IN LISTS _tests)
    get_filename_component(_name ${_file} NAME_WE)
    if(TARGET ${_name})
      continue() # given a program of its own by the folder (bp_add_test)
    elseif(_name IN_LIST ARG_OWN_PROGRAM)
      bp_add_test(${_name} SOURCES ${_file} ${ARG_SOURCES} LIBS ${ARG_LIBS} QML ${ARG_QML})
    else()
      list(APPEND _shared ${_file})
      list(APPEND _names ${_name})
    endif()
  endforeach()
  qt_add_executable(${_program} ${_shared} ${ARG_SOURCES}
                    ${PROJECT_SOURCE_DIR}/tests/support/program/folder_main.cpp)
  target_link_libraries(${_program} PRIVATE testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_QML)
    bp_import_qml(${_program} ${ARG_QML})
  endif()
  set_target_properties(${_program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Unity batches parse the common headers once per batch, and then a precompiled header costs
  # more than it saves (measured: its own build ~38 CPU-s per program, its load as long as the
  # parse it spares); one object per test file parses them once per file, and there it pays.
  if(BP_UNITY_BUILD)
    bp_unity(${_program} ${BP_TEST_UNITY_BATCH_SIZE})
  else()
    target_precompile_headers(${_program} PRIVATE ${BP_TEST_PCH_HEADERS})
  endif()
  set(_entries)
  foreach(_name IN LISTS _names)
    get_property(_groups DIRECTORY PROPERTY BP_TEST_GROUPS_${_name})
    if(NOT _groups)
      add_test(NAME ${_name} COMMAND ${_program} ${_name})
      list(APPEND _entries ${_name})
    endif()
    foreach(_group IN LISTS _groups)
      string(REGEX MATCH "^[^=]+" _group_name "${_group}")
      string(REGEX REPLACE "^[^=]+=" "" _functions "${_group}")
      string(REPLACE "," ";" _functions "${_functions}")
      add_test(NAME ${_name}_${_group_name} COMMAND ${_program} ${_name} ${_functions})
      list(APPEND _entries ${_name}_${_group_name})
    endforeach()
  endforeach()
  if(_entries)
    bp_test_environment(${_entries})
  endif()
endfunction()

# bp_drop_unneeded_automoc(<folder>)
#   Turns AUTOMOC off for every target below <folder> whose sources declare nothing for moc (no
#   Q_OBJECT, Q_GADGET, Q_NAMESPACE or plugin metadata): each moc step costs a compiler run for its
#   predefined macros and a scan of every source, for nothing there. QML modules keep it (their
#   type registrations read moc's output), and so does a target with a source that does not exist
#   yet when CMake runs (a generated one).
function(bp_drop_unneeded_automoc folder)
  get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_automoc ${_target} AUTOMOC)
    get_target_property(_uri ${_target} QT_QML_MODULE_URI)
    if(NOT _automoc OR _uri)
      continue()
    endif()
    get_target_property(_sources ${_target} SOURCES)
    get_target_property(_source_dir ${_target} SOURCE_DIR)
    set(_needs_moc FALSE)
    foreach(_source IN LISTS _sources)
      if(_source MATCHES "^\\$<")
        set(_needs_moc TRUE)
        break()
      endif()
      if(NOT IS_ABSOLUTE ${_source})
        set(_source ${_source_dir}/${_source})
      endif()
      if(NOT EXISTS ${_source})
        set(_needs_moc TRUE)
        break()
      endif()
      # moc also reads the header of the same name beside a source.
      string(REGEX REPLACE "\\.(cpp|cc|c)$" ".h" _header ${_source})
      foreach(_file IN ITEMS ${_source} ${_header})
        if(EXISTS ${_file})
          file(STRINGS ${_file} _declarations REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
          if(_declarations)
            set(_needs_moc TRUE)
          endif()
        endif()
      endforeach()
      if(_needs_moc)
        break()
      endif()
    endforeach()
    if(NOT _needs_moc)
      set_target_properties(${_target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _folders)
    bp_drop_unneeded_automoc(${_sub})
  endforeach()
endfunction()
