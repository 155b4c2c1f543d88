# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB).
#   bin/velmora, bin/velmora-cli              the programs
#   lib/velmora/CompressDB, velmora_sqlite.so  what the programs use, found relative to them
#   share/velmora/translations/                Qt's own Spanish texts
#   share/applications, metainfo, icons, man   the desktop's and the manual's files
include(GNUInstallDirs)
# cpack packs what was built; it does not start a build of its own (the package test
# runs beside the other tests and must not rebuild under them).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Fixed, not the multiarch library folder: the programs look for their companions at
# ../lib/velmora/ from bin/.
set(VELMORA_LIBDIR lib/velmora)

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
install(TARGETS CompressDB RUNTIME DESTINATION ${VELMORA_LIBDIR})
install(TARGETS velmora_sqlite LIBRARY DESTINATION ${VELMORA_LIBDIR})

find_path(VELMORA_QT_TRANSLATIONS qtbase_es.qm
          PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS} /usr/share/qt6/translations NO_DEFAULT_PATH)
if(VELMORA_QT_TRANSLATIONS)
  install(FILES ${VELMORA_QT_TRANSLATIONS}/qtbase_es.qm DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/translations)
else()
  message(WARNING "qtbase_es.qm not found (package qt6-translations-l10n): the installed program falls back to Qt's folder")
endif()

set(VELMORA_DIST ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${VELMORA_DIST}/com.corvane.velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_DIST}/com.corvane.velmora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VELMORA_DIST}/icons/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${VELMORA_DIST}/icons/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora.png)
endforeach()

# Manual pages, compressed as Debian keeps them.
set(VELMORA_MAN_PAGES)
foreach(page velmora.1 velmora-cli.1)
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND sh -c "gzip -n -9 -c '${VELMORA_DIST}/${page}' > '${out}'"
                     DEPENDS ${VELMORA_DIST}/${page} VERBATIM)
  list(APPEND VELMORA_MAN_PAGES ${out})
endforeach()
add_custom_target(velmora_man ALL DEPENDS ${VELMORA_MAN_PAGES})
install(FILES ${VELMORA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package: velmora_<version>_amd64.deb, dependencies read from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Front desk of a small hotel")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION "Reservations, rooms and rates, guests, services, payments, invoices,\nreports and staff administration for a small hotel, with velmora-cli for\nbackups and checks from cron. Several desks share one data folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not seen in the binaries: the display plugins, and the face
# invoices are drawn in where Verdana is missing.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, passwd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${VELMORA_DIST}/debian/postinst ${VELMORA_DIST}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
