# Plays one auto-played sweep once per entry of RATES (frames a second of the virtual clock), each in a fresh game,
# and fails unless every game of a seed took the same course turn by turn: a rate given twice shows that a seed
# repeats itself, different rates that the frame stepping decides nothing. Sweeps at the same rate must also print
# the same lines, frame counts included: the virtual clock waits for the stand-in server's replies and for the art
# decoded ahead, so a busy machine plays the same frames as a quiet one.
#   cmake -DDRIVE=<harrowdel-drive> -DDATA=<data dir> "-DSWEEP=<arguments after sweep>" "-DRATES=60;60;15"
#         -P same_seed_twice.cmake
if(NOT DEFINED RATES)
  set(RATES 60 60)
endif()
set(run 0)
foreach(rate IN LISTS RATES)
  math(EXPR run "${run} + 1")
  execute_process(COMMAND ${DRIVE} --data-dir ${DATA} --frame-rate ${rate} sweep ${SWEEP} --course
                  OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sweep ${run} at ${rate} frames a second failed:\n${output}")
  endif()
  string(REGEX MATCHALL "  course [^\n]*" courses "${output}")
  list(LENGTH courses games)
  if(games EQUAL 0)
    message(FATAL_ERROR "sweep ${run} at ${rate} frames a second played no game:\n${output}")
  endif()
  if(run EQUAL 1)
    set(first "${courses}")
    set(firstRate ${rate})
  elseif(NOT courses STREQUAL first)
    string(REPLACE ";" "\n" expected "${first}")
    string(REPLACE ";" "\n" actual "${courses}")
    message(FATAL_ERROR "the same seeds played differently:\nsweep 1 at ${firstRate} frames a second\n${expected}\n"
                        "sweep ${run} at ${rate} frames a second\n${actual}")
  endif()
  # Each game's line: its result, turns and frames.
  string(REGEX MATCHALL "[^\n]* seed [0-9]+[^\n]*, [0-9]+ frames[^\n]*" results "${output}")
  if(DEFINED results_${rate})
    if(NOT results STREQUAL results_${rate})
      string(REPLACE ";" "\n" expected "${results_${rate}}")
      string(REPLACE ";" "\n" actual "${results}")
      message(FATAL_ERROR "the same seeds took different frames at ${rate} frames a second:\n"
                          "sweep ${run_${rate}}\n${expected}\nsweep ${run}\n${actual}")
    endif()
  else()
    set(results_${rate} "${results}")
    set(run_${rate} ${run})
  endif()
endforeach()
list(LENGTH RATES sweeps)
message(STATUS "${games} games, the same in ${sweeps} sweeps at ${RATES} frames a second")
