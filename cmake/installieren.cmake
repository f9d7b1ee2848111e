# Install layout and the Debian package.
include(GNUInstallDirs)

install(TARGETS taille taille-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TAILLE_ID fr.vigne.Taille)
foreach(datei IN LISTS TAILLE_DATEN)
  if(EXISTS ${PROJECT_SOURCE_DIR}/data/${datei})
    install(FILES ${PROJECT_SOURCE_DIR}/data/${datei} DESTINATION ${CMAKE_INSTALL_DATADIR}/taille)
  endif()
endforeach()
install(FILES data/${TAILLE_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${TAILLE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6svg6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6concurrent6 (>= 6.4), fonts-comic-neue, qt6-translations-l10n")
include(CPack)
