# Widget toolkits: the contract suite runs on both; each toolkit adds its own cases.
quenta_add_test(widgets_model_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/widgets_model_test.cpp
  LIBS widgets_model)
target_include_directories(widgets_model_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

find_package(Qt6 REQUIRED COMPONENTS Test)
quenta_add_test(widgets_qt_test QT
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/widgets_qt_test.cpp
  LIBS widgets_qt Qt6::Test)
target_include_directories(widgets_qt_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
