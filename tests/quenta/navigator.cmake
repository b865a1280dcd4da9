# The navigator window on the headless toolkit, with recording fakes of its services.
quenta_add_test(navigator_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/navigator_state_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_selector_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_tree_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_selection_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_list_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_reentrancy_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_unit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_login_strings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_commands_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
# Finding nodes and objects: the index, going to a match, the find field.
quenta_add_test(navigator_search_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigator_search_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
# The maintenance commands and the scheme move over recording viewers and services.
quenta_add_test(navigator_maintenance_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_maintenance_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
