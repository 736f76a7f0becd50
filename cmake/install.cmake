# Installing the desktop game where a desktop looks for it (bin/sweet-isles, the assets
# in share/sweet-isles, the desktop entry, the icons, the AppStream metainfo and the
# copyright file in share/doc/sweet-isles), and
# the Debian package CPack makes from that (cpack -G DEB, dependencies by dpkg-shlibdeps).
include(GNUInstallDirs)
set(ISLES_APP_ID org.sweetisles.SweetIsles)

install(TARGETS sweet-isles RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game finds this folder relative to its executable (../share/sweet-isles). The
# icons are generated with the assets but belong to the icon theme.
install(DIRECTORY ${ISLES_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sweet-isles
  PATTERN icons EXCLUDE)
foreach(size 48 128 256)
  install(FILES ${ISLES_ASSET_DIR}/icons/hicolor/${size}x${size}/apps/sweet-isles.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ISLES_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ISLES_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Who holds what, in Debian's machine-readable form, where a .deb keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sweet-isles)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sweet-isles)
set(CPACK_PACKAGE_VENDOR "The Sweet Isles developers")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://sweetisles.org/")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "The Sweet Isles developers <sweet-isles@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-3 puzzle game on four islands")
set(CPACK_PACKAGE_DESCRIPTION "Sweet Isles is a level-based match-3 puzzle game: swipe candies into lines of three or more, make special candies and their combinations, and play 192 levels on four islands.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's drivers are loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
