# Gives rkbengine::rkbengine for a host to link, and rkbengine::headers for a plug-in.

include(CMakeFindDependencyMacro)
find_dependency(Qt5 5.15 COMPONENTS Core Gui)
find_dependency(OpenCV COMPONENTS core)

include(${CMAKE_CURRENT_LIST_DIR}/rkbengineTargets.cmake)
