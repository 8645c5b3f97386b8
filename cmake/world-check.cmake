# ctest WorldFileIsGenerated: data/world.json is the output of world/tools/make_world.py, never
# edited by hand. Remakes it into the build folder and fails when the shipped file differs, so a
# hand edit of the JSON (which the next run of the generator would lose) or a generator change
# without remaking the file is caught.
#   cmake -DPYTHON=<python3> -DSOURCE=<source folder> -DOUT=<scratch file> -P world-check.cmake
execute_process(COMMAND "${PYTHON}" "${SOURCE}/world/tools/make_world.py"
                OUTPUT_FILE "${OUT}" ERROR_VARIABLE log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_world.py failed (${rc}):\n${log}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${SOURCE}/data/world.json"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "data/world.json differs from what world/tools/make_world.py writes (${OUT}); "
                      "change the generator, not the JSON, and remake it with "
                      "python3 world/tools/make_world.py > data/world.json")
endif()
