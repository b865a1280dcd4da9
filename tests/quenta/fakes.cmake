# Recording fakes of the outside components and the FakeWorld that installs them; shared by
# the library's tests on the headless toolkit.
add_library(quenta_test_fakes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fakes/class_library_fakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fakes/console_fakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fakes/fake_world.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fakes/framework_fakes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fakes/service_fakes.cpp)
target_include_directories(quenta_test_fakes PUBLIC ${CMAKE_CURRENT_LIST_DIR}/fakes)
target_link_libraries(quenta_test_fakes PUBLIC quenta widgets_model runtime)
