# Plays one auto-played sweep twice, each in a fresh game, and fails unless both games of every seed took the same
# course turn by turn. Frame counts are left out: loading waits on the stand-in server in real time.
#   cmake -DDRIVE=<harrowdel-drive> -DDATA=<data dir> "-DSWEEP=<arguments after sweep>" -P same_seed_twice.cmake
foreach(run 1 2)
  execute_process(COMMAND ${DRIVE} --data-dir ${DATA} sweep ${SWEEP} --course
                  OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "sweep ${run} failed:\n${output}")
  endif()
  string(REGEX MATCHALL "  course [^\n]*" courses "${output}")
  list(LENGTH courses games)
  if(games EQUAL 0)
    message(FATAL_ERROR "sweep ${run} played no game:\n${output}")
  endif()
  set(courses${run} "${courses}")
endforeach()
if(NOT courses1 STREQUAL courses2)
  string(REPLACE ";" "\n" first "${courses1}")
  string(REPLACE ";" "\n" second "${courses2}")
  message(FATAL_ERROR "the same seeds played differently:\nfirst sweep\n${first}\nsecond sweep\n${second}")
endif()
message(STATUS "${games} games, the same twice")
