# The two Debian packages scripts/package makes with CPack: "vellum" (the game, its assets,
# desktop entry, icons and AppStream metadata) and "vellum-server" (the hosted services, their
# systemd unit, system user and configuration).
set(packaging_dir "${CMAKE_SOURCE_DIR}/packaging")
set(app_id "io.vellum.Vellum")

# The game.
install(TARGETS vellum RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT game)
install(DIRECTORY "${VELLUM_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/vellum/assets" COMPONENT game)
install(DIRECTORY "${VELLUM_GENERATED_ASSET_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/vellum/generated-assets"
        COMPONENT game)
install(FILES "${packaging_dir}/${app_id}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT game)
install(FILES "${packaging_dir}/${app_id}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT game)

# The icon, drawn by the art tools like every other picture: the scalable source and PNGs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(icon_svg "${CMAKE_BINARY_DIR}/packaging/${app_id}.svg")
set(icon_pngs)
add_custom_command(OUTPUT "${icon_svg}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/packaging"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/art/app_icon.py" --out "${icon_svg}"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/art/app_icon.py"
  COMMENT "Drawing the application icon" VERBATIM)
foreach(size 48 128 256 512)
  set(png "${CMAKE_BINARY_DIR}/packaging/icons/${size}/${app_id}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/packaging/icons/${size}"
    COMMAND "${VELLUM_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${icon_svg}"
    DEPENDS "${icon_svg}" VERBATIM)
  list(APPEND icon_pngs "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT game)
endforeach()
add_custom_target(vellum_package_icons ALL DEPENDS "${icon_svg}" ${icon_pngs})
install(FILES "${icon_svg}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT game)

# The server.
install(TARGETS vellum-server RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT server)
install(FILES "${VELLUM_ASSET_DIR}/Economy/economy.json" DESTINATION "${CMAKE_INSTALL_DATADIR}/vellum-server"
        COMPONENT server)
install(FILES "${packaging_dir}/vellum-server.service" DESTINATION lib/systemd/system COMPONENT server)
install(FILES "${packaging_dir}/vellum-server.sysusers" DESTINATION lib/sysusers.d RENAME vellum-server.conf
        COMPONENT server)
# A configuration file in /etc: dpkg keeps the administrator's changes over upgrades.
install(FILES "${packaging_dir}/vellum-server.conf" DESTINATION /etc/vellum-server COMPONENT server
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
install(FILES "${CMAKE_SOURCE_DIR}/docs/nginx-vellum-server.conf" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/vellum-server/examples"
        COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellum)
set(CPACK_PACKAGE_VENDOR "Vellum")
set(CPACK_PACKAGE_CONTACT "Vellum developers <dev@vellum.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vellum)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_COMPONENT_GAME_DESCRIPTION "cat-collecting game with a Traditional Chinese interface
Care for a home-screen cat, summon and find new cats, fill a collection book,
clear quests and shop. Plays on its own (the services are embedded) or against
a vellum-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vellum-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# The shared-library dependencies (libpq5 among them) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, systemd | systemd-standalone-sysusers")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "postgresql")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "hosted services of the Vellum game
The players' sessions, balances, inventories and cloud saves over HTTPS, on
PostgreSQL (or SQLite), run as a systemd service under a user of its own.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${packaging_dir}/server/postinst;${packaging_dir}/server/prerm;${packaging_dir}/server/postrm;${packaging_dir}/server/conffiles")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
