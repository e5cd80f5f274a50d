# Runs 30 frames of `ironshift play` under xvfb-run and checks the screenshot it writes.
# Frames of 0.25 s take the start-up screen through to the main menu within those 30 frames.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(shot ${WORK}/last-frame.png)
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${IRONSHIFT} play --frames 30 --frame-dt 0.25
          --width 640 --height 360 --screenshot ${shot} --data-dir ${WORK}/save
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ironshift play failed (${rc}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${shot} 640 360 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot check failed:\n${out}${err}")
endif()
message(STATUS "${out}")
