# The game's data folder (world.json, fonts, models: everything under data/) and where it lives.
#
# Installed, it is <prefix>/share/busdrive beside <prefix>/bin/busdrive; the program looks for it
# relative to its own folder first (so a moved prefix still works), then under the install prefix.
# In a build tree the programs sit in the build folder, so a link <build>/data points at the
# source tree's data/ and the same relative lookup finds it with no setting.
include(GNUInstallDirs)

set(BUSDRIVE_INSTALL_DATA_SUBDIR "${CMAKE_INSTALL_DATADIR}/busdrive")
set(BUSDRIVE_INSTALL_FULL_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/busdrive")
file(RELATIVE_PATH BUSDRIVE_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${BUSDRIVE_INSTALL_FULL_DATA_DIR}")

if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/data" "${CMAKE_BINARY_DIR}/data" RESULT link_result SYMBOLIC)
  if(NOT link_result STREQUAL "0")
    message(WARNING "cannot link ${CMAKE_BINARY_DIR}/data to the source data folder (${link_result}); "
                    "set BUSDRIVE_ASSET_DIR=${CMAKE_SOURCE_DIR}/data to run from this build")
  endif()
endif()
