# GetTreeList on an SQLite file on disk: a scheme with 100k tree records, in full and one
# sub-tree of 1k records by "Filter"; SQLite's own scan of the same rows for comparison.
if(TARGET platform_services)
  quenta_add_bench(services_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/services_bench.cpp
    LIBS platform_services Qt6::Core Qt6::Sql SQLite::SQLite3)
  target_include_directories(services_bench PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/services/src)
endif()
# A demo database with a large generated tree, for timing the console (scripts/startup_timing.sh).
if(TARGET platform_services)
  add_executable(make_large_database ${CMAKE_CURRENT_LIST_DIR}/make_large_database.cpp)
  target_link_libraries(make_large_database PRIVATE platform_services Qt6::Core)
endif()
# What watching other users' changes costs an idle console (README, "Other users' changes").
if(TARGET platform_console)
  add_executable(watch_idle ${CMAKE_CURRENT_LIST_DIR}/watch_idle.cpp)
  target_link_libraries(watch_idle PRIVATE platform_console platform_services Qt6::Core)
endif()
