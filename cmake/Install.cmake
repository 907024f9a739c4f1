# The engine goes into the library folder, and what it loads at run time into zeph/ below it.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Zeph)

install(TARGETS zeph EXPORT Zeph)
install(DIRECTORY include/zeph TYPE INCLUDE)
install(EXPORT Zeph NAMESPACE Zeph:: FILE ZephConfig.cmake DESTINATION ${package_dir})

write_basic_package_version_file(ZephConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZephConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH pkgconfig_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
configure_file(cmake/zeph.pc.in zeph.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zeph.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
