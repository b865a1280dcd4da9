# Widget toolkits: filling and expanding trees and lists, headless and on Qt (offscreen).
quenta_add_bench(widgets_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/widgets_bench.cpp
  LIBS widgets_qt)
