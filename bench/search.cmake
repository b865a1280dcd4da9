# The navigator's find field over generated tree lists (needs the test fakes).
if(TARGET quenta_test_fakes)
  quenta_add_bench(search_bench SOURCES search_bench.cpp LIBS quenta quenta_test_fakes widgets_model)
  target_include_directories(search_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/quenta)
endif()
