# The game installs as one application folder, <prefix>/lib/virolo, holding the
# executable and the files it reads beside itself; <prefix>/bin/virolo links to it.
set(VIROLO_INSTALL_APPDIR lib/virolo)

install(TARGETS virolo RUNTIME DESTINATION ${VIROLO_INSTALL_APPDIR})
# The network code, which the game loads from its own folder on the first download.
install(TARGETS virolo_network LIBRARY DESTINATION ${VIROLO_INSTALL_APPDIR})
# The law-of-large-numbers window, which it loads when the player first opens it.
install(TARGETS virolo_lab LIBRARY DESTINATION ${VIROLO_INSTALL_APPDIR})
# The classroom, which it loads when the teacher first opens it.
install(TARGETS virolo_classroom LIBRARY DESTINATION ${VIROLO_INSTALL_APPDIR})
install(DIRECTORY ${VIROLO_APP_DIR}/Langues DESTINATION ${VIROLO_INSTALL_APPDIR})
install(FILES ${VIROLO_APP_DIR}/Update.cfg ${VIROLO_APP_DIR}/Virolo.ver ${VIROLO_APP_DIR}/Report.cfg
        DESTINATION ${VIROLO_INSTALL_APPDIR})

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin-link)
file(CREATE_LINK ../${VIROLO_INSTALL_APPDIR}/virolo ${CMAKE_BINARY_DIR}/bin-link/virolo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/bin-link/virolo DESTINATION bin)

set(VIROLO_APP_ID org.example.Virolo)
install(FILES resources/${VIROLO_APP_ID}.desktop DESTINATION share/applications)
install(FILES resources/${VIROLO_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES resources/icons/virolo.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${VIROLO_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
    install(FILES resources/icons/virolo-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${VIROLO_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME virolo)
set(CPACK_PACKAGE_VENDOR "${VIROLO_COMPANY}")
set(CPACK_PACKAGE_VERSION ${VIROLO_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Coin-toss game that shows the law of large numbers")
set(CPACK_PACKAGE_DESCRIPTION "Guess heads or tails, toss the coin, and watch the counts and shares of every toss settle near one half, as a table and as a bar graph.")
set(CPACK_PACKAGE_CONTACT "${VIROLO_COMPANY} <${VIROLO_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VIROLO_PRODUCT_PAGE}")
# The Qt libraries come from dpkg-shlibdeps, which reads the network, lab and
# classroom modules too (Qt Network, Qt Charts, Qt WebSockets, libqrencode);
# the rest is loaded at run time:
# the X11 platform plugin, the font the windows were drawn for, and the
# desktop's handler for web and mail links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, xdg-utils")
# Yes, No and OK in the system's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
