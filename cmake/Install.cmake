# The usual Linux layout (cmake --install, cpack -G DEB):
#   bin/zorvan, bin/tarvikinstall
#   share/zorvan/         help collection, measures file form.par, the example
#                         form (forms/), its data (data/) and scan (bilder/)
#   share/applications/zorvan.desktop, share/icons/hicolor/WxH/apps/zorvan.png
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
# The help collection, where the build makes it (zorvan.hlp names it).
install(FILES ${PROJECT_BINARY_DIR}/program/zorvan.qhc ${PROJECT_BINARY_DIR}/program/zorvan.qch
        DESTINATION ${ZV_SHARE} OPTIONAL)
install(FILES program/resources/zorvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES installer/dist/readme.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zorvan)

# The program's icon, when the sources have one: a PNG goes into the hicolor
# theme under its own size, read from its header.
set(ZV_ICON ${PROJECT_SOURCE_DIR}/program/resources/zorvan.png)
if(EXISTS ${ZV_ICON})
    file(READ ${ZV_ICON} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    install(FILES ${ZV_ICON}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${width}x${height}/apps)
endif()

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
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, xdg-utils")
include(CPack)
