# The navigator's parts: toolbar model, function dispatch, control hosting, report view,
# notifications. Runs on the headless widget toolkit.
quenta_add_test(navigator_parts_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_toolbar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_dispatch_table_test.cpp
  LIBS quenta widgets_model widgets_toolbar)
# On a loaded window with the recording fakes.
quenta_add_test(navigator_parts_window_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_dispatch_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_hosting_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_report_view_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_notifications_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_follow_up_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
target_include_directories(navigator_parts_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# Other users' changes shown live, on a loaded window with the recording fakes.
quenta_add_test(navigator_other_changes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigator_other_changes_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
target_include_directories(navigator_other_changes_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
