# Install layout and the Debian package.
include(GNUInstallDirs)

install(TARGETS taille taille-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TAILLE_ID fr.vigne.Taille)
foreach(datei IN LISTS TAILLE_DATEN)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${datei})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${datei} DESTINATION ${CMAKE_INSTALL_DATADIR}/taille)
  endif()
endforeach()
install(FILES ${TAILLE_UEBUNGEN} DESTINATION ${CMAKE_INSTALL_DATADIR}/taille/exercices)
install(FILES data/${TAILLE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# AppStream wants its screenshot from the web: where the project publishes data/bildschirmfoto.png.
set(TAILLE_BILDSCHIRMFOTO_URL "" CACHE STRING "https address of data/bildschirmfoto.png for AppStream")
set(TAILLE_SCREENSHOTS "")
if(TAILLE_BILDSCHIRMFOTO_URL)
  string(CONCAT TAILLE_SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>Un pied de vigne de deux ans, prêt à être taillé</caption>\n"
    "      <image type=\"source\" width=\"705\" height=\"512\">${TAILLE_BILDSCHIRMFOTO_URL}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file(data/${TAILLE_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${TAILLE_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TAILLE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Vine files open from the file manager, with an icon of their own.
install(FILES data/${TAILLE_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${TAILLE_ID}.xml)
install(FILES data/application-x-taille-vigne.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/taille.svg)
  install(FILES data/taille.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${TAILLE_ID}.svg)
endif()

set(CPACK_PACKAGE_NAME taille)
set(CPACK_PACKAGE_VENDOR "Démonstration de taille")
set(CPACK_PACKAGE_CONTACT "Démonstration de taille <taille@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Apprendre à tailler un pied de vigne")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), libqt6printsupport6 (>= 6.4), libqt6concurrent6 (>= 6.4), libqt6charts6 (>= 6.4), fonts-comic-neue, qt6-translations-l10n")
include(CPack)
