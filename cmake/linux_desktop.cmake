# What the editor brings to a Linux desktop besides the programs, installed by `cmake --install` and packed by
# `cpack -G DEB` (scripts/package.sh): desktop entry, icons, the file type of saves, AppStream metainfo, manual
# pages, bash completion, and the copyright and changelog a Debian package carries.

set(_resources ${PROJECT_SOURCE_DIR}/resources)
set(_generated ${PROJECT_BINARY_DIR}/desktop)
set(VELMORA_METAINFO_ID example.velmora_editor.velmora_editor)
set(VELMORA_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/velmora-editor)
# Files and folders as Debian wants them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(VELMORA_BUILD_GUI)
  install(FILES ${_resources}/velmora-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${_resources}/icons/velmora-editor-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME velmora-editor.png)
  endforeach()
  install(FILES ${_resources}/velmora-save.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  configure_file(${_resources}/${VELMORA_METAINFO_ID}.metainfo.xml.in
                 ${_generated}/${VELMORA_METAINFO_ID}.metainfo.xml @ONLY)
  install(FILES ${_generated}/${VELMORA_METAINFO_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${_resources}/velmora-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME velmora-cli)
install(FILES ${_resources}/debian/copyright DESTINATION ${VELMORA_PACKAGE_DOC_DIR})

# gzip -9n: no name or time stamp in the archive, so that two builds of the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${_generated}/changelog.Debian.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${_resources}/debian/changelog > ${_generated}/changelog.Debian.gz
  DEPENDS ${_resources}/debian/changelog VERBATIM)
set(_built ${_generated}/changelog.Debian.gz)
install(FILES ${_generated}/changelog.Debian.gz DESTINATION ${VELMORA_PACKAGE_DOC_DIR})

# Manual pages from the programs' own --help and --version, so that they say what the programs do.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
  set(_manned velmora-cli)
  set(velmora-cli_summary "command line of the Velmora save-game editor")
  if(VELMORA_BUILD_GUI)
    list(APPEND _manned velmora-editor)
    set(velmora-editor_summary "edit saved games of Velmora, the football management game")
  endif()
  foreach(program IN LISTS _manned)
    add_custom_command(OUTPUT ${_generated}/${program}.1.gz
      COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1 --name=${${program}_summary}
              --include=${_resources}/${program}.h2m --output=${_generated}/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${GZIP_PROGRAM} -9nf ${_generated}/${program}.1
      DEPENDS ${program} ${_resources}/${program}.h2m VERBATIM)
    list(APPEND _built ${_generated}/${program}.1.gz)
    install(FILES ${_generated}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(STATUS "help2man not found: no manual pages (scripts/install-deps.sh installs it)")
endif()
add_custom_target(velmora_desktop_files ALL DEPENDS ${_built})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Velmora save-game editor's authors <${VELMORA_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of saved games of Velmora, the football management game")
# Lines of at most 80 characters, as the package's control file keeps them.
set(CPACK_PACKAGE_DESCRIPTION "Opens an uncompressed saved game of Velmora and edits it in place: people
and their personal data, ratings, attributes, positions and preferences, clubs
with their stadiums and preferences. A scout searches every player by attribute
minima, and one-click functions change a whole squad at once. The save keeps
its length and every byte the editor does not own; the first save of a run
keeps a backup.

velmora-cli runs the same operations from the command line and prints JSON, for
scripts and batch work.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELMORA_AUTHOR_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the platform plugins at run time, so the libraries linked say nothing of them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
