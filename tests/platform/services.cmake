# The sibling services against a fresh demo database: SQLite in a temporary folder always,
# PostgreSQL as well when QUENTA_TEST_PG names a server (a libpq connection string).
quenta_add_test(services_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/services_tree_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_catalog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_security_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_period_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_filter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_database_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_concurrency_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_names_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_edit_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/services_changes_test.cpp
  LIBS platform_services Qt6::Core Qt6::Sql)
# the filter readers and the schema helpers are private to the services
target_include_directories(services_test PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/services/src)
