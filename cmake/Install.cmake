# What `cmake --install` places, and the Debian package built from the same rules (scripts/package).
include(GNUInstallDirs)

install(TARGETS vanto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The player module, private to the program, which looks for it relative to its own folder.
install(TARGETS vanto_player LIBRARY DESTINATION ${VANTO_PLAYER_DESTINATION})

# The manual page, made each time the program is linked, so that whatever builds the program (`scripts/build main
# vanto`) can install it: its options from the program's own --help and --version, and the sections --help does
# not hold (the panel's keys, the files, the keyring item, the bus interface, see also) printed from the program's
# tables by vanto_manual_sections.
find_program(HELP2MAN help2man REQUIRED)
add_executable(vanto_manual_sections ${PROJECT_SOURCE_DIR}/packaging/ManualSections.cpp)
target_link_libraries(vanto_manual_sections PRIVATE vanto_startup vanto_platform_fakes)
add_dependencies(vanto vanto_manual_sections)
add_custom_command(TARGET vanto POST_BUILD
  COMMAND vanto_manual_sections ${PROJECT_SOURCE_DIR}/resources/app.vanto.Vanto.desktop.in
          ${PROJECT_BINARY_DIR}/vanto.1.sections
  COMMAND ${HELP2MAN} --no-info --section=1 "--name=clipboard history for the Linux desktop"
          --include=${PROJECT_BINARY_DIR}/vanto.1.sections --output=${PROJECT_BINARY_DIR}/vanto.1 $<TARGET_FILE:vanto>
  COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/vanto.1
  BYPRODUCTS ${PROJECT_BINARY_DIR}/vanto.1.gz ${PROJECT_BINARY_DIR}/vanto.1.sections
  VERBATIM)
# The fakes stand in for outside services in tests only: the program fails to build if any of them reached it.
add_custom_command(TARGET vanto POST_BUILD
  COMMAND sh -c "symbols=$(nm -C \"$1\") && ! printf '%s\\n' \"$symbols\" | grep -E ' vanto::Fake[A-Za-z]*::'"
          nm $<TARGET_FILE:vanto>
  VERBATIM)
install(FILES ${PROJECT_BINARY_DIR}/vanto.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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
# The package's own revision: the first packaging of this version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history for the Linux desktop")
# Lines of at most 80 characters, as the package's description shows them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Vanto keeps a history of what you copy and pastes any earlier item back into\n"
       "the application in front. A global hot key opens the history beside the text\n"
       "cursor; type to search it.\n"
       "\n"
       "Sensitive copies (passwords, card numbers, recovery phrases, keys) stay in\n"
       "memory only and are wiped after a short time; the rest is kept encrypted with\n"
       "a key held in the desktop's keyring.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program needs but does not link: text recognition and its model, the video libraries and libsecret
# (loaded when first used, of the versions the program was built against); video playback, more image formats and a
# keyring to keep the history on disk; xdg-open, through which the programs Vanto opens get the user's own core
# limit back.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libtesseract5, tesseract-ocr-eng, libavformat59, libavcodec59, libavutil57, libswscale6, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, qt6-image-formats-plugins, xdg-utils")
# What Debian's packaging tools add: the copyright and changelog, which an install of one's own does not carry,
# and a program without the compilers' notes.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackage.cmake)
# The changelog's newest entry is this version's first packaging.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^vanto \\(${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}\\) ")
  message(FATAL_ERROR
          "packaging/changelog does not begin with ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}: ${newest}")
endif()
include(CPack)
