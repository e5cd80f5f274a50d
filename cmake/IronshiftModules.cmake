# One static library per module folder; every .cpp in the folder (not below) belongs to it.
# Components register themselves with static registrars, so modules are linked whole.

set(ISH_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ISH_WARNINGS -Wshadow=local)
endif()

# The library headers nearly every file includes (through the reflection and log headers) are
# compiled once per build and reused by every target: one header for the game's code and one
# with GoogleTest for the tests (ish_pch_targets). GCC only; other compilers parse them per file.
set(ISH_PCH_HEADERS <algorithm> <any> <functional> <map> <memory> <optional> <string> <typeindex>
    <unordered_map> <vector> <nlohmann/json.hpp> <fmt/format.h>)
if(ISH_PCH AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ISH_PCH OFF)
endif()

function(ish_common_options target)
  target_compile_options(${target} PRIVATE ${ISH_WARNINGS})
  # No code reads errno after maths, and without it a square root is the instruction alone,
  # not a test and a library call for negative inputs; the results are the same bits.
  target_compile_options(${target} PRIVATE -fno-math-errno)
  if(ISH_PCH AND TARGET ironshift_pch AND NOT target MATCHES "^ironshift_(test_)?pch$")
    # -Winvalid-pch: a header that cannot be used (other flags or macros) fails the build
    # instead of silently parsing everything again.
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ironshift_pch)
    # With a precompiled header GCC 12 no longer keeps quiet the false alarms it raises about
    # the standard library's own string copies (inlined from system headers); these four
    # checks stay on in builds without it (ISH_PCH=OFF, clang).
    target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-array-bounds -Wno-stringop-overflow
                                             -Wno-stringop-overread -Wno-restrict)
    # The header was built with fmt's macros; a target that does not use fmt gets them too.
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:fmt::fmt,INTERFACE_COMPILE_DEFINITIONS>)
  endif()
  if(ISH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ISH_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
  if(ISH_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # clang 14 cannot emit the function-type check beside coroutine frames ("cannot represent
      # a difference across sections"); the other checks stay on.
      target_compile_options(${target} PRIVATE -fno-sanitize=function)
    endif()
  endif()
  if(ISH_FUZZ)
    # Coverage for the fuzzer in every module; only the fuzz programs link its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Makes the targets that own the precompiled headers; after fmt, JSON and GoogleTest are found,
# before any module.
function(ish_pch_targets)
  if(NOT ISH_PCH)
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/ish_pch.cpp)
  file(WRITE ${src} "// the object the precompiled headers are built for\n")
  add_library(ironshift_pch OBJECT ${src})
  ish_common_options(ironshift_pch)
  target_link_libraries(ironshift_pch PUBLIC nlohmann_json::nlohmann_json fmt::fmt)
  target_precompile_headers(ironshift_pch PRIVATE ${ISH_PCH_HEADERS})
  if(ISH_TESTS)
    add_library(ironshift_test_pch OBJECT ${src})
    ish_common_options(ironshift_test_pch)
    target_compile_options(ironshift_test_pch PRIVATE -Wno-dangling-else)
    target_link_libraries(ironshift_test_pch PUBLIC nlohmann_json::nlohmann_json fmt::fmt GTest::gtest GTest::gmock)
    target_precompile_headers(ironshift_test_pch PRIVATE ${ISH_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# ish_module(NAME name [DEPS libs...])  -> target ironshift_<name>
function(ish_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(t ironshift_${M_NAME})
  if(NOT srcs)  # a folder whose first files are still to come
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/empty_module.cpp)
    file(WRITE ${srcs} "// no sources yet\n")
  endif()
  add_library(${t} STATIC ${srcs})
  target_include_directories(${t} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${t} PUBLIC ${M_DEPS})
  ish_common_options(${t})
  set_property(GLOBAL APPEND PROPERTY ISH_ALL_MODULES ${t})
endfunction()

# Links modules so their self-registering components are kept: each archive is taken whole
# once (as a linker option), and linked plainly too for its usage requirements and its own
# dependencies' order.
function(ish_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE ${lib})
    target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
  endforeach()
endfunction()

# ish_test(NAME name [DEPS modules...] [ALL]): every .cpp in the current folder makes one test
# program. ALL links every module of the project (game tests need the whole game).
function(ish_test)
  cmake_parse_arguments(T "ALL" "NAME" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(t test_${T_NAME})
  add_executable(${t} ${srcs})
  ish_common_options(${t})
  # GoogleTest's EXPECT macros are if/else statements: `if (c) EXPECT_EQ(...)` is sound but warns.
  target_compile_options(${t} PRIVATE -Wno-dangling-else)
  if(ISH_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's vptr check of `(member->*method)()` tests the method pointer as if it were the
    # object (false reports, even a crash); table-driven tests call so. Game code keeps the check.
    target_compile_options(${t} PRIVATE -fno-sanitize=vptr)
  endif()
  if(ISH_PCH)
    set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ironshift_test_pch)
  endif()
  ish_link_whole(${t} ${T_DEPS})
  if(T_ALL)
    ish_link_everything(${t})
  endif()
  target_link_libraries(${t} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${t} PRIVATE ISH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${t} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ISH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Adds each listed subfolder that exists; lets modules arrive one at a time.
function(ish_add_subdirs)
  foreach(d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
function(ish_add_all_subdirs)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(d ${entries})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${d} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# Links every module, once all folders are known (see ish_finish_links).
function(ish_link_everything target)
  set_property(GLOBAL APPEND PROPERTY ISH_LINK_ALL_TARGETS ${target})
endfunction()

function(ish_finish_links)
  get_property(mods GLOBAL PROPERTY ISH_ALL_MODULES)
  get_property(targets GLOBAL PROPERTY ISH_LINK_ALL_TARGETS)
  foreach(t ${targets})
    ish_link_whole(${t} ${mods})
  endforeach()
endfunction()
