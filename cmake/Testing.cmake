# zv_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [PLATFORM <qpa-platform>]
#             [LABEL files|ui])
# One GoogleTest executable per area. QT tests get a main with one
# QApplication and run on the offscreen platform, so no X server is needed;
# PLATFORM gives them another QT_QPA_PLATFORM (an offscreen screen of its own).
# LABEL picks the tests that tools/test.sh runs again under a German UTF-8
# locale: "files" for those that write files, "ui" for the menus, help and
# dialogs, which it also runs on a real X server (ZV_TEST_PLATFORM=xcb).
function(zv_add_test name)
    cmake_parse_arguments(ARG "QT" "PLATFORM;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_qt_test_main GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name} PRIVATE
        ZV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set(env "")
    if(ARG_PLATFORM)
        set(env "QT_QPA_PLATFORM=${ARG_PLATFORM}")
    elseif(ARG_QT)
        set(env "QT_QPA_PLATFORM=offscreen")
    endif()
    set(labels "")
    if(ARG_LABEL)
        set(labels LABELS ${ARG_LABEL})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${env}" ${labels})
endfunction()
