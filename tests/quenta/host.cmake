# Console entry, start-up, listeners, plug-in entry points; text lookup and language; the
# report period and its dialog. All run on the headless toolkit with the recording fakes.
quenta_add_test(host_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/host_startup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_application_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_listeners_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/host_server_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
quenta_add_test(text_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/text_lookup_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_language_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
quenta_add_test(period_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/period_string_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/period_dialog_test.cpp
  LIBS quenta quenta_test_fakes widgets_model)
