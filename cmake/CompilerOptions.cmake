# One place for the flags every target of the project shares.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Werror)


option(ZV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ZV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer targets need clang; they are only configured when asked for.
# Every library is then instrumented for coverage and the sanitizers.
option(ZV_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(ZV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

option(ZV_BENCH "Build the Google Benchmark programs" ON)

# The program's classes stay inside its executables. Poppler's libraries
# have classes of the same names (Page); a name the executable exported
# would take the place of Poppler's own, and Poppler would run our code.
# Clang's sanitizers are archives too, and their malloc and free must be
# exported to replace the system's, so those builds keep every name.
if(NOT ZV_FUZZ AND NOT (ZV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    add_link_options(-Wl,--exclude-libs,ALL)
endif()
