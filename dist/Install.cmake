# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB).
#   bin/velmora, bin/velmora-cli              the programs
#   libexec/velmora/CompressDB, velmora-backup what the programs and the timer run, found
#                                              relative to them
#   lib/velmora/velmora_sqlite.so              the SQLite extension, for the sqlite3 shell
#   lib/systemd/system/velmora-backup.*        the nightly backup, enabled by the administrator
#   share/applications, metainfo, icons, man   the desktop's and the manual's files
#   share/doc/velmora                          README, copyright, changelog, the
#                                              user guide (guide/guide-en.html, -es)
# Qt's own Spanish texts come from Debian's qt6-translations-l10n, not a copy here.
include(GNUInstallDirs)
# cpack packs what was built; it does not start a build of its own (the package test
# runs beside the other tests and must not rebuild under them).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Every file belongs to one component, which cpack installs by name: its run then keeps
# its list of files to install_manifest_velmora.txt, and install_manifest.txt stays the
# list of the last `cmake --install`, which the README's uninstall reads.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME velmora)

# Fixed, not the multiarch library folder: the programs look for their companions at
# ../libexec/velmora/ from bin/.
set(VELMORA_LIBDIR lib/velmora)
set(VELMORA_LIBEXECDIR libexec/velmora)
# Debian's name for the documentation folder is the package's, in lower case.
set(VELMORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/velmora)
set(VELMORA_MAINTAINER "Corvane Software Company Inc. <support@velmora.example>")

if(VELMORA_BUILD_UI)
  # Installed as a target (so that --strip and the package strip it), then given the
  # lower-case name programs have on Linux.
  install(TARGETS Velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    set(from \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Velmora\")
    set(to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmora\")
    file(RENAME \"\${from}\" \"\${to}\")
    list(REMOVE_ITEM CMAKE_INSTALL_MANIFEST_FILES \"\${from}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${to}\")")
endif()
install(TARGETS velmora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS CompressDB RUNTIME DESTINATION ${VELMORA_LIBEXECDIR})
install(TARGETS velmora_sqlite LIBRARY DESTINATION ${VELMORA_LIBDIR})

set(VELMORA_DIST ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${VELMORA_DIST}/com.corvane.velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The release named in the metadata is this build's version.
configure_file(${VELMORA_DIST}/com.corvane.velmora.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/com.corvane.velmora.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/com.corvane.velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMORA_DIST}/icons/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${VELMORA_DIST}/icons/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()

# The nightly backup: a timer and the service it starts, off until the administrator
# enables the timer (systemctl enable --now velmora-backup.timer).
install(PROGRAMS ${VELMORA_DIST}/systemd/velmora-backup DESTINATION ${VELMORA_LIBEXECDIR})
install(FILES ${VELMORA_DIST}/systemd/velmora-backup.service ${VELMORA_DIST}/systemd/velmora-backup.timer
        DESTINATION lib/systemd/system)

# Manual pages, the README and the changelog, compressed as Debian keeps them (the
# changelog's date is the release's, so the package is the same whenever it is built).
execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE VELMORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${VELMORA_DIST}/debian/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
set(VELMORA_COMPRESSED)
foreach(source ${VELMORA_DIST}/velmora.1 ${VELMORA_DIST}/velmora-cli.1 ${CMAKE_SOURCE_DIR}/README.md
               ${CMAKE_BINARY_DIR}/dist/changelog)
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_BINARY_DIR}/dist/${name}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
                     COMMAND sh -c "gzip -n -9 -c '${source}' > '${out}'"
                     DEPENDS ${source} VERBATIM)
  list(APPEND VELMORA_COMPRESSED ${out})
endforeach()
add_custom_target(velmora_man ALL DEPENDS ${VELMORA_COMPRESSED})
install(FILES ${CMAKE_BINARY_DIR}/dist/velmora.1.gz ${CMAKE_BINARY_DIR}/dist/velmora-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/dist/README.md.gz ${CMAKE_BINARY_DIR}/dist/changelog.gz
              ${VELMORA_DIST}/debian/copyright
        DESTINATION ${VELMORA_DOCDIR})
# The user guide Help opens, in English and Spanish.
install(FILES ${CMAKE_SOURCE_DIR}/help/guide-en.html ${CMAKE_SOURCE_DIR}/help/guide-es.html
        DESTINATION ${VELMORA_DOCDIR}/guide)

# The package: velmora_<version>_amd64.deb, dependencies read from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Corvane Software Company Inc.")
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front desk of a small hotel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION "Reservations, rooms and rates, guests, services, payments, invoices,\nreports and staff administration for a small hotel, with velmora-cli for\nbackups and checks, and a nightly backup timer. Several desks share one\ndata folder, or one PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only this component, so that cpack's install writes its own manifest (above).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Velmora;velmora;/")
# Used at run time, so not seen in the binaries: the display plugins, the face invoices
# are drawn in where Verdana is missing, Qt's Spanish texts, and addgroup for the
# staff group.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, adduser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${VELMORA_DIST}/debian/postinst ${VELMORA_DIST}/debian/prerm ${VELMORA_DIST}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
