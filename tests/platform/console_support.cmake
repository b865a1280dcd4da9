# Framework services, language components and the console's support components.
quenta_add_test(framework_core_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/framework_core_test.cpp
  LIBS framework_core widgets_model widgets_toolbar runtime)
quenta_add_test(framework_qt_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/framework_qt_test.cpp ${CMAKE_CURRENT_LIST_DIR}/support_test_env.cpp
  LIBS platform_framework widgets_toolbar runtime Qt6::Widgets)
quenta_add_test(language_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp ${CMAKE_CURRENT_LIST_DIR}/support_test_env.cpp
  LIBS platform_language widgets_model runtime Qt6::Widgets)
target_compile_definitions(language_test PRIVATE QUENTA_KEYS_FILE="${CMAKE_SOURCE_DIR}/data/translations/keys.txt")
quenta_add_test(support_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/support_test.cpp ${CMAKE_CURRENT_LIST_DIR}/support_test_env.cpp
  LIBS platform_support runtime Qt6::Widgets)
# The library's contract suite (tests/quenta/contracts) over the real console, framework and
# services; the library's tests run the same suite over their fakes.
quenta_add_test(contracts_platform_test QT
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contracts_platform_test.cpp ${CMAKE_CURRENT_LIST_DIR}/support_test_env.cpp
  LIBS platform_console platform_services platform_framework widgets_model runtime Qt6::Widgets)
target_include_directories(contracts_platform_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/quenta)
