# Puts the page's files beside the programs: our own, and the libraries from npm.

set(wwwroot_files)

function(velmira_serve source served_as)
    set(copy "${VELMIRA_PROGRAM_DIRECTORY}/wwwroot/${served_as}")
    add_custom_command(OUTPUT "${copy}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/${source}" "${copy}"
        DEPENDS "${PROJECT_SOURCE_DIR}/${source}"
        COMMENT "Copying wwwroot/${served_as}")
    set(wwwroot_files ${wwwroot_files} "${copy}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE own_files CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/wwwroot" wwwroot/*)
foreach(file IN LISTS own_files)
    velmira_serve(wwwroot/${file} ${file})
endforeach()

velmira_serve(node_modules/jquery/dist/jquery.min.js js/jquery.min.js)
velmira_serve(node_modules/jquery-ui/dist/jquery-ui.min.js js/jquery-ui.min.js)
velmira_serve(node_modules/jquery-ui/dist/themes/base/jquery-ui.min.css css/jquery-ui.min.css)
velmira_serve(node_modules/alertify/lib/alertify.min.js js/alertify.min.js)
velmira_serve(node_modules/alertify/themes/alertify.core.css css/alertify.core.css)
velmira_serve(node_modules/alertify/themes/alertify.default.css css/alertify.default.css)

add_custom_target(wwwroot DEPENDS ${wwwroot_files})
