# navora-cli profile: the image has the asked size and the same bytes on
# every run, and the printout shows both axes. Arguments: CLI, DIR (program
# directory), ROUTE, OUT (folder for the files).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(name a b)
  execute_process(COMMAND ${CLI} --dir ${DIR} profile ${ROUTE} --png ${OUT}/${name}.png --size 900x500
                          --pdf ${OUT}/${name}.pdf
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/${name}.png OR NOT EXISTS ${OUT}/${name}.pdf)
    message(FATAL_ERROR "profile failed: ${rc} ${err}")
  endif()
endforeach()
file(SHA256 ${OUT}/a.png first)
file(SHA256 ${OUT}/b.png second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the same route gave different images")
endif()
# Width and height of the PNG header (big-endian, after the signature and
# the IHDR chunk's length and name).
file(READ ${OUT}/a.png header OFFSET 16 LIMIT 8 HEX)
if(NOT header STREQUAL "00000384000001f4")
  message(FATAL_ERROR "image size ${header}, expected 900 x 500")
endif()

find_program(PDFTOTEXT pdftotext)
if(NOT PDFTOTEXT)
  message(STATUS "pdftotext is not installed: the PDF is not read back")
  return()
endif()
execute_process(COMMAND ${PDFTOTEXT} -layout ${OUT}/a.pdf - OUTPUT_VARIABLE pdf)
foreach(expected "N a v o r a" "00:00" "00:10" "00:40" "500 ft" "3000 ft" "Dahlemer Binz" "Saarlouis Dueren")
  string(FIND "${pdf}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the printout lacks \"${expected}\":\n${pdf}")
  endif()
endforeach()
