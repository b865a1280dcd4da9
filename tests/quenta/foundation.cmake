quenta_add_test(foundation_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/foundation_path_parse_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_wait_cursor_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_function_log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_windows_version_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_context_help_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_diagnostics_log_test.cpp
  LIBS quenta)
