# Widget toolkits: the contract suite runs on both; each toolkit adds its own cases.
quenta_add_test(widgets_memory_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/widgets_memory_test.cpp
  LIBS widgets_memory)
target_include_directories(widgets_memory_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
