# Imports the demo grid index into an empty program directory, copying the
# grid into its elev folder, and looks up a point through the imported grid.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/program ${WORK}/set)
# A grid set as it is handed out: its index and its grid file in one folder.
file(COPY_FILE ${SOURCE_DIR}/demo/VXelev.ela ${WORK}/set/Luxembourg.ela)
file(COPY_FILE ${SOURCE_DIR}/demo/elev/Luxembourg.bin ${WORK}/set/Luxembourg.bin)
# The program's own index is never imported.
execute_process(COMMAND ${CLI} --dir ${WORK}/program elev-import ${SOURCE_DIR}/demo/VXelev.ela
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "n e u e")
  message(FATAL_ERROR "the program's own index was imported (${rc}): ${err}")
endif()
execute_process(COMMAND ${CLI} --dir ${WORK}/program elev-import ${WORK}/set/Luxembourg.ela
                        --copy-to ${WORK}/program/elev
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "1 Höhenprofil")
  message(FATAL_ERROR "elev-import failed (${rc}): ${out}${err}")
endif()
if(NOT EXISTS ${WORK}/program/elev/Luxembourg.bin)
  message(FATAL_ERROR "the grid file was not copied")
endif()
execute_process(COMMAND ${CLI} --dir ${WORK}/program elev 49.611,6.13 RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^49\\.611000\t6\\.130000\t300\t-\n$")
  message(FATAL_ERROR "lookup through the imported grid: ${out}")
endif()
file(REMOVE_RECURSE ${WORK})
