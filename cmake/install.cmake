include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/rkbengine)

install(TARGETS rkbengine rkbengine_headers EXPORT rkbengineTargets)
install(DIRECTORY include/rkbengine TYPE INCLUDE)
install(EXPORT rkbengineTargets NAMESPACE rkbengine:: DESTINATION ${package_dir})

write_basic_package_version_file(rkbengineConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/rkbengineConfig.cmake ${PROJECT_BINARY_DIR}/rkbengineConfigVersion.cmake
        DESTINATION ${package_dir})
