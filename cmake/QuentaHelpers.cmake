# quenta_add_test(<name> SOURCES <files...> LIBS <targets...> [QT])
# One executable per unit; every GoogleTest case becomes a CTest test.
# QT marks tests that need a (headless) Qt platform.
# Every LIBS entry must be a target of this build: a test whose part is missing stops the
# configuration rather than quietly dropping out of the suite.
function(quenta_add_test name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS" ${ARGN})
  foreach(lib ${T_LIBS})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "test ${name} needs ${lib}, which this build does not define")
    endif()
  endforeach()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(props "")
  if(T_QT)
    set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props} LABELS ${name})
endfunction()

# quenta_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(quenta_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
