# ctest InstalledGameStarts: installs this build into a scratch prefix and starts the installed game
# headless in the driving scene, checking that it found its data folder through the installed
# layout (the build's data link is not beside the installed program).
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -P install-check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/busdrive share/busdrive/world.json share/busdrive/bus.json share/busdrive/sky.json share/busdrive/roadside.json share/applications/busdrive.desktop
          share/icons/hicolor/scalable/apps/busdrive.svg)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=BUSDRIVE_ASSET_DIR --unset=DISPLAY --unset=WAYLAND_DISPLAY
          "${PREFIX}/bin/busdrive" --headless --scene 1 --frames 30 --data-dir "${PREFIX}/profile"
  WORKING_DIRECTORY "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}${err}")
endif()
# The log file holds every line, also when BUSDRIVE_QUIET keeps them off the terminal.
file(READ "${PREFIX}/profile/busdrive.log" log)
if(log MATCHES "could not be loaded|no game data folder|cannot open")
  message(FATAL_ERROR "the installed game did not find its data:\n${log}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
