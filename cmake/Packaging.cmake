# What is delivered: the user manual (HTML, from docs/manual), the
# distribution directory for vsetup (target "dist") and the Debian package
# (target "package", through CPack).

set(VANTO_MANUAL_SOURCE "${CMAKE_SOURCE_DIR}/docs/manual")
set(VANTO_MANUAL_OUTPUT "${CMAKE_BINARY_DIR}/manual")
set(VANTO_DIST_DIR "${CMAKE_BINARY_DIR}/dist")

# The delivered data files, named the way FILES.LST names them.
file(GLOB VANTO_DATA_FILES CONFIGURE_DEPENDS ${VANTO_DATA_DIR}/*)
list(FILTER VANTO_DATA_FILES EXCLUDE REGEX "/FILES\\.LST$")
file(GLOB VANTO_MANUAL_IMAGES CONFIGURE_DEPENDS ${VANTO_MANUAL_SOURCE}/images/*.png)

# --- the manual ---------------------------------------------------------------
find_program(CMARK_GFM_PROGRAM cmark-gfm)
set(VANTO_MANUAL_FILES "")
if(CMARK_GFM_PROGRAM AND EXISTS ${VANTO_MANUAL_SOURCE}/manual.md)
  set(VANTO_MANUAL_FILES ${VANTO_MANUAL_OUTPUT}/index.html ${VANTO_MANUAL_OUTPUT}/manual.css)
  foreach(image IN LISTS VANTO_MANUAL_IMAGES)
    get_filename_component(name ${image} NAME)
    list(APPEND VANTO_MANUAL_FILES ${VANTO_MANUAL_OUTPUT}/images/${name})
  endforeach()
  add_custom_command(
    OUTPUT ${VANTO_MANUAL_FILES}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${CMARK_GFM_PROGRAM} -DSOURCE=${VANTO_MANUAL_SOURCE}
            -DOUTPUT=${VANTO_MANUAL_OUTPUT} -P ${CMAKE_SOURCE_DIR}/cmake/BuildManual.cmake
    DEPENDS ${VANTO_MANUAL_SOURCE}/manual.md ${VANTO_MANUAL_SOURCE}/manual.css ${VANTO_MANUAL_IMAGES}
            ${CMAKE_SOURCE_DIR}/cmake/BuildManual.cmake
    COMMENT "User manual to HTML")
  add_custom_target(manual ALL DEPENDS ${VANTO_MANUAL_FILES})
else()
  message(STATUS "cmark-gfm not found: the user manual is not built (scripts/install-deps adds it)")
endif()

if(NOT VANTO_WITH_QT)
  return()  # vgraph and vsetup need Qt: nothing to deliver
endif()

# --- the distribution directory ----------------------------------------------
# vanto runs vanto-draw from its own directory for the subcommands that draw.
set(dist_programs $<TARGET_FILE:vgraph> $<TARGET_FILE:vanto> $<TARGET_FILE:vanto-draw>)
set(dist_depends vgraph vanto vanto-draw vsetup)
if(TARGET nshell2)
  list(APPEND dist_programs $<TARGET_FILE:nshell2>)
  list(APPEND dist_depends nshell2)
endif()
if(TARGET vanto-patientdb)
  list(APPEND dist_programs $<TARGET_FILE:vanto-patientdb>)
  list(APPEND dist_depends vanto-patientdb)
endif()
if(TARGET manual)
  list(APPEND dist_depends manual)
endif()
string(REPLACE ";" "|" dist_programs_arg "${dist_programs}")
string(REPLACE ";" "|" dist_data_arg "${VANTO_DATA_FILES};${CMAKE_SOURCE_DIR}/resources/setup/vanto.svg")
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${dist_programs_arg}" -DINSTALLER=$<TARGET_FILE:vsetup>
          "-DDATA=${dist_data_arg}" -DMANUAL=${VANTO_MANUAL_OUTPUT} -DOUTPUT=${VANTO_DIST_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/MakeDist.cmake
  DEPENDS ${dist_depends}
  COMMENT "Distribution directory ${VANTO_DIST_DIR}"
  VERBATIM)

# --- the Debian package ------------------------------------------------------
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
install(TARGETS vgraph vanto vanto-draw vsetup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(packaged_pages vgraph vanto vanto-draw vsetup)
if(TARGET vanto-patientdb)
  # The reference patient database, so that a clinic without a database
  # program can use the link, and its bus interface for those that have one.
  install(TARGETS vanto-patientdb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/patientdb/org.vanto.PatientData.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
  list(APPEND packaged_pages vanto-patientdb)
endif()
if(TARGET nshell2)
  # A private library, loaded by name, in the multiarch folder of the package.
  set(private_libraries lib)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    string(APPEND private_libraries "/${CMAKE_LIBRARY_ARCHITECTURE}")
  endif()
  install(TARGETS nshell2 LIBRARY DESTINATION ${private_libraries}/vanto)
endif()
install(FILES ${VANTO_DATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vanto)
# The packaged FILES.LST names the plain data files and the manual: a first
# start of vgraph (and vsetup without a distribution) copies them from here.
set(packaged_list "")
foreach(file IN LISTS VANTO_DATA_FILES)
  get_filename_component(name ${file} NAME)
  string(APPEND packaged_list "${name}\r\n")
endforeach()
if(VANTO_MANUAL_FILES)
  foreach(file IN LISTS VANTO_MANUAL_FILES)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${file})
    string(APPEND packaged_list "${relative}\r\n")
  endforeach()
  install(DIRECTORY ${VANTO_MANUAL_OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/vanto)
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/vanto\")
    file(CREATE_LINK ../../vanto/manual \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/vanto/manual\" SYMBOLIC)")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/packaging/FILES.LST "${packaged_list}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/FILES.LST DESTINATION ${CMAKE_INSTALL_DATADIR}/vanto)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vanto-graph.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/setup/vanto.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vanto)
# A native package's change log, compressed as policy wants it.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vanto)
# Manual pages, compressed as policy wants them.
set(manual_pages "")
foreach(page IN LISTS packaged_pages)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${page}.1 > ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${page}.1)
  list(APPEND manual_pages ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
endforeach()
add_custom_target(package_manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "VANTO developers <vanto@vanto.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "serial peak-flow records for occupational asthma")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VANTO holds serial peak expiratory flow records, plots them, divides them into\nwork and rest days and scores work-rest complexes for a work effect.\n\nThis package holds vgraph (the record viewer and analyser), vanto (the\ncommand-line tool), vsetup (the installer) and vanto-patientdb (a small\npatient database for vgraph's database link), with the delivered\nconfiguration files, the example record and the user manual.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The metric-compatible faces for "Arial" and "Times New Roman" that the pages are laid out in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# Screenshots of the real windows for the manual (offscreen); run by
# tools/make-manual-screenshots.sh, not part of the normal build.
add_executable(manual_screenshots EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/screenshots/ManualScreenshots.cpp)
target_link_libraries(manual_screenshots PRIVATE vanto_build_flags vgraph_windows vanto_setup_ui)
# The regions' and factors' windows and dialogs, for checking them by eye.
add_executable(region_screenshots EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/screenshots/RegionScreenshots.cpp)
target_link_libraries(region_screenshots PRIVATE vanto_build_flags vanto_plot_ui vanto_simulation)
