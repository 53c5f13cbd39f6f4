# navora-cli map-menu: the route menu near Egelsbach lists the route's
# waypoint; appending the free point through it gives a route whose menu at
# that place offers the new waypoint for deletion. Arguments: CLI, DIR
# (program directory), ROUTE, OUT (folder for the files).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
function(run expect)
  execute_process(COMMAND ${CLI} --dir ${DIR} map-menu ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "map-menu ${ARGN} failed: ${rc} ${err}")
  endif()
  foreach(text IN LISTS expect)
    string(FIND "${out}" "${text}" at)
    if(at LESS 0)
      message(FATAL_ERROR "map-menu ${ARGN}: »${text}« missing in\n${out}")
    endif()
  endforeach()
endfunction()
run("Menü WaySelect4 bei 50  2N   8 36E;    33080 50  2N   8 36E;  Löschen >;    33120 Frankfurt-Egelsb."
    ${ROUTE} --at 50.03 8.6 --active 1)
run("x.way: 4 Wegpunkte, aktiv 4; 4 50  2N   8 36E" ${ROUTE} --at 50.03 8.6 --do 33080 --out ${OUT}/x.way)
run("    33120 50  2N   8 36E;    33121 Frankfurt-Egelsb." ${OUT}/x.way --at 50.03 8.6)
run("Menü MapSelect;  Luftraum... >;    32980 " ${ROUTE} --at 50.03 8.3 --map)
