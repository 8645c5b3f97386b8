# Helpers that turn a folder of sources into a library and a folder of tests
# into one GoogleTest program. A folder with no sources yet becomes an interface
# library, so the tree builds while parts of it are still empty.
#
# LINKS are passed on to whatever links the module (our own modules, glm, json);
# PRIVATE_LINKS are the third-party libraries only the module's own sources use
# (SDL, OpenGL, Bullet, SQLite, ...): their include paths stop at the module, so
# a game folder that includes one of their headers does not compile.

function(bd_module name)
  cmake_parse_arguments(M "" "" "DIRS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_LINKS} PRIVATE ${M_PRIVATE_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_LINKS})
  endif()
endfunction()

function(bd_tests dir)
  cmake_parse_arguments(T "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(name test_${dir})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BUSDRIVE_TEST=1"
      ENVIRONMENT_MODIFICATION "BUSDRIVE_CACHE_DIR=set:${CMAKE_BINARY_DIR}/test-cache" LABELS ${dir})
endfunction()
