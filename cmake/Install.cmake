# The usual Linux layout (cmake --install, cpack -G DEB):
#   bin/zorvan, bin/tarvikinstall
#   share/zorvan/         help collection, measures file zorvan.par, the
#                         example form (forms/), its data (daten/) and scan
#                         (bilder/)
#   share/applications/zorvan.desktop, share/icons/hicolor/*/apps/zorvan.*
#   share/man/man1/zorvan.1.gz, tarvikinstall.1.gz
#   share/doc/zorvan/     copyright, changelog.gz, readme.txt
# zorvan in PREFIX/bin reads its help and measures file from
# PREFIX/share/zorvan and finds the examples there by name while the user's
# own directories (~/zorvan/forms, daten, bilder) have no file of that name
# (program/base/settings.cpp). The names are the installer's
# (platform/core/install_names.h).
include(GNUInstallDirs)

set(ZV_SHARE ${CMAKE_INSTALL_DATADIR}/zorvan)

install(TARGETS zorvan tarvikinstall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES examples/antrag.fpo DESTINATION ${ZV_SHARE}/forms)
install(FILES examples/antrag.dat DESTINATION ${ZV_SHARE}/daten)
install(FILES examples/antrag1.bmp DESTINATION ${ZV_SHARE}/bilder)
install(FILES examples/beispiel.par DESTINATION ${ZV_SHARE} RENAME zorvan.par)
# The help collection where the build makes it (beside the program, named
# like it), with its full-text index, and the program's icon in every size
# the build draws of it; each only when the build has it.
install(FILES ${PROJECT_BINARY_DIR}/program/zorvan.qhc ${PROJECT_BINARY_DIR}/program/zorvan.qch
        DESTINATION ${ZV_SHARE} OPTIONAL)
install(DIRECTORY ${PROJECT_BINARY_DIR}/program/.zorvan DESTINATION ${ZV_SHARE} OPTIONAL)
install(FILES program/resources/zorvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES installer/dist/readme.txt packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvan)

# The manual pages and the changelog go compressed, as Debian keeps them:
# gzip -9n, without the file's name and time, so that every build gives
# the same bytes.
set(zv_gzipped "")
foreach(source docs/man/zorvan.1 docs/man/tarvikinstall.1 packaging/changelog)
    get_filename_component(name ${source} NAME)
    set(gzipped ${PROJECT_BINARY_DIR}/package/${name}.gz)
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/package
        COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/${source} > ${gzipped}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        VERBATIM)
    list(APPEND zv_gzipped ${gzipped})
endforeach()
add_custom_target(zv_package_docs ALL DEPENDS ${zv_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/package/zorvan.1.gz ${PROJECT_BINARY_DIR}/package/tarvikinstall.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvan)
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
# The maintainer, as packaging/changelog and packaging/copyright name them.
set(CPACK_PACKAGE_CONTACT "Zorvan developers <entwickler@zorvan.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fill in paper forms on screen and print the entries")
# One line a line of the control file: no line over 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Zorvan shows the scanned pages of a paper form, takes the entries in\n\
text fields placed where the paper expects them, and prints only the\n\
entries, at true size and place, onto the paper form in the printer.\n\
Forms and their data are saved separately; many data sets or the rows of\n\
a table can be printed or exported as PDF from the command line.\n\
tarvikinstall installs Zorvan from its distribution of LHA archives.")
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
