# navora-cli print: the views in the order asked, each on pages of its own.
# Arguments: CLI, DIR (program directory), ROUTE, OUT (PDF file).
find_program(PDFTOTEXT pdftotext)
if(NOT PDFTOTEXT)
  message(STATUS "pdftotext is not installed: the PDF is not read back")
  return()
endif()
file(REMOVE ${OUT})
execute_process(COMMAND ${CLI} --dir ${DIR} print ${ROUTE} --views 6,1,2,4,5,8 --pdf ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "print failed: ${rc} ${err}")
endif()
execute_process(COMMAND ${PDFTOTEXT} -layout ${OUT} - OUTPUT_VARIABLE pdf)
string(REPLACE ";" "," pdf "${pdf}")
string(ASCII 12 formfeed)
string(REPLACE "${formfeed}" ";" pages "${pdf}")
# The page on which each view begins: the form, the flight log, the drawn
# map with its scale, the profile with its altitude axis, the fuel sheet, the
# aircraft.
set(markers "FLIGHT PLAN - FLUGPLAN - PLAN DE VOL" "RWK" "[.]way 1:[0-9]+" "[0-9]000 ft" "Masse und Schwerpunkt"
            "Angaben zum Flugplan")
set(previous -1)
foreach(marker IN LISTS markers)
  set(found -1)
  set(index 0)
  foreach(page IN LISTS pages)
    if(found EQUAL -1 AND page MATCHES "${marker}")
      set(found ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(found EQUAL -1 OR NOT found GREATER previous)
    message(FATAL_ERROR "'${marker}' not on a page after the previous view (page ${found})")
  endif()
  set(previous ${found})
endforeach()
message(STATUS "views printed in the order asked")
