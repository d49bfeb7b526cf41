# murmel_add_quick_test(NAME <test> [QML_DIR <dir>] [SOURCES <c++ files>] [LIBRARIES <libs>])
#
# A Qt Quick Test executable over the tst_*.qml files of QML_DIR (default: the
# calling folder), with the application's QML module linked and importable
# (import Murmel). Runs headless under ctest with the labels app and qml.
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTest Quick)
set(MURMEL_QUICK_TEST_SUPPORT ${CMAKE_CURRENT_LIST_DIR})
function(murmel_add_quick_test)
  cmake_parse_arguments(ARG "" "NAME;QML_DIR" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_QML_DIR)
    set(ARG_QML_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${ARG_NAME} ${MURMEL_QUICK_TEST_SUPPORT}/quick_test_main.cpp
    ${MURMEL_QUICK_TEST_SUPPORT}/quick_test_hooks_default.cpp ${ARG_SOURCES})
  target_compile_definitions(${ARG_NAME} PRIVATE
    QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}"
    MURMEL_QML_IMPORT_DIR="${CMAKE_BINARY_DIR}/qml"
    MURMEL_QUICK_TEST_NAME=${ARG_NAME})
  target_include_directories(${ARG_NAME} PRIVATE ${MURMEL_QUICK_TEST_SUPPORT})
  target_link_libraries(${ARG_NAME} PRIVATE murmel_app Qt6::QuickTest Qt6::Quick murmel_warnings ${ARG_LIBRARIES})
  set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON)
  # "import Murmel" loads the module's plugin from <build>/qml/Murmel.
  add_dependencies(${ARG_NAME} murmel_appplugin)
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "app;qml" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic")
endfunction()
