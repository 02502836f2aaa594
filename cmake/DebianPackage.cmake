# Run by CPack before it builds the Debian package, as Debian's own packaging tools would finish it: adds
# /usr/share/doc/vanto with the machine-readable copyright and the compressed changelog of packaging/ and lintian's
# overrides (each with its reason), and removes the compilers' notes (.comment, .note) that stripping leaves in the
# program and its player module.
set(packaging "${CMAKE_CURRENT_LIST_DIR}/../packaging")
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docs "${staged}/share/doc/vanto")
file(MAKE_DIRECTORY "${docs}")
file(COPY_FILE "${packaging}/copyright" "${docs}/copyright")
execute_process(COMMAND gzip -9nc "${packaging}/changelog" OUTPUT_FILE "${docs}/changelog.Debian.gz"
                COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${packaging}/lintian-overrides" "${staged}/share/lintian/overrides/vanto")
file(GLOB_RECURSE modules "${staged}/lib/*.so.*")
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${staged}/bin/vanto" ${modules}
                COMMAND_ERROR_IS_FATAL ANY)
