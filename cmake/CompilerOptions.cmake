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

# Sources whose inner loops the benchmarks judge. Skylake-derived processors
# do not keep a jump that crosses or ends on a 32-byte boundary in their
# decoded-instruction cache, and such a loop runs up to a third slower; where
# the linker happens to place it changes whenever any other code moves. The
# assembler pads these jumps away, so the loops keep their speed wherever
# they land. Only GCC's assembler takes the option in this form.
function(zv_pad_hot_loops)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
        set_property(SOURCE ${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                     APPEND PROPERTY COMPILE_OPTIONS -Wa,-mbranches-within-32B-boundaries)
    endif()
endfunction()
