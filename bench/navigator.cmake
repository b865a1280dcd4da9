# The navigator window's tree work on the headless toolkit (needs the test fakes).
if(TARGET quenta_test_fakes)
  quenta_add_bench(navigator_bench SOURCES navigator_bench.cpp LIBS quenta quenta_test_fakes widgets_model)
  target_include_directories(navigator_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/quenta)
endif()
