# Libraries in layers. A layer's library is made with zv_layer_library, in
# the order of the layers; at the end zv_check_layers stops the build when a
# library links one made after it, directly, so that the order of the
# CMakeLists files is the architecture and cannot drift from it. Each
# library shows its own folder to those that link it and nothing else, so a
# file can include only headers of its own folder and of the layers below.
set_property(GLOBAL PROPERTY ZV_LAYERED_LIBRARIES "")

function(zv_layer_library name)
    add_library(${name} ${ARGN})
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZV_LAYERED_LIBRARIES ${name})
endfunction()

function(zv_check_layers)
    get_property(libraries GLOBAL PROPERTY ZV_LAYERED_LIBRARIES)
    foreach(library IN LISTS libraries)
        list(FIND libraries ${library} own)
        get_target_property(type ${library} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
        else()
            get_target_property(links ${library} LINK_LIBRARIES)
        endif()
        if(NOT links)
            continue()
        endif()
        foreach(link IN LISTS links)
            list(FIND libraries "${link}" other)
            if(other GREATER_EQUAL own)
                message(FATAL_ERROR "${library} links ${link}, which is made after it: "
                                    "a library may use only the layers before its own")
            endif()
        endforeach()
    endforeach()
endfunction()
