# The command-line import into a new region when the settings cannot be saved
# (their file's path is taken by a folder): the import must fail without
# reporting success, and the new region file must be gone again.
#   cmake -DCLI=<navora-cli> -DWORK=<folder> -P cli_import_new_region.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/VX.ini)
file(WRITE ${WORK}/neu.txt "DELIMITER=;\nNAME;TYPE;LAT;LON\nNeu;WP_USER;50 10 N;8 40 E\n")
execute_process(COMMAND ${CLI} --dir ${WORK} import ${WORK}/neu.txt --region Neu
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
message("${output}")
if(NOT rc MATCHES "^[0-9]+$" OR rc EQUAL 0)
  message(FATAL_ERROR "the import should fail with an exit status, not: ${rc}")
endif()
if(output MATCHES "erfolgreich|hinzugefügt")
  message(FATAL_ERROR "the import reported success although the settings were not saved")
endif()
if(NOT output MATCHES "Die neue Region »Neu« wurde wieder entfernt\\.")
  message(FATAL_ERROR "the import did not say what became of the new region")
endif()
if(EXISTS ${WORK}/Neu.krd)
  message(FATAL_ERROR "the new region file stayed without an entry in the settings")
endif()
file(REMOVE_RECURSE ${WORK})
