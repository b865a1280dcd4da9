quenta_add_test(contracts_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/contracts_test.cpp
  LIBS quenta)
# The id test reads the header itself, so that an id left out of kAll is noticed.
target_compile_definitions(contracts_test PRIVATE
  QUENTA_PROG_IDS_HEADER="${PROJECT_SOURCE_DIR}/src/quenta/contracts/prog_ids.h")
# The contract suite (contracts/) over the recording fakes; the platform's tests run it over
# the real components.
quenta_add_test(contracts_fakes_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/contracts_fakes_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
target_include_directories(contracts_fakes_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
