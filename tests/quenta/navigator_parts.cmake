# The navigator's parts: toolbar model, function dispatch, control hosting, report view,
# notifications. Runs on the headless widget toolkit.
if(TARGET widgets_memory)
  quenta_add_test(navigator_parts_test
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_toolbar_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/navigator_parts_dispatch_table_test.cpp
    LIBS quenta widgets_memory widgets_toolbar)
endif()
