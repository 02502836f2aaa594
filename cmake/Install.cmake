# What `cmake --install` places, and the Debian package built from the same rules (scripts/package).
include(GNUInstallDirs)

install(TARGETS vanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/app.vanto.Vanto.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app.vanto.Vanto-symbolic.svg
              ${PROJECT_SOURCE_DIR}/resources/app.vanto.Vanto-paused-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)
configure_file(${PROJECT_SOURCE_DIR}/resources/app.vanto.Vanto.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/app.vanto.Vanto.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/app.vanto.Vanto.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry and the bus's service file start the program where it was installed: `cmake --install
# --prefix` chooses that place only now, so they are written by the install itself.
install(CODE "set(VANTO_RESOURCES \"${PROJECT_SOURCE_DIR}/resources\")
              set(VANTO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
              set(VANTO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallEntries.cmake)

set(CPACK_PACKAGE_NAME vanto)
set(CPACK_PACKAGE_VENDOR Vanto)
set(CPACK_PACKAGE_CONTACT "Vanto <support@vanto.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history for the Linux desktop")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Vanto keeps a history of what you copy and pastes any earlier item back into the application in front. "
       "Sensitive copies stay in memory only; the rest is kept encrypted with a key held in the desktop's keyring.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program needs but does not link: the model of text recognition; video playback, more image formats
# and a keyring to keep the history on disk.
set(CPACK_DEBIAN_PACKAGE_DEPENDS tesseract-ocr-eng)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, qt6-image-formats-plugins")
include(CPack)
