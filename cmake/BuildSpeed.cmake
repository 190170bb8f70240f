# Build speed. A clean build spends most of its time parsing the Qt Widgets
# and GoogleTest headers (some 4 s and 2.5 s of processor time per source) and
# writing full debug info, so by default: unity builds (below), line tables
# only in RelWithDebInfo (below), and Ninja when the Makefile finds it.
#
# With -DKORVANE_PCH=ON every C++ target also gets precompiled headers: the
# standard library's most used headers, Qt Widgets' for targets that link Qt,
# and GoogleTest's for tests. A target is found by walking the build tree once
# every folder has been added, so a new target or source needs nothing here.
# Off by default: with these header sets a clean RelWithDebInfo build took as
# much processor time as without them (each target's header costs what its
# sources save). Fuzz builds (clang with sanitizers) leave all of this out.

option(KORVANE_PCH "Precompile the common headers of every target" OFF)

set(KORVANE_PCH_STD
  <algorithm> <atomic> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <set> <string> <string_view> <utility> <vector>)
set(KORVANE_PCH_QT
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QHeaderView> <QLabel>
  <QLineEdit> <QPlainTextEdit> <QPushButton> <QString> <QTimer> <QTreeWidget> <QWidget>)
set(KORVANE_PCH_TEST <gtest/gtest.h>)

# ccache can serve compiles that use a precompiled header when it may
# ignore the header's time stamps and macros (they are in its hash anyway).
if(CCACHE_PROGRAM AND KORVANE_PCH AND NOT KORVANE_FUZZ)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CCACHE_PROGRAM})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# Whether target links name (a library or an imported target), directly or
# through the libraries it links.
function(korvane_links_to target name out)
  set(pending ${target})
  set(seen "")
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND libs ${interface})
    endif()
    foreach(lib ${libs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "${name}")
        set(found TRUE)
        break()
      endif()
      list(APPEND pending ${lib})
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(korvane_precompile_headers target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  set(headers ${KORVANE_PCH_STD})
  korvane_links_to(${target} "^Qt6::Widgets$" qt)
  if(qt)
    list(APPEND headers ${KORVANE_PCH_QT})
  endif()
  korvane_links_to(${target} "^GTest::" gtest)
  if(gtest)
    list(APPEND headers ${KORVANE_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Applies the build-speed settings to every target defined in dir and below.
function(korvane_speed_up_targets dir)
  if(KORVANE_FUZZ)
    return()
  endif()
  if(CMAKE_UNITY_BUILD)
    foreach(source ${KORVANE_UNITY_SKIP})
      get_filename_component(source_dir ${PROJECT_SOURCE_DIR}/${source} DIRECTORY)
      if(source_dir STREQUAL dir)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/${source} DIRECTORY ${dir}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(KORVANE_PCH)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      korvane_precompile_headers(${target})
    endforeach()
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    korvane_speed_up_targets(${subdir})
  endforeach()
endfunction()

# Unity builds: each target's sources are compiled a few at a time in one
# translation unit, so the Qt and GoogleTest headers are parsed once per batch
# instead of once per source. Fuzz builds leave it out.
option(KORVANE_UNITY "Compile each target's sources in batches (unity build)" ON)
set(KORVANE_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
if(KORVANE_UNITY AND NOT KORVANE_FUZZ)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KORVANE_UNITY_BATCH})
  # A test's class deriving from a fixture in an anonymous namespace is only
  # flagged because the source is now an included file, not the main one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Sources compiled on their own in a unity build: their file-local helpers
# share names with those of another source of the same target.
set(KORVANE_UNITY_SKIP
  cli/ReplaceCommand.cpp      # Usage, kUsage (as in SearchCommand.cpp, EngineCommand.cpp)
  cli/SearchCommand.cpp       # Usage, kUsage
  dialogs/CFuncSearchDlg.cpp  # Str, kMaxText, kMaskCount
  platform/DirectoryList.cpp  # DefaultOpen, g_open (as in BinaryFile.cpp)
  tests/cli/CliReplaceTest.cpp             # Utf16Le
  tests/model/FuncTreeDocTest.cpp          # CallEntries, CountingObserver
  tests/model/ResultListCsvTest.cpp        # Result
  tests/model/SearchListDocFileTest.cpp    # Str, Int, Word, kSettings, Result
  tests/replace/SaveReplacedDlgTest.cpp    # Dlg
  tests/search/ProgressDialogTest.cpp      # ThreadRecorder
  tests/views/RowCompareTest.cpp           # Row
)

# RelWithDebInfo keeps line tables only (-g1): backtraces still name the
# function, file and line, and the compiles take a third less processor time
# than with full debug info. -DKORVANE_FULL_DEBUG_INFO=ON brings back -g for
# a debugger session. Fuzz builds keep their own -g.
option(KORVANE_FULL_DEBUG_INFO "Full debug info (-g) in RelWithDebInfo builds" OFF)
if(NOT KORVANE_FULL_DEBUG_INFO AND NOT KORVANE_FUZZ)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
