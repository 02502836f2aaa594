# Run by `cmake --install` (and by the packaging): writes the desktop entry and the bus's service file, each naming
# the program at its installed place. Set before: VANTO_RESOURCES, VANTO_BINDIR, VANTO_DATADIR.
set(installed "${CMAKE_INSTALL_PREFIX}/${VANTO_BINDIR}/vanto")
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
  message(FATAL_ERROR "The install prefix must be an absolute path: ${CMAKE_INSTALL_PREFIX}")
endif()
# These would need escaping in both files; no usual prefix has them.
if(installed MATCHES "[\"`$\\\\%\n]")
  message(FATAL_ERROR "The program's path cannot be written in a desktop entry: ${installed}")
endif()
# Quoted only where the path holds a character that an Exec line reserves.
if(installed MATCHES "[ \t'<>~|&;*?#()]")
  set(program "\"${installed}\"")
else()
  set(program "${installed}")
endif()

foreach(entry "applications/app.vanto.Vanto.desktop" "dbus-1/services/app.vanto.Vanto.service")
  get_filename_component(name "${entry}" NAME)
  set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${VANTO_DATADIR}/${entry}")
  message(STATUS "Installing: ${destination}")
  configure_file("${VANTO_RESOURCES}/${name}.in" "${destination}" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
endforeach()
