# cmake --install: the program, the whole data folder, a desktop entry and an icon, in the usual
# Linux layout; and the Debian package made from the same install (cpack -G DEB in the build folder).

# Installing needs the game only, not the tests and benchmarks of the same build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
install(TARGETS busdrive RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The whole folder, so fonts and models added under data/ are installed with no change here.
install(DIRECTORY "${CMAKE_SOURCE_DIR}/data/" DESTINATION "${BUSDRIVE_INSTALL_DATA_SUBDIR}")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/busdrive.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/busdrive.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "busdrive")
set(CPACK_PACKAGE_VENDOR "busdrive")
set(CPACK_PACKAGE_CONTACT "busdrive maintainers <maintainers@busdrive.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D bus-driving game on the inter-city routes of Sri Lanka")
set(CPACK_PACKAGE_DESCRIPTION "Drive a route bus between the towns of Sri Lanka: stop at bus stops with the door
open to earn fares, race the rival bus to the checkpoints, buy fuel, and spend your balance on
accessories, lamps and paint in the garage.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Shared libraries the program links come from dpkg-shlibdeps. The GL and EGL libraries are opened
# by libepoxy at run time, and the text is drawn with the system's Noto (Latin, Sinhala, Tamil) and
# DejaVu fonts (platform/gl/FontFaces.cpp), so those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-noto-core, fonts-dejavu-core")
include(CPack)

