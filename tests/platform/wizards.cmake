# The group file applied to a fresh SQLite demo database; the export/import components and
# the import wizard under the offscreen platform, alone and opened from the console.
quenta_add_test(wizards_exchange_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizards_exchange_test.cpp
  LIBS platform_wizards platform_services Qt6::Core Qt6::Sql)
# the tree is read back through the services' private query helper
target_include_directories(wizards_exchange_test PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/services/src)
quenta_add_test(wizards_qt_test QT
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/wizards_components_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wizards_console_test.cpp
  LIBS platform_wizards platform_console platform_controls platform_services framework_core quenta
       Qt6::Widgets)
