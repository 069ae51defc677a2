# Debian packages made by CPack from the install rules, one package per install component:
# `cpack --config BUILD_DIR/CPackConfig.cmake` in a Release build (scripts/check-package.sh).
# Another program joins with a component of its own in its install rules, its name added to
# FENNOWICK_PACKAGES (which gives it a changelog and copyright file in its own doc folder), and its
# CPACK_DEBIAN_<COMPONENT>_* settings beside those below: the package name and the description.
set(FENNOWICK_PACKAGE_MAINTAINER "Fennowick maintainers <maintainers@fennowick.com>" CACHE STRING
  "The Maintainer field of the Debian packages")

# Debian wants a changelog and a copyright file in each package's /usr/share/doc folder. They are
# left out of a plain `cmake --install`, which installs every component but those.
string(TIMESTAMP FENNOWICK_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(FENNOWICK_PACKAGES fennowick fennowick-team-server)
foreach(package ${FENNOWICK_PACKAGES})
  install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_INSTALL_DATADIR}/doc/${package} ${package}
    EXCLUDE_FROM_ALL)
  install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${package}
    EXCLUDE_FROM_ALL)
endforeach()

# The team server's service, only in its package: the unit runs as the system user that the package's
# postinst makes from the sysusers.d file.
install(FILES packaging/team-server/fennowick-team-server.service DESTINATION lib/systemd/system
  COMPONENT fennowick-team-server EXCLUDE_FROM_ALL)
install(FILES packaging/team-server/sysusers.conf DESTINATION lib/sysusers.d RENAME fennowick-team-server.conf
  COMPONENT fennowick-team-server EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fennowick)
set(CPACK_PACKAGE_VENDOR "The Fennowick developers")
set(CPACK_PACKAGE_CONTACT ${FENNOWICK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${FENNOWICK_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the libraries the programs link as their dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Maintainer scripts are executable, their other control files not.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_FENNOWICK_PACKAGE_NAME fennowick)
# Loaded while the program runs, so no link names them: QtKeychain reaches the Secret Service through
# libsecret, and Qt reads TIFF signature logos with the image format plugins. The linked ones follow.
set(CPACK_DEBIAN_FENNOWICK_PACKAGE_DEPENDS libsecret-1-0)
set(CPACK_DEBIAN_FENNOWICK_PACKAGE_RECOMMENDS qt6-image-formats-plugins)
set(CPACK_COMPONENT_FENNOWICK_DESCRIPTION "mail client built around a paper desk
Fennowick is a mail client built around a paper-desk way of triage: new mail
lands in Reception and is routed onto a desk's trays with a status, or filed to
the Filing Cabinet. It speaks IMAP and SMTP, keeps a local cache with full-text
search, and lets a team share desks through a team server.")

set(CPACK_DEBIAN_FENNOWICK-TEAM-SERVER_PACKAGE_NAME fennowick-team-server)
# systemd-sysusers makes the system user; a machine with systemd has it already.
set(CPACK_DEBIAN_FENNOWICK-TEAM-SERVER_PACKAGE_DEPENDS "systemd-standalone-sysusers | systemd-sysusers")
set(CPACK_DEBIAN_FENNOWICK-TEAM-SERVER_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/packaging/team-server/postinst
  ${CMAKE_CURRENT_SOURCE_DIR}/packaging/team-server/prerm ${CMAKE_CURRENT_SOURCE_DIR}/packaging/team-server/postrm)
set(CPACK_COMPONENT_FENNOWICK-TEAM-SERVER_DESCRIPTION "team server for the Fennowick mail client
The Fennowick team server keeps a team's shared desks, trays, rules,
workspaces, shared accounts, signatures and workflow, and tells every
signed-in Fennowick of a change as it happens.
.
The package installs a systemd service, disabled until the administrator
has configured it.")

include(CPack)
