cmake_minimum_required(VERSION 3.25)
# lurcher-qk3 recover on a heat a crash left behind: a copy of the fixture pair (a heat file as
# the start signal left it, the journal of a capture with a torn tail) is recovered, the
# journal goes, and the heat file verifies with every whole frame of the journal.
#   cmake -DTOOL=<lurcher-qk3> -DFIXTURES=<folder> -DWORK=<folder> [-DTARGET=<name>] -P Recover_check.cmake
# With TARGET the heat is recovered into that file of WORK instead (made anew).

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${FIXTURES}/crashed.qk3" "${FIXTURES}/crashed.qk3.capture" DESTINATION "${WORK}")
set(journal "${WORK}/crashed.qk3.capture")
set(heat "${WORK}/crashed.qk3")
if(DEFINED TARGET)
  set(heat "${WORK}/${TARGET}")
endif()

set(named)
if(DEFINED TARGET)
  set(named "${heat}")
endif()
execute_process(COMMAND "${TOOL}" recover "${journal}" ${named} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "recover: exit status ${rc}\n${out}${err}")
endif()
set(want "${journal}: 5 frame(s) recovered into ${heat}\n${journal}: a damaged tail of 25 byte(s) after the last whole frame was cut\n")
if(NOT out STREQUAL want)
  message(FATAL_ERROR "recover said\n${out}${err}instead of\n${want}")
endif()
if(EXISTS "${journal}")
  message(FATAL_ERROR "the journal is still there")
endif()

execute_process(COMMAND "${TOOL}" verify "${heat}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "sound, 5 record\\(s\\)")
  message(FATAL_ERROR "verify: exit status ${rc}\n${out}${err}")
endif()
