# Install rules of the console and the Debian package made from them (scripts/package.sh).
# The installed tree finds its own parts relative to the executable, so it runs from any prefix,
# also from a package unpacked into a folder.

# The console loads the library from its plug-in folder and links the shared parts kept there;
# those find each other beside themselves.
set_target_properties(quenta-console PROPERTIES INSTALL_RPATH "$ORIGIN/${QUENTA_PLUGINDIR_FROM_BIN}")
set_target_properties(quenta runtime platform_services PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS quenta-console RUNTIME DESTINATION ${QUENTA_INSTALL_BINDIR})
install(TARGETS quenta runtime platform_services LIBRARY DESTINATION ${QUENTA_INSTALL_PLUGINDIR})

# The console reads the embedded copies of these; the files are for readers and translators.
# The compiled translations are installed where they are built (src/platform/*/CMakeLists.txt).
file(GLOB QUENTA_INSTALL_HELP CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/help/*.html)
install(FILES ${QUENTA_INSTALL_HELP} DESTINATION ${QUENTA_INSTALL_DATADIR}/help)
install(FILES ${PROJECT_SOURCE_DIR}/data/demo/quenta-demo.json DESTINATION ${QUENTA_INSTALL_DATADIR}/demo)

install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/quenta-console.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/quenta-console.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quenta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quenta")
set(CPACK_PACKAGE_CONTACT "Quenta developers <quenta@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Consolidated financial statements subsystem and its stand-in ERP console")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The entry module and navigator of a consolidated financial statements subsystem\n\
(合并报表系统), hosted by a stand-in ERP console on an embedded SQLite demo\n\
database. Run it as quenta-console.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# quenta_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The Qt, SQLite and C++ runtime packages of every linked library, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins, so no link names them: Qt's SQLite driver opens every SQLite database.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# A font for the Chinese texts; the PostgreSQL driver only for QUENTA_PG.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
include(CPack)
