quenta_add_test(recordset_test SOURCES recordset_test.cpp LIBS runtime)
