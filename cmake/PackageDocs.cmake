# Run by CPack before it builds the Debian package: adds /usr/share/doc/vanto with the machine-readable copyright
# and the compressed changelog of packaging/.
set(packaging "${CMAKE_CURRENT_LIST_DIR}/../packaging")
set(docs "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/vanto")
file(MAKE_DIRECTORY "${docs}")
file(COPY_FILE "${packaging}/copyright" "${docs}/copyright")
execute_process(COMMAND gzip -9nc "${packaging}/changelog" OUTPUT_FILE "${docs}/changelog.Debian.gz"
                COMMAND_ERROR_IS_FATAL ANY)
