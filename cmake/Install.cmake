# The usual Linux layout (cmake --install, cpack -G DEB):
#   bin/zorvan, bin/tarvikinstall
#   share/zorvan/         help collection, measures file form.par, the example
#                         form (forms/), its data (data/) and scan (bilder/)
#   share/applications/zorvan.desktop, share/icons/hicolor/*/apps/zorvan.*
# zorvan in PREFIX/bin takes PREFIX/share/zorvan as the base of its default
# directories and of its help file (program/settings.cpp), so these names
# are its defaults: forms, data, bilder, form.par.
include(GNUInstallDirs)

set(ZV_SHARE ${CMAKE_INSTALL_DATADIR}/zorvan)

install(TARGETS zorvan tarvikinstall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES examples/antrag.fpo DESTINATION ${ZV_SHARE}/forms)
install(FILES examples/antrag.dat DESTINATION ${ZV_SHARE}/data)
install(FILES examples/antrag1.bmp DESTINATION ${ZV_SHARE}/bilder)
install(FILES examples/beispiel.par DESTINATION ${ZV_SHARE} RENAME form.par)
# The help collection where the build makes it (beside the program, named
# like it), with its full-text index, and the program's icon in every size
# the build draws of it; each only when the build has it.
install(FILES ${PROJECT_BINARY_DIR}/program/zorvan.qhc ${PROJECT_BINARY_DIR}/program/zorvan.qch
        DESTINATION ${ZV_SHARE} OPTIONAL)
install(DIRECTORY ${PROJECT_BINARY_DIR}/program/.zorvan DESTINATION ${ZV_SHARE} OPTIONAL)
install(FILES program/resources/zorvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES installer/dist/readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvan)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_BINARY_DIR}/program/icons/zorvan-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME zorvan.png OPTIONAL)
endforeach()
install(FILES program/resources/zorvan.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps OPTIONAL)

# cpack -G DEB: zorvan_VERSION_ARCH.deb. The libraries come from
# dpkg-shlibdeps; the rest is what the programs load at run time: Qt's
# platform plugins and German texts, the metric twins of the dialog fonts,
# and xdg-open for the documents of the menu group.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvan)
set(CPACK_PACKAGE_VENDOR "Zorvan")
set(CPACK_PACKAGE_CONTACT "Zorvan <zorvan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fills in paper forms on screen and prints the entries onto them")
set(CPACK_PACKAGE_DESCRIPTION "Zorvan shows scanned pages of paper forms, takes the entries \
in text fields placed where the paper expects them, and prints only the entries onto the paper \
form. tarvikinstall installs Zorvan from its distribution.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the program links: the plugins it loads (the help
# collection is an SQLite database; TIFF scans need their image plugin),
# the German standard texts, the metric-twin fonts and xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, xdg-utils, libqt6sql6-sqlite, \
qt6-image-formats-plugins")
include(CPack)
