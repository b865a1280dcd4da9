# Configures a source tree in a scratch folder with something its tests need taken away; the
# configuration must stop and name what is missing, not leave the tests that need it out.
#   -DSOURCE=<tree> -DSCRATCH=<folder> -DEXPECT=<regex the error names> [-DARGS=<a;b;...>]
file(REMOVE_RECURSE ${SCRATCH})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH} ${ARGS}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${SCRATCH})
if(result EQUAL 0)
  message(FATAL_ERROR "configured without complaint; the tests that need it were left out")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "stopped, but without naming it (${EXPECT}):\n${err}")
endif()
message(STATUS "stopped and named it: ${EXPECT}")
