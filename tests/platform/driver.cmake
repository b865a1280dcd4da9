# The console without a display: the script reader and JSON writer, the executable's --script
# and --self-test, the end-to-end scripts and the tour.
quenta_add_test(driver_script_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_script_test.cpp
  LIBS platform_driver)
quenta_add_test(driver_console_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_console_test.cpp
  LIBS platform_services quenta_contracts runtime Qt6::Core Qt6::Sql)
add_dependencies(driver_console_test quenta-console)
# The runner's dialog hooks in-process, with the library loaded as the console loads it.
quenta_add_test(driver_runner_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_runner_test.cpp
  LIBS platform_driver platform_console Qt6::Core)
target_include_directories(driver_runner_test PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/driver/src)
add_dependencies(driver_runner_test quenta)
target_compile_definitions(driver_console_test PRIVATE QUENTA_CONSOLE_EXE="$<TARGET_FILE:quenta-console>")
# Each script holds its own expect lines; the self-test walk and the tour run as CI cases.
file(GLOB driver_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.qs)
foreach(script ${driver_scripts} ${CMAKE_SOURCE_DIR}/scripts/tour.qs)
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME console_script_${stem} COMMAND quenta-console --script ${script})
  set_tests_properties(console_script_${stem} PROPERTIES LABELS console_script
    ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/data")
endforeach()
add_test(NAME console_self_test COMMAND quenta-console --self-test)
set_tests_properties(console_self_test PROPERTIES LABELS console_script
  ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/data")
# The same scripts and self-test on PostgreSQL, each run in a schema of its own on the server
# QUENTA_TEST_PG names; skipped when it names none.
set(pg_run [=[if [ -z "$QUENTA_TEST_PG" ]; then echo "QUENTA_TEST_PG names no PostgreSQL server: skipped"; exit 77; fi; exec "$0" "$@" --pg "$QUENTA_TEST_PG"]=])
foreach(script ${driver_scripts} ${CMAKE_SOURCE_DIR}/scripts/tour.qs)
  get_filename_component(stem ${script} NAME_WE)
  add_test(NAME console_script_pg_${stem} COMMAND sh -c "${pg_run}" $<TARGET_FILE:quenta-console> --script ${script})
  list(APPEND pg_driver_tests console_script_pg_${stem})
endforeach()
add_test(NAME console_self_test_pg COMMAND sh -c "${pg_run}" $<TARGET_FILE:quenta-console> --self-test)
set_tests_properties(${pg_driver_tests} console_self_test_pg PROPERTIES LABELS "console_script;postgres"
  SKIP_RETURN_CODE 77
  ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/config;XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/driver-home/data")
# A test that starts real console processes (the file NAME.cpp) and reads the database they wrote.
function(quenta_add_console_process_test name)
  quenta_add_test(${name}
    SOURCES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp
    LIBS platform_services quenta_contracts runtime Qt6::Core Qt6::Sql)
  add_dependencies(${name} quenta-console)
  target_compile_definitions(${name} PRIVATE QUENTA_CONSOLE_EXE="$<TARGET_FILE:quenta-console>")
endfunction()
# Each outside component fails once, on SQLite and on PostgreSQL (QUENTA_TEST_PG).
quenta_add_console_process_test(fault_injection_test)
# Names users type, end to end through the console.
quenta_add_console_process_test(e2e_names_test)
# Two consoles writing to one database at once, on SQLite and on PostgreSQL (QUENTA_TEST_PG).
quenta_add_console_process_test(two_consoles_test)
# The load harness (scripts/many_consoles.sh): N consoles on one database; CI runs 4 for a few
# seconds on each back end.
add_executable(many_consoles ${CMAKE_CURRENT_LIST_DIR}/many_consoles.cpp)
target_link_libraries(many_consoles PRIVATE platform_services runtime Qt6::Core Qt6::Sql)
add_dependencies(many_consoles quenta-console)
add_test(NAME many_consoles_sqlite
         COMMAND many_consoles --console $<TARGET_FILE:quenta-console> --consoles 4 --seconds 3)
add_test(NAME many_consoles_pg COMMAND sh -c
         [=[if [ -z "$QUENTA_TEST_PG" ]; then echo "QUENTA_TEST_PG names no PostgreSQL server: skipped"; exit 77; fi; exec "$0" "$@" --pg "$QUENTA_TEST_PG"]=]
         $<TARGET_FILE:many_consoles> --console $<TARGET_FILE:quenta-console> --consoles 4 --seconds 3)
set_tests_properties(many_consoles_sqlite many_consoles_pg PROPERTIES LABELS many_consoles)
set_tests_properties(many_consoles_pg PROPERTIES LABELS "many_consoles;postgres" SKIP_RETURN_CODE 77)
# Two consoles editing one object from dialogs open at the same time.
quenta_add_console_process_test(two_consoles_edit_test)
# One console writing while another only watches, with the option that shows others' changes on and off.
quenta_add_console_process_test(two_consoles_changes_test)
