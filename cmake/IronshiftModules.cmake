# One static library per module folder; every .cpp in the folder (not below) belongs to it.
# Components register themselves with static registrars, so modules are linked whole.

set(ISH_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ISH_WARNINGS -Wshadow=local)
endif()

function(ish_common_options target)
  target_compile_options(${target} PRIVATE ${ISH_WARNINGS})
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
