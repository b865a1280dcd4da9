# End to end: the headless console calling the library on the real SQLite services, and the
# Qt console window under the offscreen platform.
quenta_add_test(e2e_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/e2e_console_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_frame_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_language_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_navigator_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_period_cancel_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_rights_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_hosted_handle_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/e2e_viewers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_watcher_test.cpp
  LIBS platform_console platform_controls platform_services framework_core quenta Qt6::Core Qt6::Sql)
# The viewers' editing dialogs answered on the headless toolkit, on SQLite and PostgreSQL.
quenta_add_test(viewers_edit_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewers_edit_test.cpp
  LIBS platform_controls platform_services framework_core Qt6::Core Qt6::Sql)
target_include_directories(viewers_edit_test PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/services/src)
quenta_add_test(console_app_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_app_test.cpp
  LIBS platform_console platform_controls platform_services framework_core quenta Qt6::Widgets)
# The one display rule of the console's toolbars, checked against the Qt rendering.
target_include_directories(console_app_test PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/console/src)
# The same window driven by real mouse events: splitter, toolbar, context menu, viewer dialog.
quenta_add_test(viewers_qt_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewers_qt_test.cpp
  LIBS platform_controls platform_services framework_core Qt6::Widgets Qt6::Test)
# The stand-ins in a pane and the viewers' dialogs, in each of the console's languages.
quenta_add_test(stand_in_qt_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stand_in_qt_test.cpp
  LIBS platform_controls platform_console platform_services framework_core Qt6::Widgets)
quenta_add_test(console_routing_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_routing_test.cpp
  LIBS platform_console platform_controls platform_services framework_core quenta Qt6::Widgets Qt6::Test)
# The console executable itself, started unattended against configurations that cannot work.
quenta_add_test(console_start_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_start_test.cpp
  LIBS platform_services runtime Qt6::Core Qt6::Sql)
# another console's write lock is held through the services' own transaction
target_include_directories(console_start_test PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/services/src)
add_dependencies(console_start_test quenta-console)
target_compile_definitions(console_start_test PRIVATE QUENTA_CONSOLE_EXE="$<TARGET_FILE:quenta-console>"
  QUENTA_VERSION="${PROJECT_VERSION}")
# The console reaches the library only through its exported entry points: no link to it.
add_test(NAME console_does_not_link_the_library
         COMMAND sh -c "ldd \"$1\" | grep libQuenta && exit 1; exit 0" sh $<TARGET_FILE:quenta-console>)
# Where the console finds the library, in the build folder's layout and in the installed one.
quenta_add_test(console_library_path_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_library_path_test.cpp
  LIBS platform_console Qt6::Core)
target_compile_definitions(console_library_path_test PRIVATE
  QUENTA_INSTALL_BINDIR="${QUENTA_INSTALL_BINDIR}" QUENTA_INSTALL_PLUGINDIR="${QUENTA_INSTALL_PLUGINDIR}")
